#pragma once

#include "navigator.h"

#include <QString>
#include <QVariantMap>

#include <concepts>

// A route's arguments as one struct: the route's name, the values it carries,
// and their conversion to and from the navigator's wire form (Route: name +
// map). A page is opened with `routes::to(SetPasswordArgs{...})`, so a wrong
// or missing argument does not compile; its state factory receives the
// decoded struct (RouteTable::add<Args>).
//
//     struct OtpArgs
//     {
//         static const QString& routeName() { return auth_routes::otp; }
//         QString phone;
//         QVariantMap toArguments() const;
//         static OtpArgs fromArguments(const QVariantMap& arguments);
//     };
template <typename Args>
concept RouteArguments = requires(const Args& args, const QVariantMap& map) {
    { Args::routeName() } -> std::convertible_to<QString>;
    { args.toArguments() } -> std::same_as<QVariantMap>;
    { Args::fromArguments(map) } -> std::same_as<Args>;
};

// The arguments of a route that takes none.
template <typename Self>
struct NoRouteArguments
{
    QVariantMap toArguments() const { return {}; }
    static Self fromArguments(const QVariantMap&) { return {}; }
};

namespace routes {
// The route that opens a page with these arguments.
template <RouteArguments Args>
Route to(const Args& args)
{
    return Route(Args::routeName(), args.toArguments());
}
} // namespace routes
