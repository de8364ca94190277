/*
 * Maps the WhatsApp verification payload and its purpose words to typed values, with defaults for
 * an absent status or purpose.
 */
#include "wa_verify_info.h"

#include "core/network/reply_envelope.h"

namespace WaVerifyPurposeX {

WaVerifyPurpose parse(const QString& text)
{
    // The match is exact and case-sensitive, so unknown text does not survive a round trip:
    // "Reset_Password" parses to Register, which wire turns into "register".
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
    info.status = reply_envelope::asText(data.value(QStringLiteral("status"))).value_or(QStringLiteral("none"));
    // An absent purpose becomes empty text, which parse maps to Register.
    info.purpose = WaVerifyPurposeX::parse(reply_envelope::asText(data.value(QStringLiteral("purpose"))).value_or(QString()));
    info.systemNumber = reply_envelope::asText(data.value(QStringLiteral("system_number")));
    info.messageText = reply_envelope::asText(data.value(QStringLiteral("message_text")));
    info.waUrl = reply_envelope::asText(data.value(QStringLiteral("wa_url")));
    return info;
}
