#pragma once

class ProviderContainer;

// Points the navigation frame's view of the user at the auth state: the
// role from `auth_provider.currentUserRoleProvider`, the signed-in user
// (CurrentUser, the drawer) from `AuthState.lastVerifyResult`, read again
// when that user changes. Call before anything reads the frame's providers.
//
// This file also defines core's `session_store::sessionStoreProvider`: the
// sign-in feature's `AuthTokenStorage`, for every container.
namespace shell_auth_wiring {
void install(ProviderContainer& container);
}
