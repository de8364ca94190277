/*
 * Passes what the sign-in screens ask on to the layers below and keeps no state of its own beyond
 * two references. State, sign-in and the account operations go to the shared notifier, while the
 * session check and the WhatsApp calls each build a short-lived client. Both references must
 * outlive this object and the tasks it hands out.
 */
#include "auth_layer_backend.h"

#include "features/auth/data/datasources/auth_remote_data_source.h"
#include "features/auth/data/wa_verify_api.h"
#include "features/auth/providers/auth_provider.h"

AuthLayerBackend::AuthLayerBackend(ProviderContainer& container, QObject* parent)
    : AuthBackend(parent), container_(container), notifier_(container.read(auth_provider::authProvider))
{
    // Signal to signal: a change made through the notifier by other code also reaches the screens
    // listening here.
    connect(&notifier_, &AuthNotifier::stateChanged, this, &AuthBackend::stateChanged);
}

AuthLayerBackend::~AuthLayerBackend() = default;

QCoro::Task<std::optional<AppVersionStatus>> AuthLayerBackend::checkVersion()
{
    return AppVersionService::check();
}

const AuthState& AuthLayerBackend::state() const
{
    return notifier_.state();
}

QCoro::Task<bool> AuthLayerBackend::login(QString phone, QString password)
{
    // Not a coroutine: the notifier's own task is returned, so no extra frame is needed here.
    return notifier_.login(std::move(phone), std::move(password));
}

// Each client lives in the coroutine's frame until its reply is in.
QCoro::Task<bool> AuthLayerBackend::validateSession(QString token)
{
    AuthRemoteDataSource remote(container_);
    auto check = remote.validateSession(std::move(token));
    co_return co_await std::move(check);
}

bool AuthLayerBackend::sessionMustChangePassword() const
{
    // Read from the container at each call, so the answer outlives the client that validateSession
    // creates and drops.
    return container_.read(auth_remote_data_source::sessionMustChangePasswordProvider).mustChangePassword;
}

QCoro::Task<QString> AuthLayerBackend::verifyMethod()
{
    WaVerifyApi wa(container_);
    auto method = wa.verifyMethod();
    co_return co_await std::move(method);
}

QCoro::Task<WaVerifyInfo> AuthLayerBackend::resume(QString phone)
{
    WaVerifyApi wa(container_);
    // An exception from the client passes through co_await unchanged, which gives the caller the
    // AuthApiException promised by the base class.
    auto resumed = wa.resume(std::move(phone));
    co_return co_await std::move(resumed);
}

QCoro::Task<bool> AuthLayerBackend::registerUser(QString name, QString phone)
{
    return notifier_.registerUser(std::move(name), std::move(phone));
}

QCoro::Task<bool> AuthLayerBackend::requestOtp(QString phone)
{
    return notifier_.requestOtp(std::move(phone));
}

QCoro::Task<bool> AuthLayerBackend::verifyOtp(QString phone, QString code)
{
    return notifier_.verifyOtp(std::move(phone), std::move(code));
}

QCoro::Task<bool> AuthLayerBackend::setPassword(QString password, QString confirmation, QString token)
{
    return notifier_.setPassword(std::move(password), std::move(confirmation), std::move(token));
}

void AuthLayerBackend::updateUserInfo(QString name, QString phone, std::optional<QString> profilePicture)
{
    notifier_.updateUserInfo(std::move(name), std::move(phone), std::move(profilePicture));
}

QCoro::Task<WaVerifyInfo> AuthLayerBackend::start(QString phone, WaVerifyPurpose purpose, std::optional<QString> name)
{
    WaVerifyApi wa(container_);
    auto starting = wa.start(std::move(phone), purpose, std::move(name));
    co_return co_await std::move(starting);
}
