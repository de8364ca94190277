/*
 * Connects the navigation frame's providers to the sign-in state. install replaces three
 * providers: the role source relays the current role and its changes, the signed-in user is
 * computed from the last verify result on request, and the current user is reset when that result
 * differs from what it holds.
 */
#include "shell_auth_wiring.h"

#include "core/layout/shell_user.h"
#include "core/session/current_user.h"
#include "core/session/session_store.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "features/auth/providers/auth_provider.h"

namespace {

std::optional<SessionUser> signedInUserOf(const AuthNotifier& auth)
{
    const auto& user = auth.state().lastVerifyResult;
    if (!user)
        return std::nullopt;
    return SessionUser{user->name, user->phone, user->role, user->profilePicture};
}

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
    container.overrideWith(current_user::signedInUserProvider, [](ProviderContainer& c) {
        // The auth object is captured as a bare pointer, so it must stay alive as long as the
        // returned user is in use.
        auto* auth = &c.read(auth_provider::authProvider);
        return std::make_shared<current_user::SignedInUser>([auth] { return signedInUserOf(*auth); });
    });
    // A sign-in or a profile change of this run replaces the held user.
    container.overrideWith(current_user::currentUserProvider, [](ProviderContainer& c) {
        auto current = std::make_shared<CurrentUser>(c);
        auto* auth = &c.read(auth_provider::authProvider);
        CurrentUser* held = current.get();
        // With `held` as context, the connection ends when the CurrentUser is destroyed, so the
        // bare pointer is not used after that.
        QObject::connect(auth, &AuthNotifier::stateChanged, held, [auth, held] {
            const auto user = signedInUserOf(*auth);
            // A state without a user, as well as one with the same user, leaves the held one
            // alone.
            if (user && held->held() != user)
                held->reset();
        });
        return current;
    });
}

} // namespace shell_auth_wiring

namespace session_store {
const Provider<SessionStore> sessionStoreProvider{
    "sessionStoreProvider", [](ProviderContainer& container) -> std::shared_ptr<SessionStore> {
        return container.readShared(auth_token_storage::authTokenStorageProvider);
    }};
} // namespace session_store
