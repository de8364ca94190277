#pragma once

#include <QJsonObject>
#include <QString>

#include <optional>

// What a WhatsApp verification request is for.
enum class WaVerifyPurpose { Register, ResetPassword };

namespace WaVerifyPurposeX {
// "reset_password" gives ResetPassword; anything else (absent included) Register.
WaVerifyPurpose parse(const QString& text);
// "register" or "reset_password".
QString wire(WaVerifyPurpose purpose);
} // namespace WaVerifyPurposeX

// The state of one WhatsApp verification request.
struct WaVerifyInfo
{
    // "none", "pending", "verified", "expired", "not_registered" (or what the
    // server sends).
    QString status = QStringLiteral("none");
    WaVerifyPurpose purpose = WaVerifyPurpose::Register;
    // The service's WhatsApp number the message goes to.
    std::optional<QString> systemNumber;
    // The exact message the user sends.
    std::optional<QString> messageText;
    // A link that opens WhatsApp with the message prepared.
    std::optional<QString> waUrl;

    static WaVerifyInfo fromJson(const QJsonObject& data);

    friend bool operator==(const WaVerifyInfo&, const WaVerifyInfo&) = default;
};
