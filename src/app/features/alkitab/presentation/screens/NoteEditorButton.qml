import QtQuick
import QtQuick.Controls.Material
import Tavelin

// A full-width button of the note editor: filled, or outlined without a
// fill, with 10-pixel corners.
AbstractButton {
    id: button

    property color fill: "transparent"
    property color textColor: Theme.primary
    property bool outlined: false

    implicitHeight: label.implicitHeight + 28
    topPadding: 14
    bottomPadding: 14
    focusPolicy: Qt.StrongFocus
    Accessible.name: button.text
    Keys.onReturnPressed: clicked()

    background: Rectangle {
        radius: 10
        color: button.fill
        border.width: button.outlined ? 1 : 0
        border.color: button.outlined ? Theme.outline : Theme.primary
        opacity: button.pressed ? 0.85 : 1

        Rectangle {
            anchors.fill: parent
            radius: 10
            color: button.textColor
            opacity: button.hovered ? 0.08 : 0
        }
    }

    contentItem: Label {
        id: label

        text: button.text
        color: button.textColor
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 16
        font.weight: Font.DemiBold
    }
}
