#pragma once

#include <QJsonObject>
#include <QMetaType>
#include <QString>

#include <optional>

// The signed-in user as the server returns it after a login, a one-time-code
// check, a WhatsApp verification or a profile-picture change.
struct VerifyOtpResult
{
    QString token = {};
    QString id = {};
    QString name = {};
    QString phone = {};
    QString role = QStringLiteral("member");
    std::optional<QString> profilePicture = std::nullopt;
    bool mustChangePassword = false;

    // From the `data` object of a sign-in reply. Throws AuthFormatException
    // "Token tidak ditemukan dalam respons." (no or an empty token) or
    // "Data pengguna tidak valid." (`user` is not an object).
    static VerifyOtpResult fromJson(const QJsonObject& data);

    // A copy with this name and phone, and this picture when one is given.
    VerifyOtpResult copyWith(QString name, QString phone, std::optional<QString> profilePicture = std::nullopt) const;

    friend bool operator==(const VerifyOtpResult&, const VerifyOtpResult&) = default;
};

Q_DECLARE_METATYPE(VerifyOtpResult)

namespace verify_otp_result {
inline const QString missingTokenText = QStringLiteral("Token tidak ditemukan dalam respons.");
inline const QString invalidUserText = QStringLiteral("Data pengguna tidak valid.");
} // namespace verify_otp_result
