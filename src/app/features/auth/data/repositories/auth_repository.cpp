/*
 * Runs the account operations against the remote client and keeps the session store in step with
 * the replies. Both sign-ins call the server first and then go through storeSignIn to
 * storeSignedInUser, which WaVerifyApi::complete uses as well. The picture operations fetch the
 * stored token first and afterwards rewrite the user's fields. The remaining operations only
 * forward to the client.
 */
#include "auth_repository.h"

#include "core/platform/platform_services.h"
#include "core/services/device_activity_service.h"
#include "core/services/notification_service.h"
#include "core/utils/app_exception.h"
#include "core/utils/async.h"
#include "features/auth/data/datasources/auth_remote_data_source.h"
#include "features/auth/data/services/auth_token_storage.h"

using namespace Qt::StringLiterals;

namespace auth_session {

namespace {
// Takes the shared pointer by value so that the coroutine frame owns the storage while
// registerToken works on a plain reference. The task is not awaited, so the caller's own pointer
// may be gone before it ends.
QCoro::Task<> registerPush(ProviderContainer& container, std::shared_ptr<AuthTokenStorage> storage)
{
    co_await NotificationService::instance(container).registerToken(*storage);
}
} // namespace

QCoro::Task<> storeSignedInUser(ProviderContainer& container, std::shared_ptr<AuthTokenStorage> storage,
                                VerifyOtpResult user)
{
    // AuthTokenStorage swallows keychain refusals, so a refused write does not fail the sign-in:
    // saveUser still runs and both background tasks still start. The token goes first because push
    // registration is handed this same storage.
    co_await storage->saveToken(user.token);
    co_await storage->saveUser(user.name, user.phone, user.profilePicture, user.role);
    fireAndForget(registerPush(container, storage), u"[Notification] registerToken failed: "_s);
    fireAndForget(DeviceActivityService::instance(container).heartbeat(true), u"[Device] heartbeat gagal: "_s);
}

} // namespace auth_session

AuthRepository::~AuthRepository() = default;

AuthRepositoryImpl::AuthRepositoryImpl(ProviderContainer& container, std::shared_ptr<AuthTokenStorage> storage,
                                       std::unique_ptr<AuthRemoteDataSource> remote)
    : container_(container),
      storage_(storage ? std::move(storage) : std::make_shared<AuthTokenStorage>(container.services())),
      remote_(remote ? std::move(remote) : std::make_unique<AuthRemoteDataSource>(container))
{
}

// Defined here, where AuthRemoteDataSource is a complete type; the header only declares it, and
// the unique_ptr needs the full type to delete it.
AuthRepositoryImpl::~AuthRepositoryImpl() = default;

QCoro::Task<> AuthRepositoryImpl::requestOtp(QString phone)
{
    co_await remote_->requestOtp(std::move(phone));
}

QCoro::Task<bool> AuthRepositoryImpl::validateSession(QString token)
{
    co_return co_await remote_->validateSession(std::move(token));
}

// Reached only after the remote call has returned: when the server refuses, the exception leaves
// login or verifyOtp earlier and the stored session stays as it was.
QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::storeSignIn(VerifyOtpResult result)
{
    co_await auth_session::storeSignedInUser(container_, storage_, result);
    co_return result;
}

QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::login(QString phone, QString password)
{
    VerifyOtpResult result = co_await remote_->login(std::move(phone), std::move(password));
    co_return co_await storeSignIn(std::move(result));
}

QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::verifyOtp(QString phone, QString code)
{
    VerifyOtpResult result = co_await remote_->verifyOtp(std::move(phone), std::move(code));
    co_return co_await storeSignIn(std::move(result));
}

QCoro::Task<> AuthRepositoryImpl::registerUser(QString name, QString phone)
{
    co_await remote_->registerUser(std::move(name), std::move(phone));
}

QCoro::Task<> AuthRepositoryImpl::setPassword(QString password, QString confirmation, QString token)
{
    co_await remote_->setPassword(std::move(password), std::move(confirmation), std::move(token));
}

QCoro::Task<QString> AuthRepositoryImpl::requireToken()
{
    const auto token = co_await storage_->getToken();
    // getToken also gives none when the keychain read fails, so that case ends in the same
    // exception. The age of the session is not checked here.
    if (!token || token->isEmpty())
        throw AppException(u"No stored session"_s);
    co_return *token;
}

QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::deleteProfilePicture()
{
    const QString token = co_await requireToken();
    VerifyOtpResult result = co_await remote_->deleteProfilePicture(token);
    // Leaving out saveToken also leaves the sign-in time alone, so a picture change does not
    // restart the 30 days. When the reply has no picture, the stored one is deleted.
    co_await storage_->saveUser(result.name, result.phone, result.profilePicture, result.role);
    co_return result;
}

QCoro::Task<VerifyOtpResult> AuthRepositoryImpl::uploadProfilePicture(QString path)
{
    const QString token = co_await requireToken();
    VerifyOtpResult result = co_await remote_->uploadProfilePicture(std::move(path), token);
    co_await storage_->saveUser(result.name, result.phone, result.profilePicture, result.role);
    co_return result;
}
