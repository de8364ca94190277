import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Tavelin

// The green WhatsApp button: a send icon before its bold label, in dark
// green on WhatsApp green. It is never disabled.
Button {
    id: control

    implicitHeight: 52
    topInset: 0
    bottomInset: 0
    font.pixelSize: 16
    font.bold: true
    font.capitalization: Font.MixedCase

    background: Rectangle {
        radius: 12
        color: "#25D366"

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: "#0B3D2E"
            opacity: control.down ? 0.16 : (control.hovered || control.visualFocus ? 0.08 : 0)
        }
    }

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: content.implicitHeight

        Row {
            id: content

            anchors.centerIn: parent
            spacing: 8

            IconImage {
                Accessible.ignored: true
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                sourceSize.width: 20
                sourceSize.height: 20
                source: Theme.iconSource("send")
                color: "#0B3D2E"
            }

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.font
                color: "#0B3D2E"
            }
        }
    }
}
