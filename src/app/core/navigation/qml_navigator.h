#pragma once

#include "stack_navigator.h"

#include <QPointer>
#include <QtQml/qqmlregistration.h>

class NoticeArea;
class ProviderContainer;
class RouteTable;

// The navigator of a window, shown by a PageStackView. It keeps the stack's
// bookkeeping (StackNavigator) and knows what a page view needs to make a
// page: the container, the window's notice area and the route table.
class QmlNavigator : public StackNavigator
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Created by the root view")
    Q_PROPERTY(int depth READ depth NOTIFY stackChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack NOTIFY stackChanged)
    Q_PROPERTY(QString currentRouteName READ currentRouteName NOTIFY stackChanged)
public:
    explicit QmlNavigator(QObject* parent = nullptr);
    ~QmlNavigator() override;

    void setEnvironment(ProviderContainer* container, NoticeArea* notices, const RouteTable* routes);
    ProviderContainer* container() const { return container_; }
    NoticeArea* notices() const { return notices_; }
    const RouteTable* routes() const { return routes_; }

    bool canGoBack() const;
    void setBackBlocked(PageId page, bool blocked) override;
    QString currentRouteName() const { return currentRoute().name; }

    // For views: the user's back action (honours back blocking).
    Q_INVOKABLE bool back();
    Q_INVOKABLE void popWith(const QVariant& result);
    Q_INVOKABLE bool isPageActive(quint64 page) const { return isActive(page); }
    Q_INVOKABLE void setPageBackBlocked(quint64 page, bool blocked) { setBackBlocked(page, blocked); }
    Q_INVOKABLE void open(const QString& name, const QVariantMap& arguments = {});

signals:
    void stackChanged();

private:
    ProviderContainer* container_ = nullptr;
    NoticeArea* notices_ = nullptr;
    const RouteTable* routes_ = nullptr;
};
