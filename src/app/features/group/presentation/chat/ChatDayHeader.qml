import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The day above the first entry of a day: a centred rounded label.
Item {
    id: header

    property string text: ""

    implicitHeight: label.implicitHeight + 8 + 16

    Rectangle {
        anchors.centerIn: parent
        width: label.implicitWidth + 24
        height: label.implicitHeight + 8
        radius: height / 2
        color: Theme.surfaceContainerHigh

        Label {
            id: label

            anchors.centerIn: parent
            text: header.text
            font.pixelSize: 12
            font.bold: true
            color: Theme.onSurfaceVariant
        }
    }
}
