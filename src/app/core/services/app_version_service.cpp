/*
 * Takes the installed version from the container's AppVersionInfo service and answers the update
 * check without contacting any server.
 */
#include "app_version_service.h"

#include "core/di/provider_container.h"
#include "core/platform/app_version_info.h"
#include "core/platform/platform_services.h"

QCoro::Task<QString> AppVersionService::currentVersion(ProviderContainer& container)
{
    co_return container.services().require<AppVersionInfo>().version();
}

QCoro::Task<std::optional<AppVersionStatus>> AppVersionService::check()
{
    co_return std::nullopt;
}
