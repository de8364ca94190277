#include "auth_routes.h"

#include "screens/login_screen.h"
#include "screens/splash_screen.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"
#include "core/widgets/version_gate.h"

namespace auth_routes {

Route setPassword(const QString& token, const std::optional<QString>& name, const std::optional<QString>& phone)
{
    QVariantMap arguments{{QStringLiteral("token"), token}};
    if (name)
        arguments.insert(QStringLiteral("name"), *name);
    if (phone)
        arguments.insert(QStringLiteral("phone"), *phone);
    return Route(routes::setPassword, arguments);
}

Route registerScreen(const std::optional<QString>& phone)
{
    QVariantMap arguments;
    if (phone)
        arguments.insert(QStringLiteral("phone"), *phone);
    return Route(routes::registerScreen, arguments);
}

Route otpScreen(const QString& phone)
{
    return Route(otp, {{QStringLiteral("phone"), phone}});
}

Route dashboard(const QString& name, const QString& phone)
{
    return Route(routes::dashboard, {{QStringLiteral("name"), name}, {QStringLiteral("phone"), phone}});
}

void registerAuthRoutes(RouteTable& table)
{
    table.add(routes::splash, {route_table::moduleComponent(QStringLiteral("SplashScreen")),
                               [](const PageContext& context) -> ScreenState* {
                                   auto* state = new SplashScreenState(context.container, context.navigator,
                                                                       context.notices);
                                   state->initState();
                                   return state;
                               }});
    table.add(routes::login, {route_table::moduleComponent(QStringLiteral("LoginScreen")),
                              [](const PageContext& context) -> ScreenState* {
                                  return new LoginScreenState(context.container, context.navigator, context.notices);
                              }});
    table.add(version_gate::updateRequiredRoute, version_gate::updateRequiredDefinition());

    const RouteDefinition placeholder{route_table::moduleComponent(QStringLiteral("PlaceholderPage")), {}};
    for (const QString& name : {forgotPassword, otp, waVerify, createPassword})
        table.add(name, placeholder);
}

} // namespace auth_routes
