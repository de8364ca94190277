#pragma once

#include "navigator.h"

#include <QHash>
#include <QAbstractAnimation>
#include <QPointer>
#include <QQuickItem>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QQmlComponent;
#include "qml_navigator.h"

// Shows the pages of a QmlNavigator, one above the other, the active one on
// top. Every stack change of the navigator is mirrored here: a push slides the
// new page in (or shows it at once without a transition), a pop slides the top
// page out, a replacement shows the new page and then drops the old one, and a
// removal drops its page at once wherever it is. Pages below the top keep
// their items (and so their state) while hidden.
class PageStackView : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QmlNavigator* navigator READ navigator WRITE setNavigator NOTIFY navigatorChanged)
    Q_PROPERTY(QQuickItem* currentItem READ currentItem NOTIFY currentItemChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
public:
    static constexpr int transitionMs = 250;

    explicit PageStackView(QQuickItem* parent = nullptr);
    ~PageStackView() override;

    QmlNavigator* navigator() const { return navigator_; }
    void setNavigator(QmlNavigator* navigator);

    QQuickItem* currentItem() const;
    // The page item of a page, while it is on the stack.
    QQuickItem* itemFor(PageId page) const;
    // Whether a transition is running.
    bool busy() const { return running_ > 0; }
    // The items shown on the stack, bottom first.
    QList<QQuickItem*> stackItems() const;

signals:
    void navigatorChanged();
    void currentItemChanged();
    void busyChanged();

protected:
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData& value) override;

private:
    struct Shown
    {
        PageId id = 0;
        QPointer<QQuickItem> item;
    };

    void onPushed(PageId page, const Route& route, Transition transition);
    void onReplaced(PageId oldPage, PageId newPage, const Route& route, Transition transition);
    void onReplacedAll(PageId newPage, const Route& route);
    void onPopped(PageId page);
    void onRemoved(PageId page);

    QQuickItem* createPage(PageId page, const Route& route);
    QQmlComponent* componentFor(const QUrl& url);
    void enter(QQuickItem* item, Transition transition, std::vector<QPointer<QQuickItem>> leaving);
    void leave(QQuickItem* item);
    void discard(QQuickItem* item);
    void settle();
    void focusMoved();
    void reclaimLostFocus();
    void track(QAbstractAnimation* animation);
    Shown take(PageId page);
    QAbstractAnimation* runningAnimation(const QQuickItem* item) const;
    void finishAnimation(const QQuickItem* item);

    QPointer<QmlNavigator> navigator_;
    QMetaObject::Connection focusWatch_;
    bool focusWasOurs_ = false;
    std::vector<Shown> stack_;
    QHash<QUrl, QQmlComponent*> components_;
    QHash<const QQuickItem*, QPointer<QAbstractAnimation>> animations_;
    int running_ = 0;
};
