#pragma once

#include <QColor>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The count pill's decisions: its label and a text colour that stays
// readable on its fill.
namespace count_badge {
// The count in decimal below 100, "99+" from 100 on; uncapped, always the
// count in decimal.
QString label(int count, bool capped = true);
} // namespace count_badge

class CountBadgeRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    using QObject::QObject;
    Q_INVOKABLE static QString label(int count, bool capped = true) { return count_badge::label(count, capped); }
    // White on dark fills, near-black otherwise.
    Q_INVOKABLE static QColor textColor(const QColor& fill);
};
