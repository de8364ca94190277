import QtQuick
import Tavelin

// Gives its child at most `maxWidth` of the available width (and the full
// available height), at the top centre.
Item {
    id: root

    default property Item child: null
    property real maxWidth: Infinity

    implicitHeight: child ? child.implicitHeight : 0
    onChildChanged: if (child) child.parent = root

    Binding {
        target: root.child
        property: "width"
        value: LayoutRules.constrainedWidth(root.width, root.maxWidth)
        when: root.child !== null
    }

    Binding {
        target: root.child
        property: "x"
        value: root.child ? (root.width - root.child.width) / 2 : 0
        when: root.child !== null
    }

    Binding {
        target: root.child
        property: "height"
        value: root.height
        when: root.child !== null && root.height > 0
    }
}
