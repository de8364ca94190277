#include "group_routes.h"

#include "screens/group_list_screen.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"

namespace group_routes {

void registerGroupRoutes(RouteTable& table)
{
    table.add<GroupListArgs>(route_table::moduleComponent(QStringLiteral("GroupListScreen")),
                             [](const PageContext& c, const GroupListArgs&) -> ScreenState* {
                                 return new GroupListScreenState(c.container, c.navigator, c.notices);
                             });
}

} // namespace group_routes
