#pragma once

#include "http_client.h"

#include "core/di/provider_container.h"

namespace api_client {

// The shared client: the per-screen configuration (statuses below 500 are
// replies) with certificate pinning and one interceptor: it adds the stored
// bearer token to requests that carry no "Authorization" of their own, and
// starts the session expiry when a signed-in path answers 401 (the caller
// still gets the reply).
extern const Provider<HttpClient> apiClientProvider;

// The interceptor of the shared client.
HttpInterceptor sessionInterceptor(ProviderContainer& container);

// False for the sign-in paths, whose 401 means wrong credentials rather than
// an expired session: "/auth/login", "/auth/register", "/auth/otp" and below.
bool reportsSessionExpiry(const QString& path);

} // namespace api_client
