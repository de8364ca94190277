#pragma once

#include <QObject>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

class GroupDetailScreenState;

// The group page's info tab: the group's settings embedded without an app
// bar. As the group list's detail pane, leaving the group reports it to the
// list through the group page; pushed on its own, leaving returns to the
// first page.
class GroupInfoPage : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;

    // The settings route for the group page's info tab.
    Q_INVOKABLE static QVariant routeFor(GroupDetailScreenState* page);
    // The navigator the group page is shown in, for the pane.
    Q_INVOKABLE static QObject* navigatorOf(GroupDetailScreenState* page);
};
