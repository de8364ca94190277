#pragma once

#include "navigator.h"

#include <QHash>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

class QQmlComponent;
class QmlNavigator;
class ScreenState;

// Shows one route's page inside another page (the detail pane of a list,
// say) rather than on the navigator's stack. Given a route (a `Route` in a
// QVariant, e.g. from `QVariant::fromValue(routes::to(GroupDetailArgs{...}))`),
// it builds the route's page component and, when the route has a factory,
// its ScreenState over the window's container, navigator and notice area,
// and fills itself with the page. A different route value builds a fresh
// page and state; the previous state is disposed (unmounted). The state also
// unmounts when the page hosting the pane (the page item it stands in, found
// when it first builds) closes, and when the pane goes away.
//
//     RoutePane {
//         navigator: page.navigator
//         route: page.screenState.detailRoute(item, MasterDetailScope.isTwoPane)
//     }
//     Connections { target: pane.screenState; ignoreUnknownSignals: true; function onLeft() { ... } }
class RoutePane : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QObject* navigator READ navigatorObject WRITE setNavigatorObject NOTIFY navigatorChanged)
    Q_PROPERTY(QVariant route READ route WRITE setRoute NOTIFY routeChanged)
    Q_PROPERTY(QObject* screenState READ screenState NOTIFY screenStateChanged)
    Q_PROPERTY(QQuickItem* pageItem READ pageItem NOTIFY pageItemChanged)
public:
    explicit RoutePane(QQuickItem* parent = nullptr);
    ~RoutePane() override;

    QObject* navigatorObject() const;
    void setNavigatorObject(QObject* navigator);
    QVariant route() const { return route_; }
    void setRoute(const QVariant& route);

    QObject* screenState() const;
    QQuickItem* pageItem() const { return page_; }
    // The page the pane stands in; 0 until it first builds.
    PageId hostPage() const { return hostPage_; }

signals:
    void navigatorChanged();
    void routeChanged();
    void screenStateChanged();
    void pageItemChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    PageId findHostPage() const;
    void rebuild();
    void drop();
    QQuickItem* build(const Route& route, ScreenState*& state);
    QQmlComponent* componentFor(const QUrl& url);

    QPointer<QmlNavigator> navigator_;
    QVariant route_;
    std::optional<Route> shown_;
    PageId hostPage_ = 0;
    QPointer<QQuickItem> page_;
    QPointer<ScreenState> state_;
    QHash<QUrl, QQmlComponent*> components_;
};
