import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Tavelin

// One arrow of the mention navigation: a round 38 button in a 48 by 38 slot,
// the unread count (error colour) at its top right and the read count
// (success colour) at its top left. Disabled it fades and shrinks away but
// keeps its place.
Item {
    id: slot

    property bool up: true
    property string tooltip: ""
    property int unread: 0
    property int read: 0

    signal tapped()

    implicitWidth: 48
    implicitHeight: 38
    opacity: enabled ? 1 : 0
    scale: enabled ? 1 : 0.6

    Behavior on opacity { NumberAnimation { duration: 150 } }
    Behavior on scale { NumberAnimation { duration: 180; easing.type: Easing.OutBack } }

    RoundButton {
        id: button

        anchors.centerIn: parent
        width: 38
        height: 38
        padding: 0
        Accessible.name: slot.tooltip
        ToolTip.text: slot.tooltip
        ToolTip.visible: hovered && slot.tooltip !== ""
        onClicked: slot.tapped()

        contentItem: Item {
            IconImage {
                anchors.centerIn: parent
                width: 28
                height: 28
                sourceSize.width: 28
                sourceSize.height: 28
                rotation: slot.up ? 180 : 0
                source: Theme.iconSource("expand_more")
                color: Theme.primary
            }
        }

        background: Rectangle {
            radius: width / 2
            color: Theme.surface
            border.width: 1
            border.color: Theme.outlineVariant
        }
    }

    CountBadge {
        visible: slot.unread > 0
        count: slot.unread
        color: Theme.error
        x: button.x + button.width + 8 - width
        y: button.y - 6
    }

    CountBadge {
        visible: slot.read > 0
        count: slot.read
        color: Theme.success
        x: button.x - 8
        y: button.y - 6
    }
}
