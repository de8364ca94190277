/*
 * Connects the administration pages to the route table and converts the editor's arguments to and
 * from a variant map. Each registration pairs a QML component with a factory that builds the
 * page's state from the page context. Only the editor's factory uses its arguments; the others
 * ignore theirs. The keys written by toArguments must stay the same as those read by
 * fromArguments.
 */
#include "admin_routes.h"

#include "screens/admin_edit_user_screen.h"
#include "screens/admin_user_management_screen.h"
#include "screens/never_logged_in_screen.h"
#include "screens/system_parameter_screen.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"

using namespace Qt::StringLiterals;

QVariantMap AdminEditUserArgs::toArguments() const
{
    // The list page is stored as a plain QObject pointer, the type fromArguments asks the variant
    // for. A page that has already closed is stored as null.
    return {{u"user"_s, user.toVariantMap()},
            {u"currentUserId"_s, currentUserId},
            {u"onSave"_s, QVariant::fromValue(static_cast<QObject*>(onSave.data()))}};
}

AdminEditUserArgs AdminEditUserArgs::fromArguments(const QVariantMap& arguments)
{
    // Missing entries do not fail: the user becomes an empty object, the id an empty text and the
    // page null. qobject_cast also gives null for an object of another class. The pointer in the
    // map is not tracked, so the conversion has to happen while the page is alive.
    return {QJsonObject::fromVariantMap(arguments.value(u"user"_s).toMap()),
            arguments.value(u"currentUserId"_s).toString(),
            qobject_cast<AdminUserManagementScreenState*>(arguments.value(u"onSave"_s).value<QObject*>())};
}

namespace admin_routes {

void registerAdminRoutes(RouteTable& table)
{
    table.add<AdminUserManagementArgs>(route_table::moduleComponent(u"AdminUserManagementScreen"_s),
                                       [](const PageContext& c, const AdminUserManagementArgs&) -> ScreenState* {
                                           return new AdminUserManagementScreenState(c.container, c.navigator,
                                                                                     c.notices);
                                       });
    table.add<AdminEditUserArgs>(route_table::moduleComponent(u"AdminEditUserScreen"_s),
                                 [](const PageContext& c, const AdminEditUserArgs& args) -> ScreenState* {
                                     // args.onSave may be null here, and the editor's state copes
                                     // with that when saving.
                                     return new AdminEditUserScreenState(c.container, c.navigator, c.notices,
                                                                         args.user, args.currentUserId, args.onSave);
                                 });
    table.add<SystemParameterArgs>(route_table::moduleComponent(u"SystemParameterScreen"_s),
                                   [](const PageContext& c, const SystemParameterArgs&) -> ScreenState* {
                                       return new SystemParameterScreenState(c.container, c.navigator, c.notices);
                                   });
    table.add<NeverLoggedInArgs>(route_table::moduleComponent(u"NeverLoggedInScreen"_s),
                                 [](const PageContext& c, const NeverLoggedInArgs&) -> ScreenState* {
                                     return new NeverLoggedInScreenState(c.container, c.navigator, c.notices);
                                 });
}

} // namespace admin_routes
