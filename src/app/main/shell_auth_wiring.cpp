#include "shell_auth_wiring.h"

#include "core/layout/shell_user.h"
#include "features/auth/providers/auth_provider.h"

namespace {

class AuthUserRoleSource final : public UserRoleSource
{
public:
    explicit AuthUserRoleSource(CurrentUserRole& role) : role_(role)
    {
        connect(&role_, &CurrentUserRole::changed, this, &UserRoleSource::roleChanged);
    }

    std::optional<QString> role() const override { return role_.value(); }

private:
    CurrentUserRole& role_;
};

} // namespace

namespace shell_auth_wiring {

void install(ProviderContainer& container)
{
    container.overrideWith(shell_user::userRoleSourceProvider, [](ProviderContainer& c) -> std::shared_ptr<UserRoleSource> {
        return std::make_shared<AuthUserRoleSource>(c.read(auth_provider::currentUserRoleProvider));
    });
    container.overrideWith(shell_user::signedInUserProvider, [](ProviderContainer& c) {
        auto* auth = &c.read(auth_provider::authProvider);
        return std::make_shared<shell_user::SignedInUser>([auth] { return auth->state().lastVerifyResult; });
    });
}

} // namespace shell_auth_wiring
