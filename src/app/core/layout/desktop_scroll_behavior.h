#pragma once

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QQuickItem>

// The scroll behaviour of the whole app: every scrollable area can also be
// scrolled by dragging, with touch, mouse, trackpad and stylus alike.
// Scrollable areas bind to it (`interactive: DesktopScrollBehavior.dragToScroll`)
// or are handed to apply().
class DesktopScrollBehavior : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool dragToScroll READ dragToScroll CONSTANT)
    Q_PROPERTY(QStringList dragDevices READ dragDevices CONSTANT)
public:
    explicit DesktopScrollBehavior(QObject* parent = nullptr);
    ~DesktopScrollBehavior() override;

    bool dragToScroll() const { return true; }
    QStringList dragDevices() const;

    // Makes a Flickable (or the Flickable of a ScrollView) scroll by dragging.
    // Returns whether it found one.
    Q_INVOKABLE bool apply(QQuickItem* scrollable) const;
};
