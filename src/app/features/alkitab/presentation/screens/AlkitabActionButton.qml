import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Tavelin

// One labelled action of the selection bar: an icon above its label, both
// in the primary colour.
AbstractButton {
    id: action

    required property string iconName
    required property string label

    leftPadding: 16
    rightPadding: 16
    topPadding: 8
    bottomPadding: 8
    focusPolicy: Qt.StrongFocus
    Accessible.name: action.label
    Keys.onReturnPressed: clicked()

    background: Rectangle {
        radius: 8
        color: Theme.primary
        opacity: action.pressed ? 0.12 : action.hovered || action.activeFocus ? 0.08 : 0
    }

    contentItem: Column {
        spacing: 2

        IconLabel {
            anchors.horizontalCenter: parent.horizontalCenter
            icon.source: Theme.iconSource(action.iconName)
            icon.width: 24
            icon.height: 24
            icon.color: Theme.primary
        }

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            text: action.label
            color: Theme.primary
            font.pixelSize: 12
            font.weight: Font.Medium
        }
    }
}
