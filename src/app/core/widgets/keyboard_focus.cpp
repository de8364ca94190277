/*
 * Makes a window usable from the keyboard. KeyboardFocusLayer filters the window's events: a key
 * press turns keyboard mode on, a mouse or touch press turns it off, and while it is on the layer
 * tracks the place and corner radius of the focused Tab stop. It also gives the focus back to the
 * item that had it before a popup took it, and lets Enter and the menu keys work on buttons.
 * KeyActivation is attached to single items, filters their own key presses and turns them into
 * signals or into moves within a named group.
 */
#include "core/widgets/keyboard_focus.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QQuickWindow>

#include <QtQml/qqml.h>

#include <algorithm>
#include <limits>
#include <memory>

namespace {
// The popups' overlay stands at 1000001 in the window's content item.
constexpr qreal aboveOverlay = 2000000;

// Room kept between a Tab stop scrolled into sight and the view's edge.
constexpr qreal scrollMargin = 8;

// Such a key alone does not turn keyboard mode on, so holding Shift or Ctrl for a mouse click
// changes nothing.
bool isModifierOnly(int key)
{
    return key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Alt || key == Qt::Key_Meta
           || key == Qt::Key_AltGr || key == Qt::Key_CapsLock || key == Qt::Key_unknown;
}

bool isButton(const QQuickItem* item)
{
    // Matched by class name, which covers derived types too, because the C++ class is not part of
    // Qt's public API.
    return item && item->inherits("QQuickAbstractButton");
}

bool isTextEditor(const QQuickItem* item)
{
    return item && (item->inherits("QQuickTextInput") || item->inherits("QQuickTextEdit"));
}

// The item's own area (a text item's bounding rectangle is its text's).
QRectF ownArea(const QQuickItem* item)
{
    return QRectF(0, 0, item->width(), item->height());
}

// Scrolls the nearest view around `item` that can scroll vertically so that
// the item is inside it.
void scrollIntoSight(QQuickItem* item)
{
    for (QQuickItem* view = item->parentItem(); view; view = view->parentItem()) {
        if (!view->inherits("QQuickFlickable"))
            continue;
        const qreal height = view->height();
        const qreal contentHeight = view->property("contentHeight").toReal();
        if (contentHeight <= height)
            continue;
        const QRectF place = item->mapRectToItem(view, ownArea(item));
        const qreal contentY = view->property("contentY").toReal();
        qreal wanted = contentY;
        // An item too tall for the view, margins included, is aligned by its top. Otherwise the
        // view moves just far enough: with height 400, contentY 100 and an item from 450 to 490,
        // contentY becomes 100 + 490 - 400 + 8 = 198 and the item ends at 392, 8 above the edge.
        if (place.height() + 2 * scrollMargin > height || place.top() < scrollMargin)
            wanted = contentY + place.top() - scrollMargin;
        else if (place.bottom() > height - scrollMargin)
            wanted = contentY + place.bottom() - height + scrollMargin;
        const qreal originY = view->property("originY").toReal();
        // The upper bound lies above the lower one, as std::clamp needs, because views with
        // contentHeight <= height were skipped.
        wanted = std::clamp(wanted, originY, originY + contentHeight - height);
        if (wanted != contentY)
            view->setProperty("contentY", wanted);
        return;
    }
}

// The item of the popup an item stands in, if any.
QQuickItem* popupOf(QQuickItem* item)
{
    for (QQuickItem* at = item; at; at = at->parentItem()) {
        if (at->inherits("QQuickPopupItem"))
            return at;
    }
    return nullptr;
}

void sendKey(QQuickItem* item, QEvent::Type type, int key, const QString& text)
{
    // sendEvent delivers before it returns, so the event can live on the stack. It goes straight
    // to the item and does not pass the window's event filter.
    QKeyEvent event(type, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(item, &event);
}
} // namespace

KeyboardFocusLayer::KeyboardFocusLayer(QQuickItem* parent) : QQuickItem(parent) {}

KeyboardFocusLayer::~KeyboardFocusLayer()
{
    if (window_)
        window_->removeEventFilter(this);
}

bool KeyboardFocusLayer::isTabStop(const QQuickItem* item)
{
    // Text editors count even without activeFocusOnTab, since they take typing once focused.
    return item && item->isVisible() && item->isEnabled() && (item->activeFocusOnTab() || isTextEditor(item));
}

qreal KeyboardFocusLayer::radiusOf(const QQuickItem* item)
{
    if (!item)
        return 0;
    // The item's own radius wins, then that of its background, as Controls keep their shape there;
    // without either the corners are square.
    const QVariant own = item->property("radius");
    if (own.isValid())
        return own.toReal();
    if (const auto* background = item->property("background").value<QQuickItem*>()) {
        const QVariant inner = background->property("radius");
        if (inner.isValid())
            return inner.toReal();
    }
    return 0;
}

void KeyboardFocusLayer::itemChange(ItemChange change, const ItemChangeData& value)
{
    QQuickItem::itemChange(change, value);
    if (change == ItemSceneChange)
        attachWindow(value.window);
}

void KeyboardFocusLayer::attachWindow(QQuickWindow* window)
{
    if (window_ == window)
        return;
    if (window_) {
        window_->removeEventFilter(this);
        disconnect(window_, nullptr, this, nullptr);
    }
    window_ = window;
    if (window_) {
        // Above the pages and the popups' overlay, wherever it was placed.
        if (parentItem() != window_->contentItem()) {
            // Queued because this runs from itemChange, while the item is still being moved to its
            // scene; another parent change right here would nest in the first. The window may be
            // gone by then, hence the second check.
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (window_) {
                        setParentItem(window_->contentItem());
                        setZ(aboveOverlay);
                    }
                },
                Qt::QueuedConnection);
        }
        // The filter sees keys and presses before the window hands them to its items.
        window_->installEventFilter(this);
        connect(window_, &QQuickWindow::activeFocusItemChanged, this, &KeyboardFocusLayer::retarget);
        // Emitted for each frame, so the rectangle keeps up with scrolling and animations that
        // send no signal of their own to this layer.
        connect(window_, &QQuickWindow::afterAnimating, this, &KeyboardFocusLayer::follow);
    }
    retarget();
}

void KeyboardFocusLayer::retarget()
{
    QQuickItem* next = window_ ? window_->activeFocusItem() : nullptr;
    if (next != target_) {
        // Must come before target_ is overwritten, since it needs both the old and the new focus
        // item.
        notePopups(target_, next);
        target_ = next;
        emit targetChanged();
        // Only in keyboard mode: a view should not jump under the pointer when a click moves the
        // focus.
        if (keyboardMode_ && isTabStop(next))
            scrollIntoSight(next);
    }
    follow();
}

void KeyboardFocusLayer::notePopups(QQuickItem* previous, QQuickItem* next)
{
    QQuickItem* into = popupOf(next);
    // An entry is added when the focus enters another popup from outside it. Moves within one
    // popup, or out of something nested in it, add nothing.
    if (into && into != popupOf(previous) && !(previous && into->isAncestorOf(previous)))
        openers_.append(Opened{into, previous});
    Opened closed;
    // Drops the entries whose popup no longer contains the focus, innermost first, and keeps the
    // last one dropped. If a button opened a dialog and an item in the dialog opened a menu,
    // losing both at once leads back to the button; losing just the menu stops at the dialog's
    // entry.
    while (!openers_.isEmpty()) {
        const Opened& top = openers_.constLast();
        if (top.popup && next && top.popup->isAncestorOf(next))
            break;
        // Copied before removeLast(), which ends the life of what `top` refers to.
        closed = top;
        openers_.removeLast();
    }
    if (!closed.opener || isTabStop(next))
        return;
    // The popup settles the focus once its exit ends: give it back after.
    QPointer<QQuickItem> opener = closed.opener;
    QPointer<QQuickItem> popup = closed.popup;
    if (!popup || !popup->isVisible()) {
        QMetaObject::invokeMethod(this, [this, opener] { returnFocus(opener); }, Qt::QueuedConnection);
        return;
    }
    // The handle is known only after connect() returns, so the lambda shares it through a pointer.
    // It ends its own connection at the first hide, or a later closing would return the focus to
    // this old opener again.
    auto connection = std::make_shared<QMetaObject::Connection>();
    *connection = connect(popup, &QQuickItem::visibleChanged, this, [this, popup, opener, connection] {
        if (popup && popup->isVisible())
            return;
        disconnect(*connection);
        QMetaObject::invokeMethod(this, [this, opener] { returnFocus(opener); }, Qt::QueuedConnection);
    });
}

void KeyboardFocusLayer::returnFocus(QPointer<QQuickItem> opener)
{
    QQuickItem* focused = window_ ? window_->activeFocusItem() : nullptr;
    // Checked anew because time has passed: the opener may be deleted, hidden or disabled, and a
    // focus that has meanwhile settled on a Tab stop or in a popup is left there.
    if (opener && isTabStop(opener) && !isTabStop(focused) && !popupOf(focused))
        opener->forceActiveFocus(Qt::PopupFocusReason);
}

void KeyboardFocusLayer::follow()
{
    updateShown();
    // Past this line target_ is not null, because shown_ requires isTabStop(target_), which is
    // false for null.
    if (!shown_)
        return;
    const QRectF place = target_->mapRectToItem(this, ownArea(target_));
    const qreal radius = radiusOf(target_);
    // Runs for each frame, so the signal is sent only when the place or radius really differs.
    if (place != targetRect_ || radius != targetRadius_) {
        targetRect_ = place;
        targetRadius_ = radius;
        emit targetRectChanged();
    }
}

void KeyboardFocusLayer::setKeyboardMode(bool on)
{
    if (keyboardMode_ == on)
        return;
    keyboardMode_ = on;
    // The focus may have been set by a click, without scrolling; the first key press makes up for
    // that.
    if (on && target_ && isTabStop(target_))
        scrollIntoSight(target_);
    follow();
    emit shownChanged();
}

void KeyboardFocusLayer::updateShown()
{
    const bool shown = keyboardMode_ && isTabStop(target_);
    if (shown != shown_) {
        shown_ = shown;
        emit shownChanged();
    }
}

bool KeyboardFocusLayer::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return QQuickItem::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // The mode changes before the key is delivered, so a focus move caused by this very key,
        // such as Tab, already scrolls its target into sight.
        if (!isModifierOnly(key->key()))
            setKeyboardMode(true);
        return pressFocusedButton(key);
    }
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin:
        setKeyboardMode(false);
        // The press is only noted; returning false lets the window deliver it as usual.
        break;
    default:
        break;
    }
    return false;
}

bool KeyboardFocusLayer::pressFocusedButton(QKeyEvent* event)
{
    QQuickItem* item = window_ ? window_->activeFocusItem() : nullptr;
    // delivering_ keeps a nested call, made while the button handles the key, from starting over.
    // Auto-repeat is left out so that a held Enter gives one click.
    if (delivering_ || !isButton(item) || !item->isEnabled() || event->isAutoRepeat())
        return false;
    // Enter on the number pad carries KeypadModifier, so that one is masked out; any other
    // modifier leaves the key alone.
    const bool enter = (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
                       && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    const bool menu = KeyActivation::isMenuKey(*event);
    if (!enter && !menu)
        return false;
    // The button's own handling comes first (its Keys handlers).
    delivering_ = true;
    // The flag is set first so that it can serve as the answer: an item that does not want the key
    // ignores it and clears the flag. A KeyActivation filter that takes the key leaves the flag
    // set.
    event->accept();
    QCoreApplication::sendEvent(item, event);
    delivering_ = false;
    if (event->isAccepted())
        return true;
    // A handler of the simulated press may delete the button, so the pointer is checked before the
    // release. Buttons click on a Space press and release, which is how Enter becomes a click.
    QPointer<QQuickItem> button = item;
    if (enter) {
        sendKey(button, QEvent::KeyPress, Qt::Key_Space, QStringLiteral(" "));
        if (button)
            sendKey(button, QEvent::KeyRelease, Qt::Key_Space, QStringLiteral(" "));
    } else {
        QMetaObject::invokeMethod(button, "pressAndHold");
    }
    // With the return value true the filter swallows the key, and the window does not deliver it
    // to the button a second time.
    event->accept();
    return true;
}

// Attached to something other than an item, item_ is null and the object does nothing.
KeyActivation::KeyActivation(QObject* parent) : QObject(parent), item_(qobject_cast<QQuickItem*>(parent))
{
    if (item_) {
        item_->setActiveFocusOnTab(true);
        item_->installEventFilter(this);
    }
}

KeyActivation* KeyActivation::qmlAttachedProperties(QObject* object)
{
    return new KeyActivation(object);
}

void KeyActivation::setEnabled(bool enabled)
{
    if (enabled_ == enabled)
        return;
    enabled_ = enabled;
    // A disabled item also leaves the Tab chain.
    if (item_)
        item_->setActiveFocusOnTab(enabled);
    emit enabledChanged();
}

void KeyActivation::setGroup(const QString& group)
{
    if (group_ == group)
        return;
    group_ = group;
    emit groupChanged();
}

bool KeyActivation::hasAction() const
{
    // Without a handler for activated the key is not consumed and stays available to others.
    return isSignalConnected(QMetaMethod::fromSignal(&KeyActivation::activated));
}

QList<QQuickItem*> KeyActivation::groupMembers() const
{
    QList<QQuickItem*> members;
    if (group_.isEmpty() || !item_)
        return members;
    // The Tab chain, once round, keeps the members in reading order.
    QQuickItem* at = item_;
    // The bound ends the walk if the chain never comes back to item_.
    for (int guard = 0; guard < 10000; ++guard) {
        // The false argument looks up an existing attachment without creating one on each item
        // passed.
        auto* attached = qobject_cast<KeyActivation*>(qmlAttachedPropertiesObject<KeyActivation>(at, false));
        if (attached && attached->enabled_ && attached->group_ == group_ && at->isVisible() && at->isEnabled())
            members.append(at);
        at = at->nextItemInFocusChain(true);
        if (!at || at == item_)
            break;
    }
    // Start the list at the first member in reading order, not at this one.
    std::stable_sort(members.begin(), members.end(), [](QQuickItem* a, QQuickItem* b) {
        const QPointF pa = a->mapToScene(QPointF(0, 0));
        const QPointF pb = b->mapToScene(QPointF(0, 0));
        // Tops within half a pixel count as one row, ordered by x: items at (40, 100.3) and (10,
        // 100) sort with the second first.
        return pa.y() < pb.y() - 0.5 || (qAbs(pa.y() - pb.y()) <= 0.5 && pa.x() < pb.x());
    });
    return members;
}

bool KeyActivation::moveInGroup(const QKeyEvent& event)
{
    const int key = event.key();
    const bool arrow = key == Qt::Key_Up || key == Qt::Key_Down || key == Qt::Key_Left || key == Qt::Key_Right;
    const bool jump = key == Qt::Key_Home || key == Qt::Key_End || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
    if (group_.isEmpty() || (!arrow && !jump) || (event.modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    const QList<QQuickItem*> members = groupMembers();
    // An item alone in its group lets the key pass, so a surrounding view can still use it.
    if (members.size() < 2)
        return false;
    QQuickItem* chosen = nullptr;
    const QRectF here = item_->mapRectToScene(ownArea(item_));
    if (key == Qt::Key_Home) {
        chosen = members.constFirst();
    } else if (key == Qt::Key_End) {
        chosen = members.constLast();
    } else if (key == Qt::Key_PageUp || key == Qt::Key_PageDown) {
        // About one view's height away: the farthest member within it.
        qreal page = item_->window() ? item_->window()->height() * 0.8 : 600;
        for (QQuickItem* view = item_->parentItem(); view; view = view->parentItem()) {
            if (view->inherits("QQuickFlickable")) {
                page = view->height() * 0.8;
                break;
            }
        }
        // The farthest row within a page (the nearest past it when none is
        // within), in the column nearest to this one.
        const qreal down = key == Qt::Key_PageDown ? 1 : -1;
        qreal bestDy = 0;
        qreal bestDx = 0;
        for (QQuickItem* member : members) {
            const QPointF to = member->mapRectToScene(ownArea(member)).center();
            const qreal dy = (to.y() - here.center().y()) * down;
            const qreal dx = qAbs(to.x() - here.center().x());
            // Distances are turned so that positive means the wanted direction; this drops the
            // item itself, its row and the rows behind it.
            if (dy <= 0.5)
                continue;
            const bool within = dy <= page;
            const bool bestWithin = chosen && bestDy <= page;
            bool better = false;
            if (!chosen)
                better = true;
            else if (within != bestWithin)
                better = within;
            else if (qAbs(dy - bestDy) > 0.5)
                better = within ? dy > bestDy : dy < bestDy;
            else
                better = dx < bestDx;
            if (better) {
                chosen = member;
                bestDy = dy;
                bestDx = dx;
            }
        }
    } else {
        // The nearest member whose centre lies in the arrow's direction,
        // distance along the arrow counting less than distance across.
        const QPointF from = here.center();
        qreal best = std::numeric_limits<qreal>::max();
        for (QQuickItem* member : members) {
            if (member == item_)
                continue;
            const QPointF to = member->mapRectToScene(ownArea(member)).center();
            const qreal dx = to.x() - from.x();
            const qreal dy = to.y() - from.y();
            qreal along = 0;
            qreal across = 0;
            switch (key) {
            case Qt::Key_Down: along = dy; across = dx; break;
            case Qt::Key_Up: along = -dy; across = dx; break;
            case Qt::Key_Right: along = dx; across = dy; break;
            default: along = -dx; across = dy; break;
            }
            // Skips members beside or behind the item, so an arrow never moves against its
            // direction.
            if (along <= 0.5)
                continue;
            // A member 100 below and straight in line scores 100; one 40 below but 50 aside scores
            // 140 and loses.
            const qreal score = along + 2 * qAbs(across);
            if (score < best) {
                best = score;
                chosen = member;
            }
        }
    }
    // Home on the first member, or an arrow with nothing ahead, moves nothing and leaves the key
    // unconsumed.
    if (!chosen || chosen == item_)
        return false;
    // The Tab reason makes Controls treat this as keyboard focus, so they show it as they do after
    // Tab.
    chosen->forceActiveFocus(Qt::TabFocusReason);
    return true;
}

bool KeyActivation::isActivationKey(const QKeyEvent& event)
{
    const int key = event.key();
    return (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)
           && (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
}

bool KeyActivation::isMenuKey(const QKeyEvent& event)
{
    return event.key() == Qt::Key_Menu
           || (event.key() == Qt::Key_F10 && (event.modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier);
}

bool KeyActivation::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != item_ || event->type() != QEvent::KeyPress || !enabled_ || !item_->hasActiveFocus())
        return false;
    // Only the item's own key presses, not ones that bubble up from a
    // control inside it.
    if (item_->window() && item_->window()->activeFocusItem() != item_)
        return false;
    auto* key = static_cast<QKeyEvent*>(event);
    // A held key therefore activates once, and a held arrow moves a single step.
    if (key->isAutoRepeat())
        return false;
    if (isActivationKey(*key) && hasAction()) {
        emit activated();
        return true;
    }
    if (isMenuKey(*key) && isSignalConnected(QMetaMethod::fromSignal(&KeyActivation::menuRequested))) {
        emit menuRequested();
        return true;
    }
    // Reached also by activation and menu keys without a handler; moveInGroup turns those down.
    return moveInGroup(*key);
}
