#include "positioned_list.h"

#include <QEasingCurve>
#include <QQuickItem>
#include <QVariantAnimation>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace {

// ListView.PositionMode
enum PositionMode { Beginning = 0, Center = 1, End = 2 };

int modeFor(double alignment)
{
    if (alignment <= 0.25)
        return Beginning;
    if (alignment >= 0.75)
        return End;
    return Center;
}

} // namespace

double ItemPosition::visibleFraction() const
{
    const double size = itemTrailingEdge - itemLeadingEdge;
    if (size <= 0)
        return 0;
    const double shown = std::clamp(itemTrailingEdge, 0.0, 1.0) - std::clamp(itemLeadingEdge, 0.0, 1.0);
    return shown / size;
}

PositionedListController::PositionedListController(QObject* parent) : QObject(parent) {}

PositionedListController::~PositionedListController()
{
    // Ends without a word: the owner is going.
    if (animation_) {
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
    setReversed(reversed);
    setView(view);
    jumpTo(initialIndex_, initialAlignment_);
}

void PositionedListController::detach(QQuickItem* view)
{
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
    initialIndex_ = index;
    initialAlignment_ = alignment;
    emit initialChanged();
}

void PositionedListController::setPositions(QList<ItemPosition> positions)
{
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
    QMetaObject::invokeMethod(view_, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, modeFor(alignment)));
}

void PositionedListController::jumpTo(int index, double alignment)
{
    if (!view_)
        return;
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
    const double start = contentY();
    const double estimate = placeOf(index, alignment);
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
                if (isLaidOut(index))
                    *end = placeOf(index, alignment);
                view_->setProperty("contentY", start + (*end - start) * value.toDouble());
            });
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
    animation_ = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

bool PositionedListController::isLaidOut(int index) const
{
    QQuickItem* item = nullptr;
    QMetaObject::invokeMethod(view_, "itemAtIndex", Q_RETURN_ARG(QQuickItem*, item), Q_ARG(int, index));
    return item != nullptr;
}

double PositionedListController::placeOf(int index, double alignment)
{
    // Shows the index and goes back; nothing is measured meanwhile.
    const double before = contentY();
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
    if (!content || height <= 0) {
        setPositions({});
        return;
    }
    QList<ItemPosition> found;
    for (QQuickItem* child : content->childItems()) {
        if (!child->isVisible() || child->height() <= 0)
            continue;
        int index = -1;
        QMetaObject::invokeMethod(view_, "indexAt", Q_RETURN_ARG(int, index), Q_ARG(qreal, child->x() + 1),
                                  Q_ARG(qreal, child->y() + child->height() / 2));
        if (index < 0)
            continue;
        const double top = child->mapToItem(view_, QPointF(0, 0)).y();
        const double bottom = top + child->height();
        ItemPosition position;
        position.index = index;
        if (reversed_) {
            position.itemLeadingEdge = (height - bottom) / height;
            position.itemTrailingEdge = (height - top) / height;
        } else {
            position.itemLeadingEdge = top / height;
            position.itemTrailingEdge = bottom / height;
        }
        if (position.isVisible())
            found << position;
    }
    setPositions(std::move(found));
}
