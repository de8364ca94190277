/*
 * Builds the settings route for a group page and hands that page's navigator to QML, with both
 * functions accepting a null page.
 */
#include "group_info_page.h"

#include "features/group/presentation/detail/group_detail_screen.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/qml_navigator.h"

#include <QPointer>
#include <QQmlEngine>

QVariant GroupInfoPage::routeFor(GroupDetailScreenState* page)
{
    if (!page)
        return {};
    GroupSettingsArgs args;
    args.groupId = page->groupId();
    args.readOnly = false;
    args.showAppBar = false;
    if (page->embedded()) {
        // The callback may outlive the page, so it holds a guarded pointer that turns null when
        // the page is destroyed.
        QPointer<GroupDetailScreenState> owner(page);
        args.onLeft = [owner] {
            if (owner)
                owner->reportLeft();
        };
    }
    return QVariant::fromValue(routes::to(std::move(args)));
}

QObject* GroupInfoPage::navigatorOf(GroupDetailScreenState* page)
{
    QmlNavigator* navigator = page ? dynamic_cast<QmlNavigator*>(&page->navigator()) : nullptr;
    // The window owns its navigator: QML must not take it over.
    if (navigator)
        QQmlEngine::setObjectOwnership(navigator, QQmlEngine::CppOwnership);
    // Null when there is no page or its navigator is of another type.
    return navigator;
}
