#pragma once

#include <QPointer>
#include <QQuickItem>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <vector>

class MasterDetailLayoutState;
class MasterDetailScopeAttached;

// The marker a MasterDetailLayout puts around its panes: whether the detail
// shows beside the list. Views below it read the flag of the nearest scope
// (MasterDetailScope.isTwoPane in QML, isTwoPaneOf() in C++) and are told
// only when it changes.
class MasterDetailScope : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(MasterDetailScopeAttached)
    Q_PROPERTY(bool isTwoPane READ isTwoPane WRITE setTwoPane NOTIFY isTwoPaneChanged)
    Q_PROPERTY(MasterDetailLayoutState* layoutState READ layoutState WRITE setLayoutState NOTIFY layoutStateChanged)
public:
    explicit MasterDetailScope(QQuickItem* parent = nullptr);
    ~MasterDetailScope() override;

    bool isTwoPane() const { return twoPane_; }
    void setTwoPane(bool twoPane);
    MasterDetailLayoutState* layoutState() const { return layoutState_; }
    void setLayoutState(MasterDetailLayoutState* state);

    // The nearest scope above the item (the item itself counts), or null.
    static MasterDetailScope* nearest(const QQuickItem* item);
    // The flag of the nearest scope above the view; false without one.
    static bool isTwoPaneOf(const QQuickItem* view);

    static MasterDetailScopeAttached* qmlAttachedProperties(QObject* object);

signals:
    void isTwoPaneChanged();
    void layoutStateChanged();

private:
    bool twoPane_ = false;
    QPointer<MasterDetailLayoutState> layoutState_;
};

// MasterDetailScope.isTwoPane of a view, and the layout around it: its
// selection and the selection operation the list pane calls.
class MasterDetailScopeAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(bool isTwoPane READ isTwoPane NOTIFY isTwoPaneChanged)
    Q_PROPERTY(QVariant selected READ selected NOTIFY selectedChanged)
public:
    explicit MasterDetailScopeAttached(QObject* object);
    ~MasterDetailScopeAttached() override;

    bool isTwoPane() const { return twoPane_; }
    QVariant selected() const;

    // Selects an item in the nearest layout.
    Q_INVOKABLE void select(const QVariant& item);

signals:
    void isTwoPaneChanged();
    void selectedChanged();

private:
    void resolve();
    void update();

    QPointer<QQuickItem> item_;
    // Held as a plain object: a scope being destroyed is no longer a
    // MasterDetailScope, and comparing it typed would be undefined.
    QPointer<QObject> scopeObject_;
    MasterDetailScope* scope() const;
    std::vector<QMetaObject::Connection> connections_;
    QMetaObject::Connection stateConnection_;
    bool twoPane_ = false;
};
