#pragma once

#include "core/navigation/navigator.h"

#include <QString>

#include <optional>

class RouteTable;

// The sign-in pages and the routes that open them with their arguments.
namespace auth_routes {

inline const QString forgotPassword = QStringLiteral("ForgotPasswordScreen");
inline const QString otp = QStringLiteral("OtpScreen");                    // argument "phone"
inline const QString waVerify = QStringLiteral("WaVerifyScreen");          // "phone", "info", "resumed"
inline const QString createPassword = QStringLiteral("CreatePasswordScreen");  // "phone", "purpose"

// SetPasswordScreen(token, name, phone): a name (even an empty one) marks a
// temporary password from an administrator; none marks the page after a
// one-time code.
Route setPassword(const QString& token, const std::optional<QString>& name = std::nullopt,
                  const std::optional<QString>& phone = std::nullopt);
// RegisterScreen, with the number put into its field when given.
Route registerScreen(const std::optional<QString>& phone = std::nullopt);
Route otpScreen(const QString& phone);
// DashboardScreen(name, phone); without them the dashboard reads the stored user.
Route dashboard(const QString& name, const QString& phone);

// The splash, the login and the version gate's page, and placeholders for
// the sign-in pages still to come.
void registerAuthRoutes(RouteTable& table);

} // namespace auth_routes
