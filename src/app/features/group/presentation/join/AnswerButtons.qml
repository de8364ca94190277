import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// "Tolak" (outlined, error colour) and "Terima" (filled with the success
// colour) side by side, equally wide. While `busy` both are disabled and
// "Terima" shows a small spinner in place of its label.
RowLayout {
    id: row

    property string rejectLabel
    property string acceptLabel
    property color acceptLabelColor: "white"
    property bool busy: false

    signal rejectRequested()
    signal acceptRequested()

    spacing: 12

    OutlinedActionButton {
        objectName: "rejectButton"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 52
        enabled: !row.busy
        text: row.rejectLabel
        tint: Theme.error
        onClicked: row.rejectRequested()
    }

    Button {
        id: accept

        objectName: "acceptButton"
        Layout.fillWidth: true
        Layout.preferredWidth: 1
        implicitHeight: 52
        topInset: 0
        bottomInset: 0
        enabled: !row.busy
        text: row.acceptLabel
        font.bold: true
        font.capitalization: Font.MixedCase
        Accessible.name: row.acceptLabel

        background: Rectangle {
            radius: 12
            color: Theme.success
            opacity: accept.enabled || row.busy ? 1 : 0.5

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: row.acceptLabelColor
                opacity: accept.down ? 0.16 : (accept.hovered ? 0.08 : 0)
            }
            Rectangle {
                anchors.fill: parent
                anchors.margins: -3
                radius: parent.radius + 3
                visible: accept.visualFocus
                color: "transparent"
                border.width: 2
                border.color: Theme.primary
            }
        }

        contentItem: Item {
            implicitHeight: 24

            Label {
                anchors.centerIn: parent
                visible: !row.busy
                text: accept.text
                font: accept.font
                color: row.acceptLabelColor
            }
            BusyIndicator {
                anchors.centerIn: parent
                visible: row.busy
                running: visible
                width: 24
                height: 24
                Material.accent: row.acceptLabelColor
            }
        }

        onClicked: row.acceptRequested()
    }
}
