#include "feedback_routes.h"

#include "screens/feedback_detail_screen.h"
#include "screens/feedback_form_screen.h"
#include "screens/feedback_image_viewer.h"
#include "screens/feedback_list_screen.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"

namespace feedback_routes {

void registerFeedbackRoutes(RouteTable& table)
{
    table.add<FeedbackListArgs>(route_table::moduleComponent(QStringLiteral("FeedbackListScreen")),
                                [](const PageContext& c, const FeedbackListArgs&) -> ScreenState* {
                                    return new FeedbackListScreenState(c.container, c.navigator, c.notices);
                                });
    table.add<FeedbackDetailArgs>(route_table::moduleComponent(QStringLiteral("FeedbackDetailScreen")),
                                  [](const PageContext& c, const FeedbackDetailArgs& args) -> ScreenState* {
                                      return new FeedbackDetailScreenState(c.container, c.navigator, c.notices,
                                                                           args.feedbackId, args.twoPane);
                                  });
    table.add<FeedbackFormArgs>(route_table::moduleComponent(QStringLiteral("FeedbackFormScreen")),
                                [](const PageContext& c, const FeedbackFormArgs&) -> ScreenState* {
                                    return new FeedbackFormScreenState(c.container, c.navigator, c.notices);
                                });
    table.add<FeedbackImageArgs>(route_table::moduleComponent(QStringLiteral("FeedbackImageViewer")),
                                 [](const PageContext& c, const FeedbackImageArgs& args) -> ScreenState* {
                                     return new FeedbackImageViewerState(c.container, c.navigator, c.notices, args.url);
                                 });
}

} // namespace feedback_routes
