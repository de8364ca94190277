#include "wa_verify_info.h"

#include "features/auth/data/auth_reply.h"

namespace WaVerifyPurposeX {

WaVerifyPurpose parse(const QString& text)
{
    return text == QLatin1String("reset_password") ? WaVerifyPurpose::ResetPassword : WaVerifyPurpose::Register;
}

QString wire(WaVerifyPurpose purpose)
{
    return purpose == WaVerifyPurpose::ResetPassword ? QStringLiteral("reset_password") : QStringLiteral("register");
}

} // namespace WaVerifyPurposeX

WaVerifyInfo WaVerifyInfo::fromJson(const QJsonObject& data)
{
    WaVerifyInfo info;
    info.status = auth_reply::text(data.value(QStringLiteral("status"))).value_or(QStringLiteral("none"));
    info.purpose = WaVerifyPurposeX::parse(auth_reply::text(data.value(QStringLiteral("purpose"))).value_or(QString()));
    info.systemNumber = auth_reply::text(data.value(QStringLiteral("system_number")));
    info.messageText = auth_reply::text(data.value(QStringLiteral("message_text")));
    info.waUrl = auth_reply::text(data.value(QStringLiteral("wa_url")));
    return info;
}
