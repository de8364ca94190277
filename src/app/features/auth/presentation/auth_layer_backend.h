#pragma once

#include "auth_backend.h"

class AuthNotifier;
class ProviderContainer;

// The layers below the splash and the login page as they see them: the
// version service's update check, the app's auth state holder for the state
// and the sign-in, the auth client for the session check, and a WhatsApp
// verification client per call.
class AuthLayerBackend : public AuthBackend
{
    Q_OBJECT
public:
    explicit AuthLayerBackend(ProviderContainer& container, QObject* parent = nullptr);
    ~AuthLayerBackend() override;

    QCoro::Task<std::optional<AppVersionStatus>> checkVersion() override;
    const AuthState& state() const override;
    QCoro::Task<bool> login(QString phone, QString password) override;
    QCoro::Task<bool> validateSession(QString token) override;
    bool sessionMustChangePassword() const override;
    QCoro::Task<QString> verifyMethod() override;
    QCoro::Task<WaVerifyInfo> resume(QString phone) override;
    QCoro::Task<bool> registerUser(QString name, QString phone) override;
    QCoro::Task<bool> requestOtp(QString phone) override;
    QCoro::Task<bool> verifyOtp(QString phone, QString code) override;
    QCoro::Task<bool> setPassword(QString password, QString confirmation, QString token) override;
    void updateUserInfo(QString name, QString phone, std::optional<QString> profilePicture) override;
    QCoro::Task<WaVerifyInfo> start(QString phone, WaVerifyPurpose purpose, std::optional<QString> name) override;

private:
    ProviderContainer& container_;
    AuthNotifier& notifier_;
};
