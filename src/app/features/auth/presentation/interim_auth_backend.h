#pragma once

#include "auth_backend.h"

class ProviderContainer;

// The sign-in layer behind AuthBackend until the auth state holder and the
// WhatsApp verification client exist: the same endpoints and the same reply
// rules (features/auth/data/auth_reply), kept to what the splash and the
// login page use.
class InterimAuthBackend final : public AuthBackend
{
    Q_OBJECT
public:
    explicit InterimAuthBackend(ProviderContainer& container, QObject* parent = nullptr);
    ~InterimAuthBackend() override;

    const AuthState& state() const override { return state_; }
    QCoro::Task<bool> login(QString phone, QString password) override;
    QCoro::Task<bool> validateSession(QString token) override;
    bool sessionMustChangePassword() const override { return mustChangePassword_; }
    QCoro::Task<QString> verifyMethod() override;
    QCoro::Task<WaVerifyInfo> resume(QString phone) override;

private:
    void setState(AuthState state);

    ProviderContainer& container_;
    AuthState state_;
    bool mustChangePassword_ = false;
};
