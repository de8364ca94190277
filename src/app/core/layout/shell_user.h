#pragma once

#include "core/di/provider_container.h"
#include "core/session/current_user.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

// What the navigation frame reads of the signed-in user.
//
// The role comes from a UserRoleSource: none while it is being read. The
// default source reads the stored role (the session store) when first used
// and again whenever a session ends; the auth state holder replaces it with
// the role of the user signed in during this run.
class UserRoleSource : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~UserRoleSource() override;

    // The role, or none while it is being read or when it could not be read.
    virtual std::optional<QString> role() const = 0;

signals:
    void roleChanged();
};

// The user the drawer shows.
struct ShellUserInfo
{
    QString name;
    QString phone;
    QString role;
    std::optional<QString> profilePicture;

    bool operator==(const ShellUserInfo&) const = default;
};

namespace shell_user {

inline const QString& fallbackName = current_user::fallbackName;
inline const QString& fallbackPhone = current_user::fallbackPhone;
inline const QString& fallbackRole = current_user::fallbackRole;

// The role the frame uses: the source's role, "member" while it is being
// read or when it failed.
QString effectiveRole(const UserRoleSource* source);

// The user signed in during this run, when there is one (the auth state's
// last verify result).
using SignedInUser = current_user::SignedInUser;
inline const Provider<SignedInUser>& signedInUserProvider = current_user::signedInUserProvider;

extern const Provider<UserRoleSource> userRoleSourceProvider;

// The drawer's user: the current user (CurrentUser), read from the store
// only when none is held.
QCoro::Task<ShellUserInfo> loadUserInfo(ProviderContainer& container);

} // namespace shell_user
