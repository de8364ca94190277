/*
 * Moves a ListView to an item index, at once or animated, and reports the shown items as fractions
 * of the viewport. attach() takes the view and jumps to the initial index; jumpTo() and scrollTo()
 * stop a running animation first and place the item through positionAt(), so both end at the same
 * spot. Changes of the view's content position, height or count lead to measure(), which hands its
 * findings to setPositions(). The view is reached through property and method names, so it must
 * offer those of a ListView.
 */
#include "positioned_list.h"

#include <QEasingCurve>
#include <QQuickItem>
#include <QQuickWindow>
#include <QVariantAnimation>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// ListView.PositionMode
enum PositionMode { Beginning = 0 };

} // namespace

double ItemPosition::visibleFraction() const
{
    const double size = itemTrailingEdge - itemLeadingEdge;
    if (size <= 0)
        return 0;
    // Edges of -0.25 and 0.75 give a size of 1 and a shown part of 0.75.
    const double shown = std::clamp(itemTrailingEdge, 0.0, 1.0) - std::clamp(itemLeadingEdge, 0.0, 1.0);
    return shown / size;
}

PositionedListController::PositionedListController(QObject* parent) : QObject(parent) {}

PositionedListController::~PositionedListController()
{
    // Ends without a word: the owner is going.
    if (animation_) {
        // stop() reports the new state at once, and that handler would emit scrollEnded during
        // destruction.
        disconnect(animation_, nullptr, this, nullptr);
        animation_->stop();
    }
}

void PositionedListController::setView(QQuickItem* view)
{
    if (view_ == view)
        return;
    for (const auto& connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
    if (animation_)
        animation_->stop();
    view_ = view;
    if (view_) {
        const auto remeasure = [this] { measure(); };
        // The string form is needed because QQuickItem does not declare contentYChanged or
        // countChanged; measure() must stay a slot for it.
        connections_ << connect(view_, SIGNAL(contentYChanged()), this, SLOT(measure()));
        connections_ << connect(view_, &QQuickItem::heightChanged, this, remeasure);
        connections_ << connect(view_, SIGNAL(countChanged()), this, SLOT(measure()));
        connections_ << connect(view_, &QObject::destroyed, this, [this] { setView(nullptr); });
    } else {
        setPositions({});
    }
    emit viewChanged();
}

void PositionedListController::attach(QQuickItem* view, bool reversed)
{
    // The direction comes first, since placing and measuring both depend on it.
    setReversed(reversed);
    setView(view);
    jumpTo(initialIndex_, initialAlignment_);
    // A list made before its window shows is laid out anew for the first
    // frame, from its start: until anything else moves it, the initial index
    // is placed again after that frame.
    const int jumps = jumps_;
    // Both counts are taken after the jump above, so a later jump or scroll makes them differ and
    // cancels the second placement.
    const int scrolls = scrolls_;
    auto placeAfterFrame = [this, jumps, scrolls](QQuickWindow* window) {
        if (!window)
            return;
        // The handler needs its own connection to end it, and that exists only once connect() has
        // returned; hence the shared holder.
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = connect(
            window, &QQuickWindow::frameSwapped, this,
            [this, once, jumps, scrolls] {
                disconnect(*once);
                if (view_ && jumps_ == jumps && scrolls_ == scrolls) {
                    positionAt(initialIndex_, initialAlignment_);
                    measure();
                }
            },
            Qt::QueuedConnection);
        // Kept with the view's other connections, so that a change of view drops it too.
        connections_ << *once;
    };
    if (view->window())
        placeAfterFrame(view->window());
    else
        connections_ << connect(view, &QQuickItem::windowChanged, this, placeAfterFrame, Qt::SingleShotConnection);
}

void PositionedListController::detach(QQuickItem* view)
{
    // A view that leaves after another was attached must not take the new one away.
    if (view_ == view)
        setView(nullptr);
}

void PositionedListController::setReversed(bool reversed)
{
    if (reversed_ == reversed)
        return;
    reversed_ = reversed;
    emit reversedChanged();
    measure();
}

void PositionedListController::setInitialPosition(int index, double alignment)
{
    // Only stored here; attach() and its placement after the frame read the values.
    initialIndex_ = index;
    initialAlignment_ = alignment;
    emit initialChanged();
}

void PositionedListController::setPositions(QList<ItemPosition> positions)
{
    // Child items come in no promised index order; sorting keeps the same set of items from
    // looking like a change.
    std::sort(positions.begin(), positions.end(),
              [](const ItemPosition& a, const ItemPosition& b) { return a.index < b.index; });
    if (positions == positions_)
        return;
    positions_ = std::move(positions);
    emit positionsChanged();
}

double PositionedListController::contentY() const
{
    return view_ ? view_->property("contentY").toDouble() : 0;
}

void PositionedListController::positionAt(int index, double alignment)
{
    // The item's leading edge first meets the list's leading edge; a non-zero
    // alignment then moves it that share of the viewport inwards, as far as
    // the content reaches.
    QMetaObject::invokeMethod(view_, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, int(Beginning)));
    if (alignment <= 0)
        return;
    // With a viewport of 600 and an alignment of 0.5 the offset is 300: contentY falls by 300, or
    // rises by 300 in a reversed list.
    const double offset = alignment * view_->height();
    const double lowest = view_->property("originY").toDouble() - view_->property("topMargin").toDouble();
    const double highest = view_->property("originY").toDouble() + view_->property("contentHeight").toDouble()
        - view_->height() + view_->property("bottomMargin").toDouble();
    const double wanted = contentY() + (reversed_ ? offset : -offset);
    // Content of 200 in a view of 600, without margins and with origin 0, gives a highest of -400;
    // raising it to lowest keeps the clamp's bounds in order.
    view_->setProperty("contentY", std::clamp(wanted, lowest, std::max(lowest, highest)));
}

void PositionedListController::jumpTo(int index, double alignment)
{
    if (!view_)
        return;
    // Stopped before the placement, or its next step would move the view away again.
    if (animation_)
        animation_->stop();
    ++jumps_;
    lastIndex_ = index;
    positionAt(index, alignment);
    measure();
}

void PositionedListController::scrollTo(int index, int durationMs, bool cubic, double alignment)
{
    scrollTo(index, durationMs, cubic ? QEasingCurve::OutCubic : QEasingCurve::OutQuad, alignment);
}

void PositionedListController::scrollTo(int index, int durationMs, QEasingCurve::Type curve, double alignment)
{
    if (!view_)
        return;
    if (animation_)
        animation_->stop();
    ++scrolls_;
    lastIndex_ = index;
    // Read after the stop, so a scroll that replaces another goes on from where that one left the
    // view.
    const double start = contentY();
    const double estimate = placeOf(index, alignment);
    // qFuzzyCompare is relative and useless near 0, so both sides are shifted by 1.
    if (qFuzzyCompare(start + 1, estimate + 1)) {
        measure();
        emit scrollEnded();
        return;
    }
    // The list places an item it has not laid out yet by an estimate of the
    // sizes of the items before it; once the item is laid out on the way,
    // its real place becomes the end, and the end is its place exactly.
    auto end = std::make_shared<double>(estimate);
    auto* animation = new QVariantAnimation(this);
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setDuration(durationMs);
    animation->setEasingCurve(curve);
    connect(animation, &QVariantAnimation::valueChanged, this,
            [this, index, alignment, start, end](const QVariant& value) {
                if (!view_)
                    return;
                // From 0 with an estimate of 1000, half way is 500; if the real place proves to be
                // 1200, the same moment gives 600.
                if (isLaidOut(index))
                    *end = placeOf(index, alignment);
                view_->setProperty("contentY", start + (*end - start) * value.toDouble());
            });
    // stateChanged also reports an early stop, which finished does not, so scrollEnded follows in
    // both cases.
    connect(animation, &QAbstractAnimation::stateChanged, this,
            [this, animation, index, alignment](QAbstractAnimation::State state) {
                if (state != QAbstractAnimation::Stopped)
                    return;
                // Run to its end, not stopped by a jump, another scroll or
                // the view going.
                if (view_ && animation->currentTime() == animation->duration()) {
                    positionAt(index, alignment);
                    measure();
                }
                emit scrollEnded();
            });
    // The animation deletes itself after stopping and the QPointer then turns null, so later
    // checks of animation_ hold.
    animation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool PositionedListController::isLaidOut(int index) const
{
    QQuickItem* item = nullptr;
    // The view returns null for an index whose delegate it has not created.
    QMetaObject::invokeMethod(view_, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    return item != nullptr;
}

double PositionedListController::placeOf(int index, double alignment)
{
    // Shows the index and goes back; nothing is measured meanwhile.
    const double before = contentY();
    // Moving contentY calls measure() straight away; the flag keeps the trial position from being
    // reported.
    probing_ = true;
    positionAt(index, alignment);
    const double place = contentY();
    view_->setProperty("contentY", before);
    probing_ = false;
    return place;
}

void PositionedListController::measure()
{
    if (!view_ || probing_)
        return;
    auto* content = view_->property("contentItem").value<QQuickItem*>();
    const double height = view_->height();
    // Edges are divided by the height, so a view without one reports no items.
    if (!content || height <= 0) {
        setPositions({});
        return;
    }
    QList<ItemPosition> found;
    for (QQuickItem* child : content->childItems()) {
        if (!child->isVisible() || child->height() <= 0)
            continue;
        int index = -1;
        // Asks for the index at a point inside the child, halfway down; a child that lies over no
        // item, such as a header, gets -1 and is skipped.
        QMetaObject::invokeMethod(view_, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, child->x() + 1),
                                  Q_ARG(qreal, child->y() + child->height() / 2));
        if (index < 0)
            continue;
        const double top = child->mapToItem(view_, QPointF(0, 0)).y();
        const double bottom = top + child->height();
        ItemPosition position;
        position.index = index;
        // In a view 600 high, an item from 150 to 300 has edges 0.25 and 0.5, or 0.5 and 0.75 when
        // reversed, as these count from the bottom.
        if (reversed_) {
            position.itemLeadingEdge = (height - bottom) / height;
            position.itemTrailingEdge = (height - top) / height;
        } else {
            position.itemLeadingEdge = top / height;
            position.itemTrailingEdge = bottom / height;
        }
        // The view may keep delegates laid out beyond its edges; those are left out.
        if (position.isVisible())
            found << position;
    }
    setPositions(std::move(found));
}
