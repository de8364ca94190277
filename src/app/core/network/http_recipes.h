#pragma once

#include "http_client.h"

// The ways the app configures its clients. Each is an options value for one
// HttpClient; the owner (a page, a client class, a service) creates the
// client with it and releases it with itself:
//
//     HttpClient http_{http_recipes::screenOptions()};
//     auto reply = co_await http_.get(u"/groups"_s, {.headers = bearer(token), .query = {{u"scope"_s, scope}}});
namespace http_recipes {

// API_BASE_URL of the environment, or its built-in default.
QString apiBaseUrl();

// The per-screen client: base URL, 30 s connect and receive time-outs,
// "Content-Type" and "Accept" both "application/json", every status below
// 500 handed back as a reply. No hooks, no pinning: the caller adds the
// bearer token per request and reacts to a 401 itself.
HttpOptions screenOptions();

// The same for the data-source clients: only 200 to 499 are replies.
HttpOptions dataSourceOptions();

// The device endpoints (heartbeat, device sign-out): 15 s time-outs,
// "Authorization" and "Accept" only, 2xx only.
HttpOptions deviceOptions(const QString& token);

// Token revocation and push-token removal: 5 s time-outs, "Authorization",
// "Accept" and "Content-Type", 2xx only.
HttpOptions revocationOptions(const QString& token);

} // namespace http_recipes
