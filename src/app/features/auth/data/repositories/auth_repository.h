#pragma once

#include "core/di/provider_container.h"
#include "features/auth/data/models/verify_otp_result.h"

#include <QString>

#include <memory>

#include <QCoro/QCoroTask>

class AuthRemoteDataSource;
class AuthTokenStorage;

// The auth operations the state holder calls. Failures arrive as
// AuthApiException (the server's or the client's text) or, for the picture
// operations without a stored session, as another exception.
class AuthRepository
{
public:
    virtual ~AuthRepository();

    virtual QCoro::Task<> requestOtp(QString phone) = 0;
    virtual QCoro::Task<bool> validateSession(QString token) = 0;
    // Both sign-ins store the session and then start push registration and
    // a forced heartbeat without waiting for them.
    virtual QCoro::Task<VerifyOtpResult> login(QString phone, QString password) = 0;
    virtual QCoro::Task<VerifyOtpResult> verifyOtp(QString phone, QString code) = 0;
    virtual QCoro::Task<> registerUser(QString name, QString phone) = 0;
    virtual QCoro::Task<> setPassword(QString password, QString confirmation, QString token) = 0;
    // The picture operations use the stored token and store the returned
    // user's fields (not the token).
    virtual QCoro::Task<VerifyOtpResult> deleteProfilePicture() = 0;
    virtual QCoro::Task<VerifyOtpResult> uploadProfilePicture(QString path) = 0;
};

// The repository over the auth client and the session store.
class AuthRepositoryImpl final : public AuthRepository
{
public:
    // `storage`: the session store (a new one over the platform keychain
    // when none is given); `remote`: the client (a new one when none).
    explicit AuthRepositoryImpl(ProviderContainer& container, std::shared_ptr<AuthTokenStorage> storage = nullptr,
                                std::unique_ptr<AuthRemoteDataSource> remote = nullptr);
    ~AuthRepositoryImpl() override;

    QCoro::Task<> requestOtp(QString phone) override;
    QCoro::Task<bool> validateSession(QString token) override;
    QCoro::Task<VerifyOtpResult> login(QString phone, QString password) override;
    QCoro::Task<VerifyOtpResult> verifyOtp(QString phone, QString code) override;
    QCoro::Task<> registerUser(QString name, QString phone) override;
    QCoro::Task<> setPassword(QString password, QString confirmation, QString token) override;
    QCoro::Task<VerifyOtpResult> deleteProfilePicture() override;
    QCoro::Task<VerifyOtpResult> uploadProfilePicture(QString path) override;

    AuthRemoteDataSource& remote() { return *remote_; }
    AuthTokenStorage& storage() { return *storage_; }

private:
    QCoro::Task<VerifyOtpResult> storeSignIn(VerifyOtpResult result);
    QCoro::Task<QString> requireToken();

    ProviderContainer& container_;
    std::shared_ptr<AuthTokenStorage> storage_;
    std::unique_ptr<AuthRemoteDataSource> remote_;
};

namespace auth_session {

// What every sign-in does once the server accepted it: store the token,
// then the user's fields (each awaited), then start push registration and a
// forced heartbeat without waiting for them.
QCoro::Task<> storeSignedInUser(ProviderContainer& container, std::shared_ptr<AuthTokenStorage> storage,
                                VerifyOtpResult user);

} // namespace auth_session
