#include "shell_user.h"

#include "core/session/session_manager.h"
#include "core/utils/async.h"
#include "features/auth/data/models/verify_otp_result.h"
#include "features/auth/data/services/auth_token_storage.h"

#include <QPointer>

UserRoleSource::~UserRoleSource() = default;

namespace {

// Reads the stored role when made and after every session end.
class StoredUserRoleSource final : public UserRoleSource
{
public:
    explicit StoredUserRoleSource(ProviderContainer& container) : container_(container)
    {
        connect(&container.read(session_manager::sessionManagerProvider), &SessionManager::sessionEnded, this,
                [this] { reload(); });
        reload();
    }

    std::optional<QString> role() const override { return role_; }

private:
    void reload()
    {
        const int generation = ++generation_;
        fireAndForget(read(QPointer<StoredUserRoleSource>(this), generation), QStringLiteral("[Role] "));
    }

    static QCoro::Task<> read(QPointer<StoredUserRoleSource> self, int generation)
    {
        auto store = self->container_.readShared(auth_token_storage::authTokenStorageProvider);
        auto signedIn = self->container_.read(shell_user::signedInUserProvider);
        std::optional<QString> role;
        if (auto user = signedIn ? signedIn() : std::nullopt)
            role = user->role;
        else
            role = co_await store->getUserRole();
        if (!self || generation != self->generation_)
            co_return;
        const QString value = role.value_or(shell_user::fallbackRole);
        if (self->role_ != value) {
            self->role_ = value;
            emit self->roleChanged();
        }
    }

    ProviderContainer& container_;
    std::optional<QString> role_;
    int generation_ = 0;
};

} // namespace

namespace shell_user {

QString effectiveRole(const UserRoleSource* source)
{
    if (!source)
        return fallbackRole;
    return source->role().value_or(fallbackRole);
}

const Provider<SignedInUser> signedInUserProvider{
    "signedInUserProvider",
    [](ProviderContainer&) { return std::make_shared<SignedInUser>([] { return std::optional<VerifyOtpResult>(); }); }};

const Provider<UserRoleSource> userRoleSourceProvider{
    "userRoleSourceProvider",
    [](ProviderContainer& c) -> std::shared_ptr<UserRoleSource> { return std::make_shared<StoredUserRoleSource>(c); }};

QCoro::Task<ShellUserInfo> loadUserInfo(ProviderContainer& container)
{
    const SignedInUser& signedIn = container.read(signedInUserProvider);
    if (auto user = signedIn ? signedIn() : std::nullopt)
        co_return ShellUserInfo{user->name, user->phone, user->role, user->profilePicture};

    auto store = container.readShared(auth_token_storage::authTokenStorageProvider);
    ShellUserInfo info;
    info.name = (co_await store->getUserName()).value_or(fallbackName);
    info.phone = (co_await store->getUserPhone()).value_or(fallbackPhone);
    info.role = (co_await store->getUserRole()).value_or(fallbackRole);
    info.profilePicture = co_await store->getUserProfilePicture();
    co_return info;
}

} // namespace shell_user
