// Where the realtime service takes its surroundings from: the environment
// file for the connection settings, the session store for the token, and a
// plain HTTP client for the channel authorisation. Each is a provider of its
// own so that tests can point it elsewhere.
#include "group_realtime_service.h"

#include "core/config/app_env.h"
#include "core/network/http_recipes.h"
#include "core/platform/platform_services.h"
#include "core/realtime/http_channel_authorizer.h"
#include "core/utils/clock.h"
#include "features/auth/data/services/auth_token_storage.h"

namespace group_realtime_service {
namespace {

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

RealtimeSettings environmentRealtimeSettings()
{
    RealtimeSettings settings;  // AppEnv throws while the environment is not loaded
    settings.scheme = AppEnv::reverbScheme();
    settings.host = AppEnv::reverbHost();
    settings.port = AppEnv::reverbPort();
    settings.appKey = AppEnv::reverbAppKey();
    settings.apiBaseUrl = http_recipes::apiBaseUrl();
    return settings;
}

const Provider<RealtimeSettingsSource> realtimeSettingsProvider{
    "realtimeSettingsProvider", [](ProviderContainer&) {
        return std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{&environmentRealtimeSettings});
    }};

const Provider<RealtimeTokenSource> realtimeTokenProvider{
    "realtimeTokenProvider", [](ProviderContainer& container) {
        auto* store = &container.read(auth_token_storage::authTokenStorageProvider);
        return std::make_shared<RealtimeTokenSource>(RealtimeTokenSource{[store] { return store->getToken(); }});
    }};

const Provider<ChannelAuthorizer> channelAuthorizerProvider{
    "channelAuthorizerProvider", [](ProviderContainer&) -> std::shared_ptr<ChannelAuthorizer> {
        return std::make_shared<HttpChannelAuthorizer>();
    }};

const Provider<GroupRealtimeService> groupRealtimeServiceProvider{"groupRealtimeServiceProvider",
                                                                   &createGroupRealtimeService};

} // namespace group_realtime_service
