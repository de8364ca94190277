#include "app_route_registrations.h"

#include "core/layout/app_destinations.h"
#include "core/layout/master_detail_layout.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"
#include "features/auth/presentation/auth_routes.h"
#include "features/tutorial/presentation/tutorial_routes.h"

namespace app_routes {

void registerAppRoutes(RouteTable& table)
{
    // Screens not built yet: a placeholder with the route's name and arguments.
    const QUrl placeholder = route_table::moduleComponent(QStringLiteral("PlaceholderPage"));
    table.add<RegisterArgs>(placeholder);
    table.add<SetPasswordArgs>(placeholder);
    table.add<JoinCodeDetailArgs>(placeholder);
    table.add<JoinGroupArgs>(placeholder);
    table.add<InvitationDetailBlankArgs>(placeholder);
    table.add<GroupDetailArgs>(placeholder);
    table.add<MemberStatisticsArgs>(placeholder);
    table.add<ReadingDetailArgs>(placeholder);
    // The main pages not built yet stand inside the app's frame.
    const QUrl destinationPlaceholder = route_table::moduleComponent(QStringLiteral("DestinationPlaceholderPage"));
    table.add<DashboardArgs>(destinationPlaceholder);
    table.add<AlkitabArgs>(destinationPlaceholder);
    table.add<GroupListArgs>(destinationPlaceholder);
    table.add<MenuBacaanArgs>(destinationPlaceholder);
    table.add<AdminUserManagementArgs>(destinationPlaceholder);
    table.add<SystemParameterArgs>(destinationPlaceholder);
    table.add<NeverLoggedInArgs>(destinationPlaceholder);
    table.add<ProfileArgs>(destinationPlaceholder);
    table.add<FeedbackListArgs>(destinationPlaceholder);
    // A list-and-detail layout's detail, pushed on a narrow window.
    table.add<MasterDetailPageArgs>(route_table::moduleComponent(QStringLiteral("MasterDetailPage")));
    auth_routes::registerAuthRoutes(table);
    tutorial_routes::registerTutorialRoutes(table);
}

} // namespace app_routes
