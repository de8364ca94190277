#include "app_route_registrations.h"

#include "core/layout/master_detail_layout.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"
#include "features/auth/presentation/auth_routes.h"

namespace app_routes {

void registerAppRoutes(RouteTable& table)
{
    const RouteDefinition placeholder{route_table::moduleComponent(QStringLiteral("PlaceholderPage")), {}};
    for (const QString& name :
         {routes::splash, routes::login, routes::registerScreen, routes::setPassword, routes::dashboard,
          routes::joinCodeDetail, routes::joinGroup, routes::invitationDetailBlank, routes::groupList,
          routes::groupDetail, routes::memberStatistics, routes::readingDetail, routes::alkitab, routes::menuBacaan,
          routes::adminUserManagement, routes::systemParameter, routes::neverLoggedIn, routes::profile,
          routes::feedbackList})
        table.add(name, placeholder);
    // A list-and-detail layout's detail, pushed on a narrow window.
    table.add(MasterDetailLayoutState::detailRoute,
              {route_table::moduleComponent(QStringLiteral("MasterDetailPage")), {}});
    auth_routes::registerAuthRoutes(table);
}

} // namespace app_routes
