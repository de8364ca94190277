import QtQuick
import QtQuick.Controls.Material
import Tavelin

// A rounded, bordered box with a small label set into its top edge at the
// left; the children lie inside it. With `clickable`, a tap, Enter or Space
// anywhere on the box emits activated().
FocusScope {
    id: box

    property string label: ""
    property bool clickable: false
    property real padding: 12
    default property alias content: inner.data

    signal activated()

    implicitWidth: inner.childrenRect.width + 2 * padding
    implicitHeight: inner.childrenRect.height + 2 * padding + 8
    activeFocusOnTab: clickable
    Accessible.role: clickable ? Accessible.Button : Accessible.Grouping
    Accessible.name: label
    Accessible.onPressAction: if (box.clickable) box.activated()
    Keys.onReturnPressed: if (box.clickable) box.activated()
    Keys.onEnterPressed: if (box.clickable) box.activated()
    Keys.onSpacePressed: if (box.clickable) box.activated()

    Rectangle {
        id: frame

        anchors.fill: parent
        anchors.topMargin: 8
        radius: 12
        color: "transparent"
        border.width: box.activeFocus ? 2 : 1
        border.color: box.activeFocus ? Theme.primary : Theme.outline

        Item {
            id: inner

            anchors.fill: parent
            anchors.margins: box.padding
        }

        TapHandler {
            enabled: box.clickable
            onTapped: box.activated()
        }
    }

    Label {
        x: 12
        y: 0
        leftPadding: 4
        rightPadding: 4
        text: box.label
        font.pixelSize: 12
        color: box.activeFocus ? Theme.primary : Theme.onSurfaceVariant
        background: Rectangle {
            color: Theme.surface
        }
    }
}
