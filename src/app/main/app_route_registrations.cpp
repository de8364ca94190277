#include "app_route_registrations.h"

#include "core/layout/app_destinations.h"
#include "core/layout/master_detail_layout.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"
#include "features/auth/presentation/auth_routes.h"

namespace app_routes {

void registerAppRoutes(RouteTable& table)
{
    const RouteDefinition placeholder{route_table::moduleComponent(QStringLiteral("PlaceholderPage")), {}};
    for (const QString& name :
         {routes::splash, routes::login, routes::registerScreen, routes::setPassword, routes::joinCodeDetail,
          routes::joinGroup, routes::invitationDetailBlank, routes::groupDetail, routes::memberStatistics,
          routes::readingDetail})
        table.add(name, placeholder);
    // The main pages not built yet stand inside the app's frame.
    const RouteDefinition destinationPlaceholder{
        route_table::moduleComponent(QStringLiteral("DestinationPlaceholderPage")), {}};
    for (const auto& destination : app_destinations::appDestinations())
        table.add(destination.builder().name, destinationPlaceholder);
    // A list-and-detail layout's detail, pushed on a narrow window.
    table.add(MasterDetailLayoutState::detailRoute,
              {route_table::moduleComponent(QStringLiteral("MasterDetailPage")), {}});
    auth_routes::registerAuthRoutes(table);
}

} // namespace app_routes
