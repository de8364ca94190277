#pragma once

#include "core/di/provider_container.h"
#include "core/network/http_client.h"
#include "features/auth/data/models/verify_otp_result.h"

#include <QObject>
#include <QString>

#include <optional>

#include <QCoro/QCoroTask>

// Whether the server asked, at the last session check, for a new password
// before the user goes on. Written only by `validateSession`; read by the
// splash.
struct SessionPasswordFlag
{
    bool mustChangePassword = false;
};

// The client of the sign-in and account endpoints. Every operation returns
// its decoded payload or throws AuthApiException with a text ready to show;
// a reply is judged by its envelope (`meta.status`, or the HTTP status when
// the envelope has no numeric status). Holds nothing but its connection and
// stores nothing in the session store.
class AuthRemoteDataSource : public QObject
{
    Q_OBJECT
public:
    // The data-source client: API_BASE_URL, 30 s time-outs, JSON headers,
    // statuses 200 to 499 handed back as replies.
    explicit AuthRemoteDataSource(ProviderContainer& container, QObject* parent = nullptr);
    // The same over other connection options (tests shorten the time-outs).
    AuthRemoteDataSource(ProviderContainer& container, HttpOptions options, QObject* parent = nullptr);
    ~AuthRemoteDataSource() override;

    // POST "/auth/otp/request".
    QCoro::Task<> requestOtp(QString phone);
    // GET "/auth/validate" with the token: true when the server accepts it.
    // Never fails; also records the server's password demand.
    QCoro::Task<bool> validateSession(QString token);
    // POST "/auth/login".
    QCoro::Task<VerifyOtpResult> login(QString phone, QString password);
    // POST "/auth/register" (`register` is a reserved word in C++).
    QCoro::Task<> registerUser(QString name, QString phone);
    // POST "/auth/otp/verify".
    QCoro::Task<VerifyOtpResult> verifyOtp(QString phone, QString code);
    // POST "/auth/password/set" with the given bearer token.
    QCoro::Task<> setPassword(QString password, QString confirmation, QString token);
    // DELETE "/user/profile-picture": the user after the change, with the
    // given token.
    QCoro::Task<VerifyOtpResult> deleteProfilePicture(QString token);
    // POST "/user/profile-picture" with the file at `path` as the multipart
    // part "profile_picture".
    QCoro::Task<VerifyOtpResult> uploadProfilePicture(QString path, QString token);
    // DELETE "/user/account": succeeds only on HTTP 200, else fails with
    // "Gagal menghapus akun.".
    QCoro::Task<> deleteAccount(QString token, QString password);

    // The password demand of the last session check (process-wide).
    bool sessionMustChangePassword() const;

private:
    QCoro::Task<std::optional<QJsonObject>> call(QByteArray method, QString path, HttpBody body,
                                                 HttpRequestOptions options, bool allowNullData);
    QCoro::Task<VerifyOtpResult> signIn(QString path, QByteArray body);
    QCoro::Task<VerifyOtpResult> pictureCall(QByteArray method, HttpBody body, QString token);

    ProviderContainer& container_;
    HttpClient http_;
};

namespace auth_remote_data_source {

inline const QString deleteAccountFailedText = QStringLiteral("Gagal menghapus akun.");

// The process-wide password demand of the last session check.
extern const Provider<SessionPasswordFlag> sessionMustChangePasswordProvider;

} // namespace auth_remote_data_source
