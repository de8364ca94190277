#pragma once

#include "navigator.h"
#include "route_arguments.h"
#include "core/di/provider_container.h"

#include <QHash>
#include <QMetaType>
#include <QStringList>
#include <QUrl>

#include <functional>

class NoticeArea;
class ScreenState;

// What a page's state is made from when its page opens.
struct PageContext
{
    ProviderContainer& container;
    Navigator& navigator;
    NoticeArea& notices;
    const Route& route;
    PageId page;
};

// How a route is shown: its QML component, for screens with state the
// factory of their ScreenState (owned by the page once made), and for pages
// that read their arguments in QML the arguments as a value the page takes
// (its `args` property).
struct RouteDefinition
{
    QUrl component;
    std::function<ScreenState*(const PageContext&)> createState;
    std::function<QVariant(const QVariantMap&)> pageArguments;
};

namespace route_table_detail {
template <typename T>
concept Gadget = requires { T::staticMetaObject; };
} // namespace route_table_detail

// Route name -> page. Filled once at start by the app's route registrations.
class RouteTable
{
public:
    void add(const QString& name, RouteDefinition definition);

    // A route with its argument struct: the page's state is made from the
    // decoded arguments (`factory(const PageContext&, const Args&)` returns
    // a new ScreenState). Arguments that are a Q_GADGET are also handed to
    // the page as its `args` property.
    template <RouteArguments Args, typename Factory>
        requires std::is_invocable_r_v<ScreenState*, Factory, const PageContext&, const Args&>
    void add(const QUrl& component, Factory factory)
    {
        add(Args::routeName(),
            RouteDefinition{component,
                            [factory](const PageContext& context) -> ScreenState* {
                                return factory(context, Args::fromArguments(context.route.arguments));
                            },
                            pageArgumentsOf<Args>()});
    }

    // A route whose page has no state.
    template <RouteArguments Args>
    void add(const QUrl& component)
    {
        add(Args::routeName(), RouteDefinition{component, {}, pageArgumentsOf<Args>()});
    }

    const RouteDefinition* find(const QString& name) const;
    QStringList names() const;

private:
    template <typename Args>
    static std::function<QVariant(const QVariantMap&)> pageArgumentsOf()
    {
        if constexpr (route_table_detail::Gadget<Args>)
            return [](const QVariantMap& map) { return QVariant::fromValue(Args::fromArguments(map)); };
        else
            return {};
    }

    QHash<QString, RouteDefinition> routes_;
    QStringList order_;
};

namespace route_table {
extern const Provider<RouteTable> routeTableProvider;
// The component of a QML file of the app's module ("SplashScreen" ->
// qrc:/qt/qml/Tavelin/SplashScreen.qml).
QUrl moduleComponent(const QString& fileBaseName);
} // namespace route_table
