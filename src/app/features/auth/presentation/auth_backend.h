#pragma once

// What the splash and the login page ask of the layers below them: the
// update check, the auth state holder (its state and `login`), the
// repository's session check with its password demand, and the WhatsApp
// verification client's method query and resume. The screens reach these
// only through `AuthBackend`, so the layer behind it can change without
// touching them, and a test overrides this one provider.

#include "core/di/provider_container.h"
#include "core/services/app_version_service.h"
#include "features/auth/data/models/wa_verify_info.h"
#include "features/auth/providers/auth_state.h"

#include <QObject>
#include <QString>

#include <optional>

#include <QCoro/QCoroTask>

class AuthBackend : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    ~AuthBackend() override;

    // The update check: none when there is nothing to update. Never throws.
    virtual QCoro::Task<std::optional<AppVersionStatus>> checkVersion() = 0;
    // The process-wide authentication state.
    virtual const AuthState& state() const = 0;
    // Signs in (stores the session, starts push registration and a forced
    // heartbeat); false with `state().error`/`errorCode` on failure. Never throws.
    virtual QCoro::Task<bool> login(QString phone, QString password) = 0;
    // GET "/auth/validate": whether the server accepts the token. Never throws.
    virtual QCoro::Task<bool> validateSession(QString token) = 0;
    // Whether the last session check demanded a new password.
    virtual bool sessionMustChangePassword() const = 0;
    // "message" or "otp" ("otp" on any failure). Never throws.
    virtual QCoro::Task<QString> verifyMethod() = 0;
    // POST "/auth/wa-verify/resume": the number's request; throws
    // AuthApiException on failure.
    virtual QCoro::Task<WaVerifyInfo> resume(QString phone) = 0;

    // The account pages (registration, password recovery, one-time code).
    // Each is the auth state holder's operation of the same name: true on
    // success, false with `state().error` (and `retryAfterSeconds`) on
    // failure; none throws. A backend that does not serve them fails them.
    virtual QCoro::Task<bool> registerUser(QString name, QString phone);
    virtual QCoro::Task<bool> requestOtp(QString phone);
    virtual QCoro::Task<bool> verifyOtp(QString phone, QString code);
    virtual QCoro::Task<bool> setPassword(QString password, QString confirmation, QString token);
    // Renames the signed-in user of this run after a saved profile change.
    virtual void updateUserInfo(QString name, QString phone, std::optional<QString> profilePicture);
    // POST "/auth/wa-verify/start": a new WhatsApp request; throws
    // AuthApiException on failure.
    virtual QCoro::Task<WaVerifyInfo> start(QString phone, WaVerifyPurpose purpose, std::optional<QString> name);

signals:
    void stateChanged();
};

namespace auth_backend {
extern const Provider<AuthBackend> authBackendProvider;
} // namespace auth_backend
