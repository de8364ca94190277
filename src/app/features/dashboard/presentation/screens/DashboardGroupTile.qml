import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One group on the home page: name with the chat and reading badges,
// description, member and moderator counts, the owner's chip and border,
// and the reading day over the lower right corner. A click (or Enter) opens
// the group's page.
ItemDelegate {
    id: tile

    objectName: "groupTile"

    required property DashboardScreenState screenState
    required property string groupId
    required property string name
    required property string description
    required property string memberLine
    required property string moderatorLine
    required property bool isOwner
    required property int unreadChatCount
    required property int unopenedCount
    required property string dayText
    required property string accessibleName

    padding: 16
    bottomPadding: dayText === "" ? 16 : 30
    focusPolicy: Qt.StrongFocus
    Accessible.name: accessibleName
    // The arrows move among the invitation and group cards.
    KeyActivation.group: "dashboardCards"
    onClicked: screenState.openGroup(groupId)

    background: Rectangle {
        radius: 12
        color: tile.hovered ? Theme.surfaceContainerHigh : Theme.surfaceContainerLow
        border.width: tile.isOwner ? 1.5 : 0
        border.color: Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.4)

        Rectangle {
            objectName: "dayChip"
            visible: tile.dayText !== ""
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.rightMargin: 8
            anchors.bottomMargin: 6
            implicitWidth: dayLabel.implicitWidth + 20
            implicitHeight: 22
            radius: 11
            color: Theme.secondaryContainer

            Label {
                id: dayLabel

                anchors.centerIn: parent
                text: tile.dayText
                color: Theme.onSecondaryContainer
                font.pixelSize: 12
                font.bold: true
            }
        }
    }

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 10

            Label {
                Layout.fillWidth: true
                text: tile.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.family: Theme.displayFont
                font.pixelSize: 17
                font.bold: true
            }

            Item {
                objectName: "chatBadge"
                visible: tile.unreadChatCount >= 1
                implicitWidth: 22 + chatCount.implicitWidth - 6
                implicitHeight: 26

                IconImage {
                    Accessible.ignored: true
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    width: 20
                    height: 20
                    source: Theme.iconSource("chat_bubble_outline")
                    color: Theme.onSurfaceVariant
                }

                CountBadge {
                    id: chatCount

                    anchors.right: parent.right
                    anchors.top: parent.top
                    count: tile.unreadChatCount
                    capped: false
                    color: Theme.error
                }
            }

            Item {
                objectName: "readingBadge"
                visible: tile.unopenedCount >= 1
                implicitWidth: 22 + readingCount.implicitWidth - 6
                implicitHeight: 26

                IconImage {
                    Accessible.ignored: true
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    width: 20
                    height: 20
                    source: Theme.iconSource("menu_book")
                    color: Theme.onSurfaceVariant
                }

                CountBadge {
                    id: readingCount

                    anchors.right: parent.right
                    anchors.top: parent.top
                    count: tile.unopenedCount
                    capped: false
                    color: Theme.success
                }
            }
        }

        Label {
            Layout.fillWidth: true
            text: tile.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            color: Theme.onSurfaceVariant
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.outlineVariant
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 16

            Label {
                text: tile.memberLine
                color: Theme.onSurfaceVariant
            }

            Label {
                Layout.fillWidth: true
                text: tile.moderatorLine
                color: Theme.onSurfaceVariant
            }

            Rectangle {
                visible: tile.isOwner
                implicitWidth: ownerRow.implicitWidth + 16
                implicitHeight: 24
                radius: 12
                color: Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.18)

                RowLayout {
                    id: ownerRow

                    anchors.centerIn: parent
                    spacing: 4

                    IconImage {
                        Accessible.ignored: true
                        Layout.preferredWidth: 14
                        Layout.preferredHeight: 14
                        source: Theme.iconSource("star")
                        color: Theme.goldOnSurface
                    }

                    Label {
                        text: tile.screenState.ownerLabel
                        color: Theme.goldOnSurface
                        font.pixelSize: 12
                        font.bold: true
                    }
                }
            }
        }
    }
}
