#pragma once

#include "core/navigation/navigator.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// One navigation destination of the app's frame, also a row of the frame's
// destination lists (roles "route", "label", "unselectedIcon", "selectedIcon").
struct AppDestination
{
    Q_GADGET
    Q_PROPERTY(QString route MEMBER route)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(QString unselectedIcon MEMBER icon)
    Q_PROPERTY(QString selectedIcon MEMBER selectedIcon)
public:
    QString route;          // "/dashboard"
    QString label;          // "Dashboard"
    QString icon;           // outlined icon, shown when not selected
    QString selectedIcon;   // filled icon, shown when selected
    // The destination's page (made without arguments).
    std::function<Route()> builder;
    // Whether a user of the role sees it.
    std::function<bool(const QString& role)> isVisibleFor;
};

namespace app_destinations {

// The nine destinations, in menu order.
const QList<AppDestination>& appDestinations();

// The destination whose page has this route name ("DashboardScreen" ->
// "/dashboard"); empty for a page that is no destination.
QString routeOfPage(const QString& pageRouteName);

// The destinations a role sees, in menu order: every role the five open to
// all, "admin" also the two administration pages, "developer" all nine.
QList<AppDestination> destinationsFor(const QString& role);

// The destination with this route, or null.
const AppDestination* find(const QString& route);

// Replaces the current page by the destination's page. Choosing the current
// page's own destination does nothing; from the rail and the sidebar the
// page changes without a transition, from a compact window's drawer with
// the standard one.
void goToDestination(Navigator& navigator, const AppDestination& destination, const QString& currentRoute,
                     Transition transition = Transition::None);

// True for every role.
bool always(const QString& role);

} // namespace app_destinations
