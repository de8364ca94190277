/*
 * Registers the two tutorial viewers: each entry ties an argument type to a QML component and a
 * function that makes the screen state from the page's context and the file.
 */
#include "tutorial_routes.h"

#include "tutorial_pdf_screen.h"
#include "tutorial_video_screen.h"

#include "core/navigation/route_table.h"

using namespace Qt::StringLiterals;

namespace tutorial_routes {

void registerTutorialRoutes(RouteTable& table)
{
    table.add<TutorialPdfArgs>(route_table::moduleComponent(u"TutorialPdfScreen"_s),
                               [](const PageContext& context, const TutorialPdfArgs& args) -> ScreenState* {
                                   // Made without a parent, so whoever calls this function has to
                                   // take charge of the state's lifetime.
                                   return new TutorialPdfScreenState(context.container, context.navigator,
                                                                     context.notices, args.file);
                               });
    table.add<TutorialVideoArgs>(route_table::moduleComponent(u"TutorialVideoScreen"_s),
                                 [](const PageContext& context, const TutorialVideoArgs& args) -> ScreenState* {
                                     return new TutorialVideoScreenState(context.container, context.navigator,
                                                                         context.notices, args.file);
                                 });
}

} // namespace tutorial_routes
