#pragma once

#include "core/di/provider_container.h"
#include "core/session/session_store.h"

#include <QString>

#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

class AuthTokenStorageMemory;
class Clock;
class PlatformServices;
class SecureStore;

// The session in the system keychain: the bearer token, the time of the
// last sign-in and a few fields of the user. Every instance reads and writes
// the same entries. Keychain failures never escape: reads give none, writes
// and deletions stop silently, validity gives false.
//
// The entries are also kept in memory, shared by every instance over the
// same keychain: each entry is read from the keychain on its first use and
// then served from memory. A write or deletion updates the memory once the
// keychain has taken it; when the keychain refuses it, the entry is read from
// the keychain again on its next use. A failed read is not remembered.
class AuthTokenStorage : public SessionStore
{
public:
    static const QString tokenKey;             // "auth_token"
    static const QString lastActivityTimeKey;  // "last_activity_time"
    static const QString userNameKey;          // "user_name"
    static const QString userPhoneKey;         // "user_phone"
    static const QString userRoleKey;          // "user_role"
    static const QString userProfilePictureKey;  // "user_profile_picture"

    // A session lasts this many whole days from its sign-in.
    static constexpr qint64 sessionDays = 30;

    AuthTokenStorage(SecureStore& store, const Clock& clock);
    // The platform's keychain and clock.
    explicit AuthTokenStorage(const PlatformServices& services);

    QCoro::Task<std::optional<QString>> getToken() override;
    // Writes the token, then the sign-in time (now, local, ISO-8601 with
    // milliseconds and without zone). A failed token write skips the time.
    QCoro::Task<> saveToken(QString token) override;
    // Writes name, phone and role, then the picture URL, or deletes a stored
    // picture when there is none. Stops at the first failure.
    QCoro::Task<> saveUser(QString name, QString phone, std::optional<QString> profilePicture, QString role) override;
    // Deletes all six entries in a fixed order; stops at the first failure.
    QCoro::Task<> clearToken() override;
    // A non-empty token whose sign-in lies less than 30 whole days back (a
    // missing or unreadable time counts as valid); false on keychain failure.
    QCoro::Task<bool> isSessionValid() override;

    QCoro::Task<std::optional<QString>> getUserName() override;
    QCoro::Task<std::optional<QString>> getUserPhone() override;
    QCoro::Task<std::optional<QString>> getUserRole() override;
    QCoro::Task<std::optional<QString>> getUserProfilePicture() override;

private:
    QCoro::Task<std::optional<QString>> readOrNone(QString key);

    SecureStore& store_;
    const Clock& clock_;
    std::shared_ptr<AuthTokenStorageMemory> memory_;
};

namespace auth_token_storage {
// The process-wide session store.
extern const Provider<AuthTokenStorage> authTokenStorageProvider;
} // namespace auth_token_storage
