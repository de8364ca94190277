#pragma once

#include "core/di/provider_container.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

#include <QCoro/QCoroTask>

struct VerifyOtpResult;

// What the navigation frame reads of the signed-in user.
//
// The role comes from a UserRoleSource: none while it is being read. The
// default source reads the stored role (AuthTokenStorage) when first used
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

inline const QString fallbackName = QStringLiteral("Pengguna Tavelin");
inline const QString fallbackPhone = QStringLiteral("-");
inline const QString fallbackRole = QStringLiteral("member");

// The role the frame uses: the source's role, "member" while it is being
// read or when it failed.
QString effectiveRole(const UserRoleSource* source);

// The user signed in during this run, when there is one (the auth state's
// last verify result).
using SignedInUser = std::function<std::optional<VerifyOtpResult>()>;
extern const Provider<SignedInUser> signedInUserProvider;

extern const Provider<UserRoleSource> userRoleSourceProvider;

// The drawer's user: the one signed in during this run as it is; otherwise
// the stored fields, with "Pengguna Tavelin", "-" and "member" for those
// that are missing or cannot be read.
QCoro::Task<ShellUserInfo> loadUserInfo(ProviderContainer& container);

} // namespace shell_user
