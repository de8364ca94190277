// Where the realtime service takes its surroundings from. The settings and
// token seams are providers of their own so that the root (and tests) can
// point them elsewhere.
#include "group_realtime_service.h"

#include "core/platform/platform_services.h"
#include "core/platform/secure_store.h"
#include "core/realtime/http_channel_authorizer.h"
#include "core/utils/clock.h"

namespace group_realtime_service {
namespace {

QCoro::Task<std::optional<QString>> readStoredToken(SecureStore* store)
{
    if (!store)
        co_return std::nullopt;
    try {
        QCoro::Task<std::optional<QString>> read = store->read(QStringLiteral("auth_token"));
        co_return co_await std::move(read);
    } catch (...) {
        co_return std::nullopt;  // a keychain failure reads as no token
    }
}

std::shared_ptr<GroupRealtimeService> createGroupRealtimeService(ProviderContainer& container)
{
    GroupRealtimeService::Dependencies dependencies;
    dependencies.settings = container.read(realtimeSettingsProvider);
    dependencies.token = container.read(realtimeTokenProvider);
    dependencies.authorizer = container.readShared(channelAuthorizerProvider);
    dependencies.timers = &container.services().require<TimerScheduler>();
    return std::make_shared<GroupRealtimeService>(std::move(dependencies));
}

} // namespace

RealtimeSettings defaultRealtimeSettings()
{
    RealtimeSettings settings;
    settings.scheme = QStringLiteral("http");
    settings.host = QStringLiteral("localhost");
    settings.port = 8080;
    settings.appKey = QStringLiteral("hmka3nufqybrsiwtocpa");
    settings.apiBaseUrl = QStringLiteral("http://localhost:8000/api/v1");
    return settings;
}

const Provider<RealtimeSettingsSource> realtimeSettingsProvider{
    "realtimeSettingsProvider", [](ProviderContainer&) {
        return std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{&defaultRealtimeSettings});
    }};

const Provider<RealtimeTokenSource> realtimeTokenProvider{
    "realtimeTokenProvider", [](ProviderContainer& container) {
        SecureStore* store = container.services().find<SecureStore>();
        return std::make_shared<RealtimeTokenSource>(RealtimeTokenSource{[store] { return readStoredToken(store); }});
    }};

const Provider<ChannelAuthorizer> channelAuthorizerProvider{
    "channelAuthorizerProvider", [](ProviderContainer& container) -> std::shared_ptr<ChannelAuthorizer> {
        return std::make_shared<HttpChannelAuthorizer>(container.services().require<TimerScheduler>());
    }};

const Provider<GroupRealtimeService> groupRealtimeServiceProvider{"groupRealtimeServiceProvider",
                                                                   &createGroupRealtimeService};

} // namespace group_realtime_service
