import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The round jump-to-newest button (48 by 48) with the unread count at its
// top right when `count` is above 0.
Item {
    id: root

    property int count: 0
    property string accessibleName: ""

    signal tapped()

    implicitWidth: 48
    implicitHeight: 48

    RoundButton {
        id: button

        anchors.fill: parent
        padding: 0
        Material.background: Theme.surface
        Material.elevation: 4
        icon.source: Theme.iconSource("keyboard_double_arrow_down")
        icon.width: 28
        icon.height: 28
        icon.color: Theme.primary
        Accessible.name: root.accessibleName
        onClicked: root.tapped()

        background: Rectangle {
            radius: width / 2
            color: Theme.surface
            border.width: 1
            border.color: Theme.outlineVariant
        }
    }

    CountBadge {
        visible: root.count > 0
        count: root.count
        color: Theme.error
        anchors.top: parent.top
        anchors.topMargin: -6
        anchors.right: parent.right
        anchors.rightMargin: -6
    }
}
