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
} // namespace

QString apiBaseUrl()
{
    const QString key = u"API_BASE_URL"_s;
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
    options.statusTest = status_tests::from200To499;
    return options;
}

HttpOptions deviceOptions(const QString& token)
{
    HttpOptions options;
    options.baseUrl = apiBaseUrl();
    options.connectTimeout = 15s;
    options.receiveTimeout = 15s;
    options.headers = bearer(token);
    options.headers.append({QByteArrayLiteral("Accept"), kJson});
    options.statusTest = status_tests::success2xx;
    return options;
}

HttpOptions revocationOptions(const QString& token)
{
    HttpOptions options;
    options.baseUrl = apiBaseUrl();
    options.connectTimeout = 5s;
    options.receiveTimeout = 5s;
    options.headers = bearer(token);
    options.headers.append(jsonHeaders());
    options.statusTest = status_tests::success2xx;
    return options;
}

} // namespace http_recipes
