#pragma once

#include "navigator.h"
#include "core/di/provider_container.h"

#include <QHash>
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

// How a route is shown: its QML component and, for screens with state, the
// factory of their ScreenState (owned by the page once made).
struct RouteDefinition
{
    QUrl component;
    std::function<ScreenState*(const PageContext&)> createState;
};

// Route name -> page. Filled once at start by the app's route registrations.
class RouteTable
{
public:
    void add(const QString& name, RouteDefinition definition);
    const RouteDefinition* find(const QString& name) const;
    QStringList names() const;

private:
    QHash<QString, RouteDefinition> routes_;
    QStringList order_;
};

namespace route_table {
extern const Provider<RouteTable> routeTableProvider;
// The component of a QML file of the app's module ("SplashScreen" ->
// qrc:/qt/qml/Tavelin/SplashScreen.qml).
QUrl moduleComponent(const QString& fileBaseName);
} // namespace route_table
