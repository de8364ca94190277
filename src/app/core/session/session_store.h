#pragma once

#include "core/di/provider_container.h"

#include <QString>

#include <optional>

#include <QCoro/QCoroTask>

// The signed-in session as the app keeps it: the bearer token, the time of
// the last sign-in (written with the token) and the user's name, phone, role
// and picture. Reads give none when nothing is stored or the store cannot be
// read; writes and deletions that fail stop silently. Nothing here throws.
class SessionStore
{
public:
    virtual ~SessionStore();

    virtual QCoro::Task<std::optional<QString>> getToken() = 0;
    // Stores the token and records now as the sign-in time.
    virtual QCoro::Task<> saveToken(QString token) = 0;
    // Stores the user; no picture deletes a stored one.
    virtual QCoro::Task<> saveUser(QString name, QString phone, std::optional<QString> profilePicture,
                                   QString role) = 0;
    // Deletes the whole session.
    virtual QCoro::Task<> clearToken() = 0;
    // A stored token whose sign-in is recent enough.
    virtual QCoro::Task<bool> isSessionValid() = 0;

    virtual QCoro::Task<std::optional<QString>> getUserName() = 0;
    virtual QCoro::Task<std::optional<QString>> getUserPhone() = 0;
    virtual QCoro::Task<std::optional<QString>> getUserRole() = 0;
    virtual QCoro::Task<std::optional<QString>> getUserProfilePicture() = 0;
};

namespace session_store {
// The app's session store. The app defines this provider (main/) and gives
// the store of the sign-in feature, so that core reads and clears the
// session without knowing who keeps it.
extern const Provider<SessionStore> sessionStoreProvider;
} // namespace session_store
