/*
 * Ties the argument type of each group page to a component name and to a factory for its screen
 * state. The factories pass on the container, navigator and notices of the page context, add what
 * the page needs from its arguments, and return a newly allocated state. The join-code detail,
 * join-code share and settings factories also call initState() before returning; the other four
 * hand the state over straight after construction.
 */
#include "group_routes.h"

#include "join/invitation_detail_blank_screen.h"
#include "join/join_code_detail_screen.h"
#include "join/join_code_share_screen.h"
#include "join/join_group_screen.h"
#include "screens/group_list_screen.h"
#include "settings/add_member_screen.h"
#include "settings/group_settings_screen.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"

namespace group_routes {

void registerGroupRoutes(RouteTable& table)
{
    table.add<GroupListArgs>(route_table::moduleComponent(QStringLiteral("GroupListScreen")),
                             [](const PageContext& c, const GroupListArgs&) -> ScreenState* {
                                 // The list page takes nothing from its arguments, so their
                                 // parameter stays unnamed; the type alone selects the route.
                                 return new GroupListScreenState(c.container, c.navigator, c.notices);
                             });
    table.add<JoinCodeDetailArgs>(route_table::moduleComponent(QStringLiteral("JoinCodeDetailScreen")),
                                  [](const PageContext& c, const JoinCodeDetailArgs& args) -> ScreenState* {
                                      auto* state =
                                          new JoinCodeDetailScreenState(c.container, c.navigator, c.notices, args.code);
                                      // This call launches the request for the code's preview;
                                      // without it the page would have neither a preview nor an
                                      // error to show.
                                      state->initState();
                                      return state;
                                  });
    table.add<JoinCodeShareArgs>(route_table::moduleComponent(QStringLiteral("JoinCodeShareScreen")),
                                 [](const PageContext& c, const JoinCodeShareArgs& args) -> ScreenState* {
                                     auto* state = new JoinCodeShareScreenState(c.container, c.navigator, c.notices,
                                                                                args.groupId, args.groupName);
                                     state->initState();
                                     return state;
                                 });
    table.add<JoinGroupArgs>(route_table::moduleComponent(QStringLiteral("JoinGroupScreen")),
                             [](const PageContext& c, const JoinGroupArgs&) -> ScreenState* {
                                 return new JoinGroupScreenState(c.container, c.navigator, c.notices);
                             });
    table.add<InvitationDetailBlankArgs>(
        route_table::moduleComponent(QStringLiteral("InvitationDetailBlankScreen")),
        [](const PageContext& c, const InvitationDetailBlankArgs& args) -> ScreenState* {
            // The arguments go in whole because the page shows the inviter, group and description
            // straight from them and has nothing to load first.
            return new InvitationDetailBlankScreenState(c.container, c.navigator, c.notices, args);
        });
    table.add<GroupSettingsArgs>(route_table::moduleComponent(QStringLiteral("GroupSettingsScreen")),
                                 [](const PageContext& c, const GroupSettingsArgs& args) -> ScreenState* {
                                     // The whole argument object is passed on, since openers set
                                     // more than the group id: the invitation page, for one, asks
                                     // for a read-only view with an app bar.
                                     auto* state = new GroupSettingsScreenState(c.container, c.navigator, c.notices, args);
                                     state->initState();
                                     return state;
                                 });
    table.add<AddMemberArgs>(route_table::moduleComponent(QStringLiteral("AddMemberScreen")),
                             [](const PageContext& c, const AddMemberArgs& args) -> ScreenState* {
                                 // Only the group id is handed over, and no initState() call
                                 // follows.
                                 return new AddMemberScreenState(c.container, c.navigator, c.notices, args.groupId);
                             });
}

} // namespace group_routes
