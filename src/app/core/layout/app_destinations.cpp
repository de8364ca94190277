/*
 * Holds the navigation table and answers questions about it by scanning it in order: which entries
 * a role may see, which entry owns a page name or a route, and how to move to one. The table is
 * built on the first call and shared from then on, so menu order is simply its order, and a
 * pointer from find() stays valid while the program runs.
 */
#include "app_destinations.h"

#include "core/navigation/app_routes.h"
#include "core/utils/user_roles.h"

namespace app_destinations {

namespace {
AppDestination make(const char* route, const char* label, const char* icon, const QString& page,
                    bool (*rule)(const QString&))
{
    // The icon "book" gives "book_outlined" when unselected and "book" when selected. The page
    // name is captured by copy because the lambda outlives this call's reference.
    return {QString::fromUtf8(route),
            QString::fromUtf8(label),
            QString::fromLatin1(icon) + QStringLiteral("_outlined"),
            QString::fromLatin1(icon),
            [page] { return Route(page); },
            rule};
}
} // namespace

bool always(const QString&)
{
    return true;
}

const QList<AppDestination>& appDestinations()
{
    static const QList<AppDestination> destinations{
        make("/dashboard", "Dashboard", "dashboard", routes::dashboard, &always),
        make("/alkitab", "Alkitab", "book", routes::alkitab, &always),
        make("/groups", "Grup TVL", "group", routes::groupList, &always),
        make("/admin/menu-readings", "Menu Bacaan", "menu_book", routes::menuBacaan, &user_roles::isAdminRole),
        make("/admin/users", "Pengguna", "people", routes::adminUserManagement, &user_roles::isAdminRole),
        make("/developer/system-parameters", "Parameter Sistem", "tune", routes::systemParameter,
             &user_roles::isDeveloperRole),
        make("/developer/never-logged-in", "Belum Pernah Login", "person_off", routes::neverLoggedIn,
             &user_roles::isDeveloperRole),
        make("/profile", "Profil Saya", "person", routes::profile, &always),
        make("/feedback", "Kritik & Saran", "feedback", routes::feedbackList, &always),
    };
    return destinations;
}

QList<AppDestination> destinationsFor(const QString& role)
{
    QList<AppDestination> visible;
    for (const AppDestination& destination : appDestinations()) {
        if (destination.isVisibleFor(role))
            visible << destination;
    }
    return visible;
}

QString routeOfPage(const QString& pageRouteName)
{
    for (const auto& destination : appDestinations()) {
        // The page name is read from the built Route, so each entry tried has its builder run.
        if (destination.builder().name == pageRouteName)
            return destination.route;
    }
    return {};
}

const AppDestination* find(const QString& route)
{
    for (const AppDestination& destination : appDestinations()) {
        if (destination.route == route)
            return &destination;
    }
    return nullptr;
}

void goToDestination(Navigator& navigator, const AppDestination& destination, const QString& currentRoute,
                     Transition transition)
{
    // Tested before the builder runs, so choosing the open destination makes no page and leaves
    // the navigator untouched.
    if (destination.route == currentRoute)
        return;
    navigator.replace(destination.builder(), transition);
}

} // namespace app_destinations
