/*
 * Makes the account operations optional for a backend: the default bodies report failure or, in
 * updateUserInfo, do nothing, so a subclass overrides just those it serves. The provider ties
 * AuthBackend to AuthLayerBackend.
 */
#include "auth_backend.h"

#include "features/auth/data/auth_api_exception.h"

#include "auth_layer_backend.h"

AuthBackend::~AuthBackend() = default;

QCoro::Task<bool> AuthBackend::registerUser(QString, QString)
{
    co_return false;
}

QCoro::Task<bool> AuthBackend::requestOtp(QString)
{
    co_return false;
}

QCoro::Task<bool> AuthBackend::verifyOtp(QString, QString)
{
    co_return false;
}

QCoro::Task<bool> AuthBackend::setPassword(QString, QString, QString)
{
    co_return false;
}

void AuthBackend::updateUserInfo(QString, QString, std::optional<QString>) {}

QCoro::Task<WaVerifyInfo> AuthBackend::start(QString, WaVerifyPurpose, std::optional<QString>)
{
    throw AuthApiException(QStringLiteral("Permintaan gagal."));
    // Unreachable, but co_return makes this function a coroutine, so the exception waits in the
    // task until it is awaited.
    co_return WaVerifyInfo();
}

namespace auth_backend {

const Provider<AuthBackend> authBackendProvider{
    "authBackendProvider", [](ProviderContainer& container) -> std::shared_ptr<AuthBackend> {
        return std::make_shared<AuthLayerBackend>(container);
    }};

} // namespace auth_backend
