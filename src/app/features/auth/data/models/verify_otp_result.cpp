/*
 * Turns the JSON payload of an accepted sign-in into a value and derives changed copies of it.
 * Parsing is strict about the token and the user object, which throw when unusable, and lenient
 * about the user's own fields, which fall back to a default.
 */
#include "verify_otp_result.h"

#include "features/auth/data/auth_api_exception.h"
#include "core/network/reply_envelope.h"

VerifyOtpResult VerifyOtpResult::fromJson(const QJsonObject& data)
{
    const auto token = reply_envelope::asText(data.value(QStringLiteral("token")));
    // The token is checked before the user, so a payload lacking both reports the missing token.
    if (!token || token->isEmpty())
        throw AuthFormatException(verify_otp_result::missingTokenText);
    const QJsonValue user = data.value(QStringLiteral("user"));
    if (!user.isObject())
        throw AuthFormatException(verify_otp_result::invalidUserText);
    const QJsonObject u = user.toObject();

    VerifyOtpResult result;
    result.token = *token;
    result.id = reply_envelope::asText(u.value(QStringLiteral("id"))).value_or(QString());
    result.name = reply_envelope::asText(u.value(QStringLiteral("name"))).value_or(QString());
    result.phone = reply_envelope::asText(u.value(QStringLiteral("phone"))).value_or(QString());
    result.role = reply_envelope::asText(u.value(QStringLiteral("role"))).value_or(QStringLiteral("member"));
    // Stays none without a fallback: AuthTokenStorage::saveUser takes none as the order to delete
    // the stored picture.
    result.profilePicture = reply_envelope::asText(u.value(QStringLiteral("profile_picture")));
    // Only the JSON value true counts (1 or "true" do not).
    const QJsonValue flag = data.value(QStringLiteral("must_change_password"));
    result.mustChangePassword = flag.isBool() && flag.toBool();
    return result;
}

VerifyOtpResult VerifyOtpResult::copyWith(QString newName, QString newPhone,
                                          std::optional<QString> newProfilePicture) const
{
    VerifyOtpResult copy = *this;
    copy.name = std::move(newName);
    copy.phone = std::move(newPhone);
    // None means "keep", so a copy cannot clear a picture this way.
    if (newProfilePicture)
        copy.profilePicture = std::move(newProfilePicture);
    return copy;
}
