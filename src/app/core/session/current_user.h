#pragma once

#include "core/di/provider_container.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

// What the app shows of a signed-in user.
struct SessionUser
{
    QString name;
    QString phone;
    QString role;
    std::optional<QString> profilePicture;

    bool operator==(const SessionUser&) const = default;
};

// The signed-in user, held in memory: the user who signed in during this run
// when there is one, else the stored fields, with "Pengguna Tavelin", "-" and
// "member" for those that are missing or cannot be read. It is read on first
// use and kept until a session ends; while nobody is signed in (no user of
// this run, no stored token) it is read each time and not kept.
class CurrentUser : public QObject
{
    Q_OBJECT
public:
    explicit CurrentUser(ProviderContainer& container, QObject* parent = nullptr);
    ~CurrentUser() override;

    // The held user; read first when none is held.
    QCoro::Task<SessionUser> user();
    // The user once read; none before that and after a session end.
    const std::optional<SessionUser>& held() const { return held_; }

    // Forgets the held user (a read under way no longer counts). Runs on
    // every session end.
    void reset();

signals:
    // The held user was read or forgotten.
    void changed();

private:
    ProviderContainer& container_;
    std::optional<SessionUser> held_;
    int generation_ = 0;
};

namespace current_user {

inline const QString fallbackName = QStringLiteral("Pengguna Tavelin");
inline const QString fallbackPhone = QStringLiteral("-");
inline const QString fallbackRole = QStringLiteral("member");

// The user who signed in during this run, when there is one. None by
// default; the app points it at its sign-in state.
using SignedInUser = std::function<std::optional<SessionUser>()>;
extern const Provider<SignedInUser> signedInUserProvider;

extern const Provider<CurrentUser> currentUserProvider;

} // namespace current_user
