#pragma once

#include "core/navigation/app_routes.h"
#include "features/auth/data/models/wa_verify_info.h"

#include <QString>

class RouteTable;

// The sign-in pages: their names, their argument structs and their
// registration.
namespace auth_routes {
inline const QString forgotPassword = QStringLiteral("ForgotPasswordScreen");
inline const QString otp = QStringLiteral("OtpScreen");
inline const QString waVerify = QStringLiteral("WaVerifyScreen");
inline const QString createPassword = QStringLiteral("CreatePasswordScreen");
inline const QString changePassword = QStringLiteral("ChangePasswordScreen");

// The splash, the login and the version gate's page, the account pages, and
// placeholders for the sign-in pages still to come.
void registerAuthRoutes(RouteTable& table);
// Registration, password recovery, the one-time-code pages and the password
// page.
void registerAccountRoutes(RouteTable& table);
} // namespace auth_routes

TAVELIN_ROUTE_WITHOUT_ARGUMENTS(ForgotPasswordArgs, auth_routes::forgotPassword);

// OtpScreen(phone): the one-time code sent to the number.
struct OtpArgs
{
    static const QString& routeName() { return auth_routes::otp; }
    QString phone;

    QVariantMap toArguments() const;
    static OtpArgs fromArguments(const QVariantMap& arguments);
    bool operator==(const OtpArgs&) const = default;
};

// WaVerifyScreen(phone, info, resumed): a WhatsApp verification request; the
// request travels as the reply's field names.
struct WaVerifyArgs
{
    static const QString& routeName() { return auth_routes::waVerify; }
    QString phone;
    WaVerifyInfo info;
    bool resumed = false;

    QVariantMap toArguments() const;
    static WaVerifyArgs fromArguments(const QVariantMap& arguments);
    bool operator==(const WaVerifyArgs&) const = default;
};

// CreatePasswordScreen(phone, purpose): after a verified request.
struct CreatePasswordArgs
{
    static const QString& routeName() { return auth_routes::createPassword; }
    QString phone;
    WaVerifyPurpose purpose = WaVerifyPurpose::Register;

    QVariantMap toArguments() const;
    static CreatePasswordArgs fromArguments(const QVariantMap& arguments);
    bool operator==(const CreatePasswordArgs&) const = default;
};

// ChangePasswordScreen(phone): the signed-in user's password change; the
// page is popped with true when the password was changed.
struct ChangePasswordArgs
{
    static const QString& routeName() { return auth_routes::changePassword; }
    QString phone;

    QVariantMap toArguments() const;
    static ChangePasswordArgs fromArguments(const QVariantMap& arguments);
    bool operator==(const ChangePasswordArgs&) const = default;
};
