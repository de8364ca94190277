import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Tavelin

// The app's main action button: filled with the brand colour, its label in
// the colour on the brand. While `busy` it is disabled and shows a small
// spinner in place of its label.
Button {
    id: control

    property bool busy: false
    property real radius: 12
    property int labelPixelSize: 18

    implicitHeight: 56
    enabled: !busy
    topInset: 0
    bottomInset: 0
    font.pixelSize: labelPixelSize
    font.bold: true

    background: Rectangle {
        radius: control.radius
        color: Theme.brand
        opacity: control.enabled || control.busy ? 1.0 : 0.5

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: Theme.onBrand
            opacity: control.down ? 0.16 : (control.hovered ? 0.08 : 0)
        }
    }

    contentItem: Item {
        implicitWidth: content.implicitWidth
        implicitHeight: Math.max(content.implicitHeight, 24)

        Row {
            id: content

            anchors.centerIn: parent
            visible: !control.busy
            spacing: 8

            IconImage {
                Accessible.ignored: true
                anchors.verticalCenter: parent.verticalCenter
                visible: control.icon.source.toString() !== "" // qmllint disable type
                width: visible ? 20 : 0
                height: 20
                sourceSize.width: 20
                sourceSize.height: 20
                source: control.icon.source
                color: Theme.onBrand
            }

            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: control.text
                font: control.font
                color: Theme.onBrand
                elide: Text.ElideRight
            }
        }

        BusyIndicator {
            anchors.centerIn: parent
            visible: control.busy
            running: control.busy
            width: 24
            height: 24
            padding: 0
            Material.accent: Theme.onBrand
        }
    }
}
