/*
 * Builds the HttpOptions values from which clients are made. Two recipes carry the others:
 * dataSourceOptions() copies and adjusts screenOptions(), while deviceOptions() and
 * revocationOptions() pass their token, time-out and headers to serviceOptions(). A change to
 * either base reaches the recipes built on it.
 */
#include "http_recipes.h"

#include "core/config/app_env.h"

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace http_recipes {

namespace {
const QByteArray kJson = QByteArrayLiteral("application/json");

HttpHeaders jsonHeaders()
{
    return {{QByteArrayLiteral("Content-Type"), kJson}, {QByteArrayLiteral("Accept"), kJson}};
}

// A background service's client: the bearer token, one time-out for
// connecting and receiving, only 2xx as replies.
HttpOptions serviceOptions(const QString& token, std::chrono::seconds timeout, const HttpHeaders& headers)
{
    HttpOptions options;
    options.baseUrl = apiBaseUrl();
    options.connectTimeout = timeout;
    options.receiveTimeout = timeout;
    options.headers = bearer(token);
    // Appended without replacing by name, so `headers` must not bring its own "Authorization"
    // entry.
    options.headers.append(headers);
    options.statusTest = status_tests::success2xx;
    return options;
}
} // namespace

QString apiBaseUrl()
{
    const QString key = u"API_BASE_URL"_s;
    // Looked up on each call; the options then hold their own copy.
    return AppEnv::get(key).value_or(AppEnv::defaultValue(key));
}

HttpOptions screenOptions()
{
    HttpOptions options;
    options.baseUrl = apiBaseUrl();
    options.connectTimeout = 30s;
    options.receiveTimeout = 30s;
    options.headers = jsonHeaders();
    options.statusTest = status_tests::below500;
    return options;
}

HttpOptions dataSourceOptions()
{
    HttpOptions options = screenOptions();
    // Statuses below 200, which screenOptions() accepts, become failures here.
    options.statusTest = status_tests::from200To499;
    return options;
}

HttpOptions deviceOptions(const QString& token)
{
    return serviceOptions(token, 15s, {{QByteArrayLiteral("Accept"), kJson}});
}

HttpOptions revocationOptions(const QString& token)
{
    return serviceOptions(token, 5s, jsonHeaders());
}

} // namespace http_recipes
