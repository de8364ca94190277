/*
 * Turns the argument structs of the sign-in pages into variant maps and back, and tells the route
 * table how to build each page's screen state. The two directions must use the same keys, because
 * a misspelt key raises no error and is read back as an empty or default value. When a page is
 * opened, its factory takes the container, navigator and notices from the page context, adds what
 * the page needs from its arguments and returns a new state object. The splash and WhatsApp
 * verification states also need initState called before they are returned.
 */
#include "auth_routes.h"

#include "screens/change_password_screen.h"
#include "screens/create_password_screen.h"
#include "screens/forgot_password_screen.h"
#include "screens/login_screen.h"
#include "screens/otp_screen.h"
#include "screens/register_screen.h"
#include "screens/set_password_screen.h"
#include "screens/splash_screen.h"
#include "screens/wa_verify_screen.h"
#include "screens/verification_otp_flow_screen.h"

#include "core/navigation/route_table.h"
#include "core/widgets/version_gate.h"

using namespace Qt::StringLiterals;

QVariantMap OtpArgs::toArguments() const
{
    return {{u"phone"_s, phone}};
}

OtpArgs OtpArgs::fromArguments(const QVariantMap& arguments)
{
    // A missing key gives an invalid variant and so an empty phone, not an error; the page has to
    // cope with that.
    return {arguments.value(u"phone"_s).toString()};
}

QVariantMap WaVerifyArgs::toArguments() const
{
    // The purpose is stored as its wire text, not as an enum number, so reordering the enum does
    // not change the meaning of a stored map.
    QVariantMap request{{u"status"_s, info.status}, {u"purpose"_s, WaVerifyPurposeX::wire(info.purpose)}};
    // The three optional fields go through insertIfGiven here and optionalText in fromArguments;
    // the two helpers must agree on how an absent value looks.
    route_arguments::insertIfGiven(request, u"system_number"_s, info.systemNumber);
    route_arguments::insertIfGiven(request, u"message_text"_s, info.messageText);
    route_arguments::insertIfGiven(request, u"wa_url"_s, info.waUrl);
    // The request sits in a map of its own under "info", which keeps its field names apart from
    // the page's keys. With phone "0812" and resumed true, the result is phone, info and resumed
    // at the top, with status and purpose inside info.
    return {{u"phone"_s, phone}, {u"info"_s, request}, {u"resumed"_s, resumed}};
}

WaVerifyArgs WaVerifyArgs::fromArguments(const QVariantMap& arguments)
{
    // If "info" is missing or is not a map, this is an empty map, and the reads below fall back
    // one by one instead of failing.
    const QVariantMap request = arguments.value(u"info"_s).toMap();
    WaVerifyArgs args;
    args.phone = arguments.value(u"phone"_s).toString();
    // The fallback is the status a fresh WaVerifyInfo starts with, so a missing key keeps that
    // default rather than becoming an empty string.
    args.info.status = request.value(u"status"_s, args.info.status).toString();
    // No fallback is given here, unlike for status: a missing purpose reaches parse as an empty
    // string, and parse decides the result.
    args.info.purpose = WaVerifyPurposeX::parse(request.value(u"purpose"_s).toString());
    args.info.systemNumber = route_arguments::optionalText(request, u"system_number"_s);
    args.info.messageText = route_arguments::optionalText(request, u"message_text"_s);
    args.info.waUrl = route_arguments::optionalText(request, u"wa_url"_s);
    // A missing flag reads as false, which matches the struct's default.
    args.resumed = arguments.value(u"resumed"_s).toBool();
    return args;
}

QVariantMap CreatePasswordArgs::toArguments() const
{
    return {{u"phone"_s, phone}, {u"purpose"_s, WaVerifyPurposeX::wire(purpose)}};
}

CreatePasswordArgs CreatePasswordArgs::fromArguments(const QVariantMap& arguments)
{
    // The braces fill the members in declaration order, phone and then purpose, so this line has
    // to follow any reordering of the struct. Both members are given, so the struct's default
    // purpose plays no part; an absent one is whatever parse makes of an empty string.
    return {arguments.value(u"phone"_s).toString(), WaVerifyPurposeX::parse(arguments.value(u"purpose"_s).toString())};
}

QVariantMap ChangePasswordArgs::toArguments() const
{
    return {{u"phone"_s, phone}};
}

ChangePasswordArgs ChangePasswordArgs::fromArguments(const QVariantMap& arguments)
{
    return {arguments.value(u"phone"_s).toString()};
}

namespace auth_routes {

// registerAuthRoutes calls this itself, so a table that went through that function already has
// these pages.
void registerAccountRoutes(RouteTable& table)
{
    table.add<RegisterArgs>(route_table::moduleComponent(u"RegisterScreen"_s),
                            [](const PageContext& context, const RegisterArgs& args) -> ScreenState* {
                                return new RegisterScreenState(context.container, context.navigator, context.notices,
                                                               args.phone);
                            });
    // The argument struct carries nothing, so the factory leaves its parameter unnamed; the struct
    // still serves as the type that identifies the route.
    table.add<ForgotPasswordArgs>(route_table::moduleComponent(u"ForgotPasswordScreen"_s),
                                  [](const PageContext& context, const ForgotPasswordArgs&) -> ScreenState* {
                                      return new ForgotPasswordScreenState(context.container, context.navigator,
                                                                           context.notices);
                                  });
    // The component name is written out here and again as the route name in the header; both read
    // "OtpScreen", and a rename has to touch both places.
    table.add<OtpArgs>(route_table::moduleComponent(u"OtpScreen"_s),
                       [](const PageContext& context, const OtpArgs& args) -> ScreenState* {
                           return new OtpScreenState(context.container, context.navigator, context.notices,
                                                     args.phone);
                       });
    // The factory also sets the page's back block. A name in the arguments marks the
    // temporary-password case and passes true; without a name the call passes false, so both cases
    // are set explicitly.
    table.add<SetPasswordArgs>(route_table::moduleComponent(u"SetPasswordScreen"_s),
                               [](const PageContext& context, const SetPasswordArgs& args) -> ScreenState* {
                                   // A temporary password must be replaced: no way back.
                                   context.navigator.setBackBlocked(context.page, args.name.has_value());
                                   return new SetPasswordScreenState(context.container, context.navigator,
                                                                     context.notices, args);
                               });
    table.add<VerificationOtpFlowArgs>(
        route_table::moduleComponent(u"VerificationOtpFlowScreen"_s),
        [](const PageContext& context, const VerificationOtpFlowArgs& args) -> ScreenState* {
            return new VerificationOtpFlowScreenState(context.container, context.navigator, context.notices, args);
        });
}

void registerAuthRoutes(RouteTable& table)
{
    table.add<SplashArgs>(route_table::moduleComponent(u"SplashScreen"_s),
                          [](const PageContext& context, const SplashArgs&) -> ScreenState* {
                              auto* state = new SplashScreenState(context.container, context.navigator,
                                                                  context.notices);
                              // Runs once the constructor has finished, so the start-up work sees
                              // a complete object. A new page whose state has an initState needs
                              // the same call in its factory, as nothing in this function adds it.
                              state->initState();
                              return state;
                          });
    table.add<LoginArgs>(route_table::moduleComponent(u"LoginScreen"_s),
                         [](const PageContext& context, const LoginArgs&) -> ScreenState* {
                             return new LoginScreenState(context.container, context.navigator, context.notices);
                         });
    version_gate::registerRoute(table);

    registerAccountRoutes(table);

    // The state receives the whole request along with the resumed flag, so the page can tell a
    // request picked up again from a new one.
    table.add<WaVerifyArgs>(route_table::moduleComponent(u"WaVerifyScreen"_s),
                            [](const PageContext& context, const WaVerifyArgs& args) -> ScreenState* {
                                auto* state = new WaVerifyScreenState(context.container, context.navigator,
                                                                      context.notices, args.phone, args.info,
                                                                      args.resumed);
                                state->initState();
                                return state;
                            });
    // The purpose travels on from the verified request, so the password page knows which flow it
    // is finishing.
    table.add<CreatePasswordArgs>(route_table::moduleComponent(u"CreatePasswordScreen"_s),
                                  [](const PageContext& context, const CreatePasswordArgs& args) -> ScreenState* {
                                      return new CreatePasswordScreenState(context.container, context.navigator,
                                                                           context.notices, args.phone, args.purpose);
                                  });
    table.add<ChangePasswordArgs>(route_table::moduleComponent(u"ChangePasswordScreen"_s),
                                  [](const PageContext& context, const ChangePasswordArgs& args) -> ScreenState* {
                                      return new ChangePasswordScreenState(context.container, context.navigator,
                                                                           context.notices, args.phone);
                                  });
}

} // namespace auth_routes
