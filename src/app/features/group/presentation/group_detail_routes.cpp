/*
 * Ties GroupDetailArgs to the group page's component and to a factory that builds its screen state
 * from the page context, the group id and the embedded flag.
 */
#include "group_detail_routes.h"

#include "detail/group_detail_screen.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"

namespace group_detail_routes {

void registerGroupDetailRoutes(RouteTable& table)
{
    table.add<GroupDetailArgs>(route_table::moduleComponent(QStringLiteral("GroupDetailScreen")),
                               [](const PageContext& context, const GroupDetailArgs& args) -> ScreenState* {
                                   auto* state = new GroupDetailScreenState(context.container, context.navigator,
                                                                            context.notices, args.groupId,
                                                                            args.embedded);
                                   // Runs on the fully constructed object, before the route table
                                   // receives the state.
                                   state->initState();
                                   return state;
                               });
}

} // namespace group_detail_routes
