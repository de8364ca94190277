#pragma once

#include "core/di/provider_container.h"
#include "core/network/http_client.h"
#include "features/auth/data/models/verify_otp_result.h"
#include "features/auth/data/models/wa_verify_info.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

class AuthTokenStorage;

// The client of the WhatsApp verification: the user proves a phone number
// by sending a prepared WhatsApp message to the service's number. Requests
// are tied to this installation by the device identifier. Replies are
// judged by their HTTP status; refusals throw AuthApiException. Each caller
// creates its own instance.
class WaVerifyApi : public QObject
{
    Q_OBJECT
public:
    // API_BASE_URL, 20-second time-outs, JSON headers, every status below
    // 500 handed back as a reply, no token.
    static HttpOptions defaultOptions();

    explicit WaVerifyApi(ProviderContainer& container, QObject* parent = nullptr);
    WaVerifyApi(ProviderContainer& container, HttpOptions options, QObject* parent = nullptr);
    ~WaVerifyApi() override;

    // "message" when the server verifies by WhatsApp message, "otp" when by
    // one-time code, and also on any failure to ask. Never fails.
    QCoro::Task<QString> verifyMethod();
    // Starts a request for `purpose`; `name` is sent only when not empty.
    QCoro::Task<WaVerifyInfo> start(QString phone, WaVerifyPurpose purpose, std::optional<QString> name = std::nullopt);
    // The request under way for this phone and installation.
    QCoro::Task<WaVerifyInfo> resume(QString phone);
    // One status read ("none" when the server gives none); the screen polls.
    QCoro::Task<QString> status(QString phone);
    // Sets the password of a verified request, which signs the user in: the
    // session is stored, push registration and a forced heartbeat start,
    // and the role holder reads the new stored role. The process's
    // authentication state is not touched. A malformed sign-in payload
    // throws AuthFormatException.
    QCoro::Task<VerifyOtpResult> complete(QString phone, QString password, QString confirmation);

private:
    QCoro::Task<QJsonObject> call(QByteArray method, QString path, QByteArray body,
                                  QList<QPair<QString, QString>> query = {});

    ProviderContainer& container_;
    HttpClient http_;
    std::shared_ptr<AuthTokenStorage> storage_;
};
