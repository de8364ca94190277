#pragma once

// The list that scrolls to an item index and reports which items are shown.
// A screen state owns a PositionedListController; the view (PositionedList.qml)
// attaches its ListView to it. Edges are fractions of the viewport measured
// from the list's leading side (the bottom of a reversed list): an item is
// visible when its leading edge is below 1 and its trailing edge above 0.

#include <QEasingCurve>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class QQuickItem;
class QVariantAnimation;

struct ItemPosition
{
    Q_GADGET
    Q_PROPERTY(int index MEMBER index)
    Q_PROPERTY(double itemLeadingEdge MEMBER itemLeadingEdge)
    Q_PROPERTY(double itemTrailingEdge MEMBER itemTrailingEdge)
public:
    int index = 0;
    double itemLeadingEdge = 0;
    double itemTrailingEdge = 0;

    bool isVisible() const { return itemLeadingEdge < 1 && itemTrailingEdge > 0; }
    // The share of the item inside the viewport (0..1).
    double visibleFraction() const;
    bool operator==(const ItemPosition&) const = default;
};

class PositionedListController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by the screen state that scrolls the list")
    Q_PROPERTY(QQuickItem* view READ view WRITE setView NOTIFY viewChanged)
    Q_PROPERTY(bool reversed READ reversed WRITE setReversed NOTIFY reversedChanged)
    Q_PROPERTY(int initialIndex READ initialIndex NOTIFY initialChanged)
    Q_PROPERTY(double initialAlignment READ initialAlignment NOTIFY initialChanged)
public:
    explicit PositionedListController(QObject* parent = nullptr);
    ~PositionedListController() override;

    QQuickItem* view() const { return view_; }
    void setView(QQuickItem* view);
    bool reversed() const { return reversed_; }
    void setReversed(bool reversed);

    // Where a newly attached view starts: the index placed at `alignment`
    // (0 the leading edge, 0.5 the middle, 1 the trailing edge).
    void setInitialPosition(int index, double alignment);
    int initialIndex() const { return initialIndex_; }
    double initialAlignment() const { return initialAlignment_; }

    // The view's start: it becomes the controller's view and shows the
    // initial index; detach() lets it go (when it is still the view).
    Q_INVOKABLE void attach(QQuickItem* view, bool reversed);
    Q_INVOKABLE void detach(QQuickItem* view);

    bool isAttached() const { return view_ != nullptr; }
    // The items shown, as last reported (empty while detached).
    const QList<ItemPosition>& positions() const { return positions_; }
    // Replaces the reported positions; emits positionsChanged when they differ.
    void setPositions(QList<ItemPosition> positions);

    // Shows the index at once, placed at `alignment`. Nothing while detached.
    Q_INVOKABLE void jumpTo(int index, double alignment = 0);
    // Scrolls to the index over `durationMs`, with an ease-out cubic
    // (`cubic` true) or quadratic curve, and ends with the index placed at
    // `alignment` exactly. Nothing while detached.
    Q_INVOKABLE void scrollTo(int index, int durationMs, bool cubic = true, double alignment = 0);
    // The same along any easing curve (the reader's ease-in-out).
    void scrollTo(int index, int durationMs, QEasingCurve::Type curve, double alignment = 0);

    // Requests made while no view is attached are dropped; these count the
    // requests that reached a view (tests read them).
    int jumpCount() const { return jumps_; }
    int scrollCount() const { return scrolls_; }
    int lastRequestedIndex() const { return lastIndex_; }

public slots:
    // Measures the view's delegates again (the view calls it on every move).
    void measure();

signals:
    void viewChanged();
    void reversedChanged();
    void initialChanged();
    void positionsChanged();
    // A scroll that reached a view has ended: at once when the index was in
    // place already, else when it finished or was stopped (by a jump,
    // another scroll or the view going).
    void scrollEnded();

private:
    void positionAt(int index, double alignment);
    double contentY() const;
    // Whether the view has made the index's item.
    bool isLaidOut(int index) const;
    // The content position that shows the index at `alignment`, by the
    // view's own placement; the view stays where it was.
    double placeOf(int index, double alignment);

    QPointer<QQuickItem> view_;
    QList<QMetaObject::Connection> connections_;
    QPointer<QVariantAnimation> animation_;
    bool reversed_ = false;
    bool probing_ = false;
    int initialIndex_ = 0;
    double initialAlignment_ = 0;
    QList<ItemPosition> positions_;
    int jumps_ = 0;
    int scrolls_ = 0;
    int lastIndex_ = -1;
};
