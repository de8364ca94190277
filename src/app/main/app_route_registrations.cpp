/*
 * Fills the app's single route table. The master-detail page is added here directly, keyed by its
 * argument type, while the other pages are added by their own modules, which all receive the same
 * table by reference. AppRoot's constructor calls this before it builds the root view's state.
 */
#include "app_route_registrations.h"

#include "core/layout/app_destinations.h"
#include "core/layout/master_detail_layout.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"
#include "core/widgets/device_activity_states.h"
#include "features/admin/presentation/admin_routes.h"
#include "features/alkitab/presentation/screens/alkitab_screen.h"
#include "features/dashboard/presentation/dashboard_routes.h"
#include "features/auth/presentation/auth_routes.h"
#include "features/feedback/presentation/feedback_routes.h"
#include "features/group/presentation/group_detail_routes.h"
#include "features/group/presentation/group_routes.h"
#include "features/group/presentation/recap/group_recap_screen.h"
#include "features/group/presentation/statistics/member_statistics_screen.h"
#include "features/group/presentation/screens/reading_detail_screen.h"
#include "features/menu_bacaan/presentation/menu_bacaan_routes.h"
#include "features/profile/presentation/screens/profile_screen.h"
#include "features/tutorial/presentation/tutorial_routes.h"

namespace app_routes {

// A new module needs its header included above and its call added below, or its pages stay out of
// the table.
void registerAppRoutes(RouteTable& table)
{
    // A list-and-detail layout's detail, pushed on a narrow window.
    table.add<MasterDetailPageArgs>(route_table::moduleComponent(QStringLiteral("MasterDetailPage")));
    auth_routes::registerAuthRoutes(table);
    group_detail_routes::registerGroupDetailRoutes(table);
    group_routes::registerGroupRoutes(table);
    // This one comes from the core widgets, not from a feature.
    device_activity::registerRoute(table);
    profile_screen::registerRoutes(table);
    admin_routes::registerAdminRoutes(table);
    tutorial_routes::registerTutorialRoutes(table);
    feedback_routes::registerFeedbackRoutes(table);
    menu_bacaan_routes::registerMenuBacaanRoutes(table);
    alkitab_screen::registerRoutes(table);
    dashboard_routes::registerDashboardRoutes(table);
    // The group feature has no single entry point: these three calls belong to it as well as the
    // two group calls near the top.
    reading_detail_screen::registerRoutes(table);
    member_statistics::registerRoutes(table);
    group_recap::registerRoutes(table);
}

} // namespace app_routes
