#include "verify_otp_result.h"

#include "features/auth/data/auth_api_exception.h"
#include "features/auth/data/auth_reply.h"

VerifyOtpResult VerifyOtpResult::fromJson(const QJsonObject& data)
{
    const auto token = auth_reply::text(data.value(QStringLiteral("token")));
    if (!token || token->isEmpty())
        throw AuthFormatException(verify_otp_result::missingTokenText);
    const QJsonValue user = data.value(QStringLiteral("user"));
    if (!user.isObject())
        throw AuthFormatException(verify_otp_result::invalidUserText);
    const QJsonObject u = user.toObject();

    VerifyOtpResult result;
    result.token = *token;
    result.id = auth_reply::text(u.value(QStringLiteral("id"))).value_or(QString());
    result.name = auth_reply::text(u.value(QStringLiteral("name"))).value_or(QString());
    result.phone = auth_reply::text(u.value(QStringLiteral("phone"))).value_or(QString());
    result.role = auth_reply::text(u.value(QStringLiteral("role"))).value_or(QStringLiteral("member"));
    result.profilePicture = auth_reply::text(u.value(QStringLiteral("profile_picture")));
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
    if (newProfilePicture)
        copy.profilePicture = std::move(newProfilePicture);
    return copy;
}
