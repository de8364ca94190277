/*
 * Turns the stack signals of a QmlNavigator into page items on screen. A handler updates stack_,
 * which holds one entry per page, bottom first, and hands the item to enter, leave or discard;
 * settle then brings visibility, position and focus in line with the stack. createPage builds an
 * item from the route table together with its screen state, which the item then owns. Transitions
 * are counted in running_, so pages below stay visible until the last one ends. A page that could
 * not be built keeps its entry with a null item.
 */
#include "page_stack_view.h"

#include "qml_navigator.h"
#include "route_table.h"
#include "screen_state.h"
#include "core/utils/console.h"

#include <QEasingCurve>
#include <QParallelAnimationGroup>
#include <QPropertyAnimation>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickWindow>

namespace {
// Share of the view's width a page travels: in a view 1000 wide it enters from x = 80 and leaves
// towards x = 80.
constexpr qreal kSlideFraction = 0.08;
} // namespace

QAbstractAnimation* PageStackView::runningAnimation(const QQuickItem* item) const
{
    // The QPointer reads null once a finished group is deleted, so an old entry counts as no
    // animation; the state check covers the time between end and deletion.
    QAbstractAnimation* animation = animations_.value(item);
    return animation && animation->state() == QAbstractAnimation::Running ? animation : nullptr;
}

// Ends a running transition of the item at once (its end actions still run).
void PageStackView::finishAnimation(const QQuickItem* item)
{
    // Reaching the total duration stops the group, which emits finished before this call returns.
    // The handlers may come back here through discard for the same item; the group is no longer
    // running by then, so the recursion ends.
    if (auto* animation = runningAnimation(item))
        animation->setCurrentTime(animation->totalDuration());
    animations_.remove(item);
}

PageStackView::PageStackView(QQuickItem* parent) : QQuickItem(parent)
{
    setClip(true);
}

void PageStackView::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change != ItemSceneChange)
        return;
    QObject::disconnect(focusWatch_);
    focusWasOurs_ = false;
    if (value.window)
        focusWatch_ = connect(value.window, &QQuickWindow::activeFocusItemChanged, this, &PageStackView::focusMoved);
}

namespace {
bool insidePopup(const QQuickItem* item)
{
    // Popup content hangs under the window's overlay, not under the page, so an ancestor test
    // against the page would miss it. The class is private to Qt Quick Controls, hence the match
    // by name.
    for (; item; item = item->parentItem()) {
        if (item->inherits("QQuickPopupItem"))
            return true;
    }
    return false;
}
} // namespace

// The keyboard can fall back to the window's root with no page holding it: a
// popup that closes hands it there, not to a page opened meanwhile (a dialog
// that opens a page and closes), and so does a focused control of the page
// that disappears (a bar's close button). The top page takes it back then.
// Where the focus was is noted when it arrives, never read from an item that
// may be on its way out.
void PageStackView::focusMoved()
{
    QQuickWindow* shownIn = window();
    if (!shownIn)
        return;
    QQuickItem* focused = shownIn->activeFocusItem();
    // Saved before the update below: what counts is whether the focus was on the top page or in a
    // popup just before it fell to the root.
    const bool wasOurs = focusWasOurs_;
    QQuickItem* top = currentItem();
    focusWasOurs_ = focused && (insidePopup(focused) || (top && (focused == top || top->isAncestorOf(focused))));
    // Queued, so that a focus change still under way can finish; reclaimLostFocus then looks again
    // and leaves the focus alone if something took it.
    if (wasOurs && (!focused || focused == shownIn->contentItem()))
        QMetaObject::invokeMethod(this, &PageStackView::reclaimLostFocus, Qt::QueuedConnection);
}

void PageStackView::reclaimLostFocus()
{
    QQuickWindow* shownIn = window();
    QQuickItem* top = currentItem();
    if (!shownIn || !top || !isVisible())
        return;
    QQuickItem* focused = shownIn->activeFocusItem();
    if (!focused || focused == shownIn->contentItem())
        top->forceActiveFocus();
}

PageStackView::~PageStackView()
{
    for (auto* component : std::as_const(components_))
        delete component;
}

void PageStackView::setNavigator(QmlNavigator* navigator)
{
    if (navigator_ == navigator)
        return;
    if (navigator_)
        disconnect(navigator_, nullptr, this, nullptr);
    for (auto& shown : stack_)
        discard(shown.item);
    stack_.clear();
    // Set before the loop below, because createPage reads the route table and the environment from
    // it.
    navigator_ = navigator;
    if (navigator_) {
        connect(navigator_, &StackNavigator::pushed, this, &PageStackView::onPushed);
        connect(navigator_, &StackNavigator::replaced, this, &PageStackView::onReplaced);
        connect(navigator_, &StackNavigator::replacedAll, this, &PageStackView::onReplacedAll);
        connect(navigator_, &StackNavigator::popped, this, &PageStackView::onPopped);
        connect(navigator_, &StackNavigator::removed, this, &PageStackView::onRemoved);
        // Pages opened before the view existed show now, without transitions.
        for (const auto& page : navigator_->pages())
            stack_.push_back({page.id, createPage(page.id, page.route)});
        settle();
    }
    emit navigatorChanged();
    emit currentItemChanged();
}

QQuickItem* PageStackView::currentItem() const
{
    return stack_.empty() ? nullptr : stack_.back().item.data();
}

QQuickItem* PageStackView::itemFor(PageId page) const
{
    for (const auto& shown : stack_) {
        if (shown.id == page)
            return shown.item;
    }
    return nullptr;
}

QList<QQuickItem*> PageStackView::stackItems() const
{
    QList<QQuickItem*> items;
    for (const auto& shown : stack_)
        items << shown.item.data();
    return items;
}

void PageStackView::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    for (auto& shown : stack_) {
        if (shown.item)
            shown.item->setSize(newGeometry.size());
    }
}

QQmlComponent* PageStackView::componentFor(const QUrl& url)
{
    if (auto* cached = components_.value(url))
        return cached;
    auto* component = new QQmlComponent(qmlEngine(this), url, QQmlComponent::PreferSynchronous);
    components_.insert(url, component);
    return component;
}

QQuickItem* PageStackView::createPage(PageId page, const Route& route)
{
    QQmlEngine* engine = qmlEngine(this);
    if (!engine || !navigator_) {
        console::line(QStringLiteral("[Navigator] no engine to show ") + route.name);
        return nullptr;
    }
    const RouteTable* routes = navigator_->routes();
    const RouteDefinition* definition = routes ? routes->find(route.name) : nullptr;
    if (!definition)
        console::line(QStringLiteral("[Navigator] unknown route ") + route.name);
    // An unknown route still shows a page, the placeholder, but without a screen state or decoded
    // arguments.
    const QUrl url = definition ? definition->component : route_table::moduleComponent(QStringLiteral("PlaceholderPage"));

    ScreenState* state = nullptr;
    if (definition && definition->createState && navigator_->container() && navigator_->notices()) {
        const PageContext context{*navigator_->container(), *navigator_, *navigator_->notices(), route, page};
        state = definition->createState(context);
        if (state)
            state->setPageId(page);
    }

    QQmlComponent* component = componentFor(url);
    if (!component->isReady()) {
        console::line(QStringLiteral("[Navigator] cannot load ") + url.toString() + QStringLiteral(": ") +
                      component->errorString());
        delete state;
        return nullptr;
    }
    // Created in two steps, so that the values below are in place before completeCreate runs the
    // page's completion handlers.
    QObject* object = component->beginCreate(qmlContext(this) ? qmlContext(this) : engine->rootContext());
    if (!object) {
        console::line(QStringLiteral("[Navigator] cannot show ") + route.name + QStringLiteral(": ") +
                      component->errorString());
        delete state;
        return nullptr;
    }
    // The page takes, as required properties, those of these values it
    // declares; a required one it does not get fails the page.
    QVariantMap offered{
        {QStringLiteral("pageId"), double(page)},
        {QStringLiteral("routeName"), route.name},
        {QStringLiteral("routeArguments"), route.arguments},
        {QStringLiteral("navigator"), QVariant::fromValue(static_cast<QObject*>(navigator_.data()))},
    };
    if (state)
        offered.insert(QStringLiteral("screenState"), QVariant::fromValue(static_cast<QObject*>(state)));
    if (definition && definition->pageArguments)
        offered.insert(QStringLiteral("args"), definition->pageArguments(route.arguments));
    QVariantMap initial;
    // Only declared names are passed, since setInitialProperties reports an error for a property
    // the object lacks.
    for (auto it = offered.begin(); it != offered.end(); ++it) {
        if (object->metaObject()->indexOfProperty(it.key().toUtf8().constData()) >= 0)
            initial.insert(it.key(), it.value());
    }
    component->setInitialProperties(object, initial);
    component->completeCreate();
    // A page may declare screenState with another type than the one the route makes; the
    // assignment then leaves a different value, so reading it back reveals the mismatch.
    QString failure;
    if (component->isError())
        failure = component->errorString().trimmed();
    else if (initial.contains(QStringLiteral("screenState")) &&
             object->property("screenState").value<QObject*>() != state)
        failure = QStringLiteral("its screenState is not a ") + QString::fromLatin1(state->metaObject()->className());
    if (!failure.isEmpty()) {
        console::line(QStringLiteral("[Navigator] cannot show ") + route.name + QStringLiteral(": ") + failure);
        // The page goes before the state that its bindings may use. The state is handed to the
        // page only at the end, so each failing path deletes it itself.
        delete object;
        delete state;
        // Its errors stay with the component: the next page starts afresh.
        components_.remove(url);
        delete component;
        return nullptr;
    }

    auto* item = qobject_cast<QQuickItem*>(object);
    if (!item) {
        console::line(QStringLiteral("[Navigator] not a page: ") + url.toString());
        delete object;
        delete state;
        return nullptr;
    }
    // The view decides when a page dies, so the QML garbage collector must not. The parent item
    // puts the page in the scene; the state becomes the page's child and is deleted with it.
    QQmlEngine::setObjectOwnership(item, QQmlEngine::CppOwnership);
    item->setParent(this);
    item->setParentItem(this);
    item->setSize(size());
    if (state)
        state->setParent(item);
    return item;
}

void PageStackView::track(QAbstractAnimation* animation)
{
    if (running_++ == 0)
        emit busyChanged();
    // Runs after the discards that enter and leave connected earlier, since direct connections
    // fire in connection order. With two transitions running, the first to end takes running_ from
    // 2 to 1: no signal, and settle keeps the lower pages visible until the second ends.
    connect(animation, &QAbstractAnimation::finished, this, [this, animation] {
        animation->deleteLater();
        if (--running_ == 0)
            emit busyChanged();
        settle();
    });
}

void PageStackView::enter(QQuickItem* item, Transition transition, std::vector<QPointer<QQuickItem>> leaving)
{
    emit currentItemChanged();
    if (!item || transition == Transition::None || width() <= 0) {
        for (auto& old : leaving)
            discard(old);
        settle();
        return;
    }
    item->setVisible(true);
    item->setX(width() * kSlideFraction);
    item->setOpacity(0.0);
    // No start values are set, so the animations begin from the x and opacity given above.
    auto* group = new QParallelAnimationGroup(this);
    auto* slide = new QPropertyAnimation(item, "x", group);
    slide->setEndValue(0.0);
    slide->setDuration(transitionMs);
    slide->setEasingCurve(QEasingCurve::OutCubic);
    auto* fade = new QPropertyAnimation(item, "opacity", group);
    fade->setEndValue(1.0);
    fade->setDuration(transitionMs);
    animations_.insert(item, group);
    connect(group, &QAbstractAnimation::finished, this, [this, leaving] {
        for (auto& old : leaving)
            discard(old);
    });
    track(group);
    group->start();
}

void PageStackView::leave(QQuickItem* item)
{
    emit currentItemChanged();
    // The popped page has left stack_ already, so this shows the page below before the old one
    // slides away.
    settle();
    if (!item)
        return;
    // An entrance still running jumps to its end first, which also drops the pages it was
    // replacing; the exit then starts from x 0 and opacity 1.
    finishAnimation(item);
    if (width() <= 0) {
        discard(item);
        return;
    }
    item->setVisible(true);
    auto* group = new QParallelAnimationGroup(this);
    auto* slide = new QPropertyAnimation(item, "x", group);
    slide->setEndValue(width() * kSlideFraction);
    slide->setDuration(transitionMs);
    slide->setEasingCurve(QEasingCurve::InCubic);
    auto* fade = new QPropertyAnimation(item, "opacity", group);
    fade->setEndValue(0.0);
    fade->setDuration(transitionMs);
    QPointer<QQuickItem> guarded(item);
    animations_.insert(item, group);
    connect(group, &QAbstractAnimation::finished, this, [this, guarded] { discard(guarded); });
    track(group);
    group->start();
}

void PageStackView::discard(QQuickItem* item)
{
    if (!item)
        return;
    finishAnimation(item);
    item->setVisible(false);
    item->setParentItem(nullptr);
    // Deferred, because the call may come from a handler inside this very page, such as the button
    // that closed it.
    item->deleteLater();
}

// Only the top page shows, apart from pages in a running transition.
void PageStackView::settle()
{
    for (std::size_t i = 0; i < stack_.size(); ++i) {
        QQuickItem* item = stack_[i].item;
        if (!item)
            continue;
        const bool top = i + 1 == stack_.size();
        const bool animating = runningAnimation(item) != nullptr;
        if (top) {
            item->setVisible(true);
            if (!animating) {
                item->setX(0);
                item->setOpacity(1.0);
            }
            item->setFocus(true);
        } else if (!animating && running_ == 0) {
            // Lower pages can show through the top one while it fades, so they hide only once no
            // transition is left.
            item->setVisible(false);
        }
    }
}

PageStackView::Shown PageStackView::take(PageId page)
{
    for (auto it = stack_.begin(); it != stack_.end(); ++it) {
        if (it->id == page) {
            Shown shown = *it;
            stack_.erase(it);
            return shown;
        }
    }
    // An unknown page gives a null item, which leave and discard accept.
    return {};
}

void PageStackView::onPushed(PageId page, const Route& route, Transition transition)
{
    QQuickItem* item = createPage(page, route);
    // Recorded even when null, so the stack keeps the page's place and a later pop finds it.
    stack_.push_back({page, item});
    enter(item, transition, {});
}

void PageStackView::onReplaced(PageId oldPage, PageId newPage, const Route& route, Transition transition)
{
    // Once out of stack_, the old page is left alone by settle and stays visible under the new one
    // until the entrance ends. Replacing 2 by 3 turns [1, 2] into [1, 3], with 2 passed as
    // leaving.
    Shown old = take(oldPage);
    QQuickItem* item = createPage(newPage, route);
    stack_.push_back({newPage, item});
    enter(item, transition, {old.item});
}

void PageStackView::onReplacedAll(PageId newPage, const Route& route)
{
    std::vector<QPointer<QQuickItem>> leaving;
    for (auto& shown : stack_)
        leaving.push_back(shown.item);
    stack_.clear();
    QQuickItem* item = createPage(newPage, route);
    stack_.push_back({newPage, item});
    enter(item, Transition::Standard, std::move(leaving));
}

void PageStackView::onPopped(PageId page)
{
    Shown old = take(page);
    leave(old.item);
}

void PageStackView::onRemoved(PageId page)
{
    Shown old = take(page);
    discard(old.item);
    // Sent even when a lower page was removed and the current item is the same.
    emit currentItemChanged();
    settle();
}
