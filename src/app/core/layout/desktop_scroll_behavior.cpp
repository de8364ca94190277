/*
 * Lists the pointer kinds for dragging and switches a given item, or the Flickable inside it, to
 * interactive.
 */
#include "desktop_scroll_behavior.h"

#include <QQuickItem>

DesktopScrollBehavior::DesktopScrollBehavior(QObject* parent) : QObject(parent) {}

DesktopScrollBehavior::~DesktopScrollBehavior() = default;

QStringList DesktopScrollBehavior::dragDevices() const
{
    return {QStringLiteral("touch"), QStringLiteral("mouse"), QStringLiteral("trackpad"), QStringLiteral("stylus")};
}

bool DesktopScrollBehavior::apply(QQuickItem* scrollable) const
{
    if (!scrollable)
        return false;
    QObject* flickable = scrollable;
    // Matched by class name through the meta-object, so no private Qt Quick header is needed.
    if (!flickable->inherits("QQuickFlickable")) {
        // A ScrollView keeps its Flickable as its content item.
        flickable = scrollable->property("contentItem").value<QObject*>();
        // A missing property yields null here, so an unrelated item is left unchanged.
        if (!flickable || !flickable->inherits("QQuickFlickable"))
            return false;
    }
    flickable->setProperty("interactive", true);
    return true;
}
