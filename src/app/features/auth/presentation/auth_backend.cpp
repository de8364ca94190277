#include "auth_backend.h"

#include "auth_layer_backend.h"

AuthBackend::~AuthBackend() = default;

namespace auth_backend {

const Provider<AuthBackend> authBackendProvider{
    "authBackendProvider", [](ProviderContainer& container) -> std::shared_ptr<AuthBackend> {
        return std::make_shared<AuthLayerBackend>(container);
    }};

} // namespace auth_backend
