#pragma once

#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

// What a page not built yet shows of the arguments it was opened with
// (`Placeholder` in QML).
class PlaceholderText : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(Placeholder)
    QML_SINGLETON
public:
    using QObject::QObject;

    // One "name: value" line per argument, in name order; a value that is a
    // map or a list is written as compact JSON.
    Q_INVOKABLE static QStringList argumentLines(const QVariantMap& arguments);
};
