import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The band above the oldest unread message: primary at 8 % across the width
// with the count label in the middle.
Rectangle {
    id: divider

    property string text: ""

    implicitHeight: label.implicitHeight + 8 + 16
    color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08)

    Rectangle {
        anchors.centerIn: parent
        width: label.implicitWidth + 24
        height: label.implicitHeight + 8
        radius: height / 2
        color: Theme.surface

        Label {
            id: label

            anchors.centerIn: parent
            text: divider.text
            font.pixelSize: 12
            font.bold: true
            color: Theme.primary
        }
    }
}
