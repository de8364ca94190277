#include "provider_container.h"

#include "core/platform/platform_services.h"

ProviderContainer::ProviderContainer(PlatformServices* services) : services_(services) {}

ProviderContainer::~ProviderContainer()
{
    // Later holders may depend on earlier ones: release them newest first.
    for (auto it = order_.rbegin(); it != order_.rend(); ++it)
        entries_.erase(*it);
}

PlatformServices& ProviderContainer::services() const
{
    if (!services_)
        throw ProviderError("no platform services were given to this container");
    return *services_;
}
