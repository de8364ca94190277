#include "dashboard_routes.h"

#include "screens/dashboard_screen.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"

namespace dashboard_routes {

void registerDashboardRoutes(RouteTable& table)
{
    table.add<DashboardArgs>(route_table::moduleComponent(QStringLiteral("DashboardScreen")),
                             [](const PageContext& context, const DashboardArgs& args) -> ScreenState* {
                                 return new DashboardScreenState(context.container, context.navigator, context.notices,
                                                                 args.name, args.phone);
                             });
}

} // namespace dashboard_routes
