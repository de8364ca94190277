#pragma once

class ProviderContainer;

// Points the navigation frame's view of the user at the auth state: the
// role from `auth_provider.currentUserRoleProvider`, the signed-in user from
// `AuthState.lastVerifyResult`. Call before anything reads the frame's
// providers.
namespace shell_auth_wiring {
void install(ProviderContainer& container);
}
