import QtQuick
import Tavelin

// The app's one keyboard focus indicator, placed once per window anywhere
// (it moves itself above the pages and the popups): a ring in the theme's focus colour, a
// small gap around the focused control, shown while the keyboard moves the
// focus. The layer also scrolls a control reached by Tab into sight and
// lets Enter press a focused button (see KeyboardFocusLayer).
KeyboardFocusLayer {
    id: layer

    anchors.fill: parent

    Rectangle {
        objectName: "focusRing"

        readonly property real outset: Theme.focusRingGap + Theme.focusRingWidth

        visible: layer.shown
        x: layer.targetRect.x - outset
        y: layer.targetRect.y - outset
        width: layer.targetRect.width + 2 * outset
        height: layer.targetRect.height + 2 * outset
        radius: layer.targetRadius > 0 ? layer.targetRadius + outset : 0
        color: "transparent"
        border.width: Theme.focusRingWidth
        border.color: Theme.focusRing
        Accessible.ignored: true
    }
}
