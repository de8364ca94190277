#include "privacy_policy.h"

#include "core/config/app_env.h"
#include "core/platform/url_launcher.h"

namespace app_session_actions {

QUrl privacyPolicyUrl()
{
    try {
        return QUrl(AppEnv::webBaseUrl() + QStringLiteral("/privacy"));
    } catch (const AppEnvError&) {
        return {};
    }
}

QCoro::Task<> openPrivacyPolicy(UrlLauncher* launcher)
{
    const QUrl url = privacyPolicyUrl();
    // Only web pages: the address comes from configuration, not from the user.
    const bool web = url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http");
    if (launcher && url.isValid() && web && launcher->canOpen(url))
        launcher->open(url);
    co_return;
}

} // namespace app_session_actions
