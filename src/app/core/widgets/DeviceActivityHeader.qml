import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The top of the device-activity list: the error text, or the status
// banner, the devices and the heading of the session history.
ColumnLayout {
    id: header

    required property DeviceActivityScreenState screenState

    spacing: 12

    Label {
        objectName: "errorText"
        Layout.fillWidth: true
        Layout.topMargin: 120
        visible: header.screenState.view === DeviceActivityScreenState.Error
        text: header.screenState.errorText
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        color: Theme.onSurfaceVariant
        leftPadding: 24
        rightPadding: 24
    }

    // The status banner.
    Rectangle {
        id: bannerBox

        readonly property color tone: header.screenState.toneColor(header.screenState.statusTone, Theme.dark)

        visible: header.screenState.view === DeviceActivityScreenState.Content
        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        implicitHeight: banner.implicitHeight + 32
        radius: 16
        color: Qt.alpha(tone, 0.10)
        border.color: Qt.alpha(tone, 0.35)

        RowLayout {
            id: banner

            anchors.fill: parent
            anchors.margins: 16
            spacing: 14

            Label {
                Layout.alignment: Qt.AlignTop
                text: header.screenState.statusEmoji
                font.pixelSize: 32
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 4
                Label {
                    objectName: "statusLabel"
                    text: header.screenState.statusLabel
                    font.pixelSize: 18
                    font.bold: true
                    color: bannerBox.tone
                }
                Label {
                    Layout.fillWidth: true
                    text: header.screenState.statusDescription
                    wrapMode: Text.Wrap
                    color: Theme.onSurface
                }
                Label {
                    visible: text !== ""
                    text: header.screenState.lastActiveText
                    font.pixelSize: 13
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }

    SectionHeading {
        visible: header.screenState.view === DeviceActivityScreenState.Content
        title: header.screenState.devicesHeading
        line: header.screenState.devicesLine
    }

    Label {
        visible: header.screenState.view === DeviceActivityScreenState.Content && header.screenState.devices.count === 0
        Layout.leftMargin: 16
        text: header.screenState.noDevicesText
        color: Theme.onSurfaceVariant
    }

    Repeater {
        model: header.screenState.view === DeviceActivityScreenState.Content ? header.screenState.devices : null

        DeviceCard {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            screenState: header.screenState // qmllint disable unqualified
        }
    }

    SectionHeading {
        visible: header.screenState.view === DeviceActivityScreenState.Content
        title: header.screenState.sessionsHeading
        line: header.screenState.sessionsLine
    }

    Label {
        visible: header.screenState.view === DeviceActivityScreenState.Content && header.screenState.sessions.count === 0
        Layout.leftMargin: 16
        Layout.bottomMargin: 8
        text: header.screenState.noSessionsText
        color: Theme.onSurfaceVariant
    }

    component SectionHeading: ColumnLayout {
        id: section

        property string title
        property string line

        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 12
        spacing: 2

        Label {
            text: section.title
            font.pixelSize: 17
            font.bold: true
            color: Theme.onSurface
        }
        Label {
            Layout.fillWidth: true
            text: section.line
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Theme.onSurfaceVariant
        }
    }
}
