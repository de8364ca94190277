/*
 * Builds the shared HTTP client and the interceptor that links it to the session. Before a request
 * the stored token is added; after a reply or an error the status is checked, and a 401 on a path
 * that is not exempt starts the session expiry.
 */
#include "api_client.h"

#include "http_recipes.h"
#include "secure_http_client.h"

#include "core/session/session_manager.h"
#include "core/session/session_store.h"
#include "core/utils/async.h"

using namespace Qt::StringLiterals;

namespace api_client {

namespace {

// The store is held by value so that it outlives the suspension; the request is a reference and
// must stay alive until this task ends.
QCoro::Task<> addStoredToken(std::shared_ptr<SessionStore> store, HttpRequest& request)
{
    // A header set by the caller wins, and a request not marked as under the base URL never gets
    // the token.
    if (request.hasHeader("Authorization") || !request.underBaseUrl)
        co_return;
    auto read = store->getToken();
    const auto token = co_await std::move(read);
    if (token && !token->isEmpty())
        request.setHeader("Authorization", QByteArrayLiteral("Bearer ") + token->toUtf8());
}

void expireOn401(ProviderContainer& container, const HttpRequest& request, int status)
{
    if (status != 401 || !reportsSessionExpiry(request.path))
        return;
    // Runs detached, so the reply is not held up by the expiry work.
    fireAndForget(container.read(session_manager::sessionManagerProvider).handleSessionExpired(),
                  u"[Session] expiry failed: "_s);
}

} // namespace

bool reportsSessionExpiry(const QString& path)
{
    static const QStringList exempt = {u"/auth/login"_s, u"/auth/register"_s,
                                       u"/auth/otp"_s};
    // Matches by prefix, so "/auth/otp/verify" is exempt as well.
    for (const auto& prefix : exempt) {
        if (path.startsWith(prefix))
            return false;
    }
    return true;
}

HttpInterceptor sessionInterceptor(ProviderContainer& container)
{
    HttpInterceptor interceptor;
    // The callbacks keep a reference to the container, which must outlive the client using them.
    interceptor.onRequest = [&container](HttpRequest& request) {
        return addStoredToken(container.readShared(session_store::sessionStoreProvider), request);
    };
    interceptor.onResponse = [&container](const HttpRequest& request, const HttpReply& reply) {
        expireOn401(container, request, reply.status);
    };
    interceptor.onError = [&container](const HttpRequest& request, const HttpException& error) {
        expireOn401(container, request, error.status());
    };
    return interceptor;
}

const Provider<HttpClient> apiClientProvider{
    "apiClientProvider", [](ProviderContainer& container) {
        auto options = http_recipes::screenOptions();
        options.interceptors.push_back(sessionInterceptor(container));
        auto client = std::make_shared<HttpClient>(std::move(options));
        SecureHttpClient::applyTo(*client);
        return client;
    }};

} // namespace api_client
