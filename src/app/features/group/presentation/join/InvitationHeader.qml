import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The top of an invitation: the envelope badge, who invites and to which
// group, and the group's description in a bordered box when there is one.
ColumnLayout {
    id: header

    property string inviterHeading
    property string inviterName
    property string groupHeading
    property string groupName
    property string description
    property bool showDescription: false

    spacing: 8

    Rectangle {
        Layout.alignment: Qt.AlignHCenter
        Layout.bottomMargin: 16
        width: 88
        height: 88
        radius: 44
        color: Theme.primaryContainer

        IconImage {
            Accessible.ignored: true
            anchors.centerIn: parent
            width: 44
            height: 44
            sourceSize.width: 44
            sourceSize.height: 44
            source: Theme.iconSource("mail")
            color: Theme.onPrimaryContainer
        }
    }

    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: header.inviterHeading
        color: Theme.onSurfaceVariant
    }
    Label {
        objectName: "inviterName"
        Layout.fillWidth: true
        Layout.bottomMargin: 12
        horizontalAlignment: Text.AlignHCenter
        text: header.inviterName
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.pixelSize: 20
        font.bold: true
        color: Theme.primary
    }
    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: header.groupHeading
        color: Theme.onSurfaceVariant
    }
    Label {
        objectName: "groupName"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: header.groupName
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        font.family: Theme.displayFont
        font.pixelSize: 26
        font.bold: true
        color: Theme.onSurface
    }

    Rectangle {
        objectName: "descriptionBox"
        Layout.fillWidth: true
        Layout.topMargin: 12
        visible: header.showDescription
        implicitHeight: descriptionText.implicitHeight + 24
        radius: 12
        color: "transparent"
        border.color: Theme.outlineVariant

        Label {
            id: descriptionText

            anchors.fill: parent
            anchors.margins: 12
            horizontalAlignment: Text.AlignHCenter
            text: header.description
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            font.italic: true
            color: Theme.onSurfaceVariant
        }
    }
}
