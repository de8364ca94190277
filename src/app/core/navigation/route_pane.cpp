/*
 * Shows one route's page inside another page, outside the navigator's stack. Setting the navigator
 * or the route leads to rebuild, which drops the page shown so far and builds the wanted one from
 * the route table. Page and state act under the id of the host page. Both setters wait until the
 * component is complete, so the first build sees navigator and route together.
 */
#include "route_pane.h"

#include "page_stack_view.h"
#include "qml_navigator.h"
#include "route_table.h"
#include "screen_state.h"
#include "core/utils/console.h"

#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>

namespace {

std::optional<Route> routeOf(const QVariant& value)
{
    // An exact type match: any other value, an empty one included, counts as no route and leaves
    // the pane empty.
    if (value.metaType() == QMetaType::fromType<Route>())
        return value.value<Route>();
    return std::nullopt;
}

} // namespace

RoutePane::RoutePane(QQuickItem* parent) : QQuickItem(parent)
{
}

RoutePane::~RoutePane()
{
    // Only the dispose is explicit; the state is a child of the page and the page of the pane, so
    // they are deleted with it.
    if (state_)
        state_->dispose();
}

QObject* RoutePane::navigatorObject() const
{
    return navigator_;
}

void RoutePane::setNavigatorObject(QObject* navigator)
{
    auto* typed = qobject_cast<QmlNavigator*>(navigator);
    if (typed == navigator_)
        return;
    navigator_ = typed;
    emit navigatorChanged();
    if (isComponentComplete())
        rebuild();
}

void RoutePane::setRoute(const QVariant& route)
{
    // Values of different types can compare equal in QVariant, and routeOf depends on the type, so
    // both are compared.
    if (route_ == route && route_.metaType() == route.metaType())
        return;
    route_ = route;
    emit routeChanged();
    if (isComponentComplete())
        rebuild();
}

QObject* RoutePane::screenState() const
{
    return state_.data();
}

void RoutePane::componentComplete()
{
    QQuickItem::componentComplete();
    rebuild();
}

void RoutePane::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    if (page_)
        page_->setSize(newGeometry.size());
}

void RoutePane::rebuild()
{
    const std::optional<Route> wanted = navigator_ ? routeOf(route_) : std::nullopt;
    // A failed build leaves shown_ set and page_ null, so the same route is tried again on the
    // next call instead of being taken as shown.
    if (wanted == shown_ && (page_ || !wanted))
        return;
    drop();
    if (!wanted)
        return;
    // Looked up at the first build and kept; 0 means not yet known.
    if (hostPage_ == 0)
        hostPage_ = findHostPage();
    ScreenState* state = nullptr;
    QQuickItem* item = build(*wanted, state);
    shown_ = wanted;
    page_ = item;
    state_ = state;
    // Sent after all three fields are set, so listeners see page and state of the same route.
    emit pageItemChanged();
    emit screenStateChanged();
}

// The page this pane stands in: the nearest enclosing page item, which is not
// always the top page (a detail pushed above may be about to close). A page
// item either says its id (`pageId`) or is one the stack view shows; page
// components rarely declare `pageId`, so the view is asked.
PageId RoutePane::findHostPage() const
{
    // With the pane in page 4 and page 5 pushed above, the walk reaches the item of page 4 below
    // the view and returns 4, where currentPage would give 5.
    for (const QQuickItem* item = parentItem(); item; item = item->parentItem()) {
        const QVariant id = item->property("pageId");
        if (id.isValid() && id.toDouble() > 0)
            return PageId(id.toDouble());
        if (auto* view = qobject_cast<const PageStackView*>(item->parentItem())) {
            for (const StackNavigator::Page& page : navigator_->pages()) {
                if (view->itemFor(page.id) == item)
                    return page.id;
            }
        }
    }
    return navigator_->currentPage();
}

void RoutePane::drop()
{
    const bool had = page_ || state_;
    shown_.reset();
    // Disposed while its page still exists; the deletion of the page then deletes the state, its
    // child.
    if (state_)
        state_->dispose();
    if (page_) {
        page_->setVisible(false);
        page_->setParentItem(nullptr);
        page_->deleteLater();
    } else if (state_) {
        state_->deleteLater();
    }
    page_ = nullptr;
    state_ = nullptr;
    if (had) {
        emit pageItemChanged();
        emit screenStateChanged();
    }
}

QQmlComponent* RoutePane::componentFor(const QUrl& url)
{
    if (auto* cached = components_.value(url))
        return cached;
    // The pane is the parent and deletes its components.
    auto* component = new QQmlComponent(qmlEngine(this), url, QQmlComponent::PreferSynchronous, this);
    components_.insert(url, component);
    return component;
}

QQuickItem* RoutePane::build(const Route& route, ScreenState*& state)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine) {
        console::line(QStringLiteral("[RoutePane] no engine to show ") + route.name);
        return nullptr;
    }
    const RouteTable* routes = navigator_->routes();
    const RouteDefinition* definition = routes ? routes->find(route.name) : nullptr;
    // Unlike the page stack, the pane has no placeholder: an unknown route leaves it empty.
    if (!definition) {
        console::line(QStringLiteral("[RoutePane] unknown route ") + route.name);
        return nullptr;
    }
    if (definition->createState && navigator_->container() && navigator_->notices()) {
        const PageContext context{*navigator_->container(), *navigator_, *navigator_->notices(), route, hostPage_};
        state = definition->createState(context);
        if (state)
            state->setPageId(hostPage_);
    }

    QQmlComponent* component = componentFor(definition->component);
    QObject* object = component->isReady() ? component->beginCreate(qmlContext(this) ? qmlContext(this) : engine->rootContext())
                                           : nullptr;
    if (!object) {
        console::line(QStringLiteral("[RoutePane] cannot show ") + route.name + QStringLiteral(": ") +
                      component->errorString().trimmed());
        // state refers to the caller's variable, so it is cleared as well as deleted; rebuild
        // stores it even when the build fails.
        delete state;
        state = nullptr;
        return nullptr;
    }
    // The page takes, as required properties, those of these values it declares.
    QVariantMap offered{
        {QStringLiteral("pageId"), double(hostPage_)},
        {QStringLiteral("routeName"), route.name},
        {QStringLiteral("routeArguments"), route.arguments},
        {QStringLiteral("navigator"), QVariant::fromValue(static_cast<QObject*>(navigator_.data()))},
    };
    if (state)
        offered.insert(QStringLiteral("screenState"), QVariant::fromValue(static_cast<QObject*>(state)));
    if (definition->pageArguments)
        offered.insert(QStringLiteral("args"), definition->pageArguments(route.arguments));
    QVariantMap initial;
    for (auto it = offered.cbegin(); it != offered.cend(); ++it) {
        if (object->metaObject()->indexOfProperty(it.key().toUtf8().constData()) >= 0)
            initial.insert(it.key(), it.value());
    }
    component->setInitialProperties(object, initial);
    component->completeCreate();
    auto* item = qobject_cast<QQuickItem*>(object);
    if (component->isError() || !item) {
        console::line(QStringLiteral("[RoutePane] cannot show ") + route.name + QStringLiteral(": ") +
                      component->errorString().trimmed());
        delete object;
        delete state;
        state = nullptr;
        // The component keeps its errors, so it leaves the cache and the next build starts with a
        // new one.
        components_.remove(definition->component);
        component->deleteLater();
        return nullptr;
    }
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(this);
    item->setParentItem(this);
    item->setSize(size());
    if (state)
        state->setParent(item);
    return item;
}
