/*
 * Builds the JSON replies in layers: the "meta" object goes into an envelope with "data", and the
 * envelope into a response. A change to an inner layer therefore reaches the replies built on it.
 */
#include "demo_common.h"

#include "demo_accounts.h"
#include "fake_api_server.h"

#include <QJsonArray>
#include <QJsonValue>

QJsonObject meta(int status, const QString& message, const QString& errorCode)
{
    QJsonObject object{{"status", status}, {"message", message}};
    // Without a code the key is left out altogether, not sent as an empty string.
    if (!errorCode.isEmpty())
        object.insert("error_code", errorCode);
    return object;
}

QJsonObject envelope(const QJsonValue& data, const QString& message, int status)
{
    return QJsonObject{{"data", data}, {"meta", meta(status, message)}};
}

QJsonObject refusal(int status, const QString& message)
{
    return envelope(QJsonValue::Null, message, status);
}

FakeResponse ok(const QJsonValue& data, const QString& message)
{
    return FakeResponse::json(200, envelope(data, message));
}

FakeResponse metaReply(int status, const QString& message)
{
    return FakeResponse::json(status, QJsonObject{{"meta", meta(status, message)}});
}

FakeResponse unauthenticated()
{
    // This body has a bare "message" and no "meta", unlike the other replies here.
    return FakeResponse::json(401, QJsonObject{{"message", "Unauthenticated."}});
}

bool signedIn(const RecordedRequest& request)
{
    // Use the account lookup directly when the account itself is needed.
    return demoAccountOf(request) != nullptr;
}

FakeResponse wrongOtpCode()
{
    return FakeResponse::json(422, QJsonObject{{"meta", meta(422, "Kode OTP salah atau sudah kedaluwarsa.", "INVALID_OTP")},
                                               {"errors", QJsonObject{{"otp_code", QJsonArray{"Kode OTP salah."}}}}});
}
