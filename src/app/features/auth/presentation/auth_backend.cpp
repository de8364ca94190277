#include "auth_backend.h"

#include "auth_layer_backend.h"

AuthBackend::~AuthBackend() = default;

namespace auth_backend {

const Provider<AuthBackend> authBackendProvider{
    "authBackendProvider", [](ProviderContainer& container) -> std::shared_ptr<AuthBackend> {
        return std::make_shared<AuthLayerBackend>(container);
    }};

QCoro::Task<bool> validateSession(ProviderContainer& container, QString token)
{
    return container.read(authBackendProvider).validateSession(std::move(token));
}

bool sessionMustChangePassword(ProviderContainer& container)
{
    return container.read(authBackendProvider).sessionMustChangePassword();
}

} // namespace auth_backend
