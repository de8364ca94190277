import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One account: avatar ringed in the role's colour (the role icon when there
// is no picture), name, device status and device, the block reason, and the
// role badge. A tap or Enter opens the editor.
ItemDelegate {
    id: card

    property var user: ({id: "", name: "", role: "", roleIcon: "person", picture: "", blocked: false,
                         reasonLine: "", status: "", statusEmoji: "", statusLine: "", deviceLine: "", deviceIcon: ""})
    property color roleColor: Theme.primary
    property color statusColor: Theme.onSurfaceVariant
    property bool compact: false
    property string blockedBadge: ""

    padding: 14
    Accessible.role: Accessible.ListItem
    Accessible.name: user.accessibleName !== undefined ? user.accessibleName : user.name
    KeyActivation.group: "users"
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 16
        color: Theme.surfaceContainerLow
        border.width: card.user.blocked ? 1.5 : 0
        border.color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.3)
    }

    contentItem: RowLayout {
        spacing: 12

        Item {
            Layout.alignment: Qt.AlignTop
            implicitWidth: card.compact ? 40 : 48
            implicitHeight: implicitWidth

            InitialsAvatar {
                anchors.fill: parent
                Accessible.ignored: true
                diameter: parent.implicitWidth
                source: card.user.picture
                fallbackIcon: card.user.roleIcon !== "" ? Theme.iconSource(card.user.roleIcon) : ""
                fallbackIconColor: card.roleColor
                fillColor: Theme.surfaceContainerHighest
                ringColor: Theme.surfaceContainerLow
                borderColor: card.user.blocked ? Theme.error : Theme.primary
                borderWidth: 1.5
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 3

            Label {
                Layout.fillWidth: true
                text: card.user.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.bold: true
                font.pixelSize: card.compact ? 17 : 18
                color: Theme.primary
            }
            Label {
                Layout.fillWidth: true
                text: card.user.statusEmoji + " " + card.user.statusLine
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                font.weight: Font.DemiBold
                color: card.statusColor
            }
            RowLayout {
                Layout.fillWidth: true
                visible: card.user.deviceLine !== ""
                spacing: 4

                IconImage {
                    Layout.preferredWidth: 14
                    Layout.preferredHeight: 14
                    sourceSize.width: 14; sourceSize.height: 14
                    Accessible.ignored: true
                    source: card.user.deviceIcon !== "" ? Theme.iconSource(card.user.deviceIcon) : ""
                    color: Theme.onSurfaceVariant
                }
                Label {
                    Layout.fillWidth: true
                    text: card.user.deviceLine
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: Theme.onSurfaceVariant
                }
            }
            Label {
                Layout.fillWidth: true
                visible: card.user.reasonLine !== ""
                text: card.user.reasonLine
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.italic: true
                font.pixelSize: 12
                color: Theme.error
            }
        }

        ColumnLayout {
            Layout.alignment: Qt.AlignTop
            spacing: 4

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 32
                implicitHeight: 32
                radius: 16
                color: Qt.rgba(card.roleColor.r, card.roleColor.g, card.roleColor.b, 0.1)

                IconImage {
                    anchors.centerIn: parent
                    width: 18
                    height: 18
                    sourceSize.width: 18; sourceSize.height: 18
                    Accessible.ignored: true
                    source: card.user.roleIcon !== "" ? Theme.iconSource(card.user.roleIcon) : ""
                    color: card.roleColor
                }
            }
            Rectangle {
                visible: card.user.blocked
                implicitWidth: badge.implicitWidth + 10
                implicitHeight: badge.implicitHeight + 4
                radius: 6
                color: Theme.errorContainer
                border.width: 1
                border.color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.4)

                Label {
                    id: badge

                    anchors.centerIn: parent
                    text: card.blockedBadge
                    font.pixelSize: 9
                    font.bold: true
                    color: Theme.onErrorContainer
                }
            }
        }
    }
}
