import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One group's card in the list; a click (or Enter) selects the group.
ItemDelegate {
    id: card

    required property GroupListScreenState screenState
    required property string groupId
    required property string name
    required property string description
    required property string memberLine
    required property string moderatorLine
    required property bool isOwner
    required property bool isMember
    required property int unreadCount
    required property string statusText
    required property string statusIcon
    required property string dayText

    readonly property int borderKind: screenState.borderOf(groupId, isOwner, MasterDetailScope.selected, MasterDetailScope.isTwoPane)

    opacity: isMember ? 1 : 0.6
    padding: 16
    Accessible.name: screenState.cardAccessibleName(name, unreadCount)
    KeyActivation.group: "groupCards"
    onClicked: { screenState.choose(groupId); MasterDetailScope.select(groupId) }

    background: Rectangle {
        radius: 12
        color: card.hovered ? Theme.surfaceContainerHigh : Theme.surfaceContainerLow
        border.width: card.borderKind === GroupListScreenState.SelectedBorder ? 1.5 : (card.borderKind === GroupListScreenState.OwnerBorder ? 1 : 0)
        border.color: card.borderKind === GroupListScreenState.SelectedBorder ? Theme.primary : Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.4)
    }

    contentItem: ColumnLayout {
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                Layout.fillWidth: true
                text: card.name
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 16
                font.bold: true
            }

            Item {
                visible: card.unreadCount > 0
                implicitWidth: 28
                implicitHeight: 24

                IconImage {
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    width: 20
                    height: 20
                    source: Theme.iconSource("chat_bubble_outline")
                    color: Theme.primary
                    Accessible.ignored: true
                }

                Rectangle {
                    objectName: "unreadBadge"
                    anchors.right: parent.right
                    anchors.top: parent.top
                    width: Math.max(16, unread.implicitWidth + 8)
                    height: 16
                    radius: 8
                    color: Theme.error

                    Label {
                        id: unread

                        anchors.centerIn: parent
                        text: card.unreadCount
                        color: Theme.onError
                        font.pixelSize: 10
                        font.bold: true
                    }
                }
            }

            IconImage {
                Layout.preferredWidth: 20
                Layout.preferredHeight: 20
                source: Theme.iconSource("menu_book")
                color: Theme.primary
                Accessible.ignored: true
            }
        }

        Label {
            Layout.fillWidth: true
            text: card.description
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
                text: card.memberLine
                color: Theme.onSurfaceVariant
            }

            Label {
                Layout.fillWidth: true
                text: card.moderatorLine
                color: Theme.onSurfaceVariant
            }

            Rectangle {
                visible: card.isOwner
                implicitWidth: ownerRow.implicitWidth + 16
                implicitHeight: 24
                radius: 12
                color: Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.18)

                RowLayout {
                    id: ownerRow

                    anchors.centerIn: parent
                    spacing: 4

                    IconImage {
                        Layout.preferredWidth: 14
                        Layout.preferredHeight: 14
                        source: Theme.iconSource("star")
                        color: Theme.goldOnSurface
                        Accessible.ignored: true
                    }

                    Label {
                        text: card.screenState.ownerLabel
                        color: Theme.goldOnSurface
                        font.pixelSize: 12
                        font.bold: true
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            visible: card.statusText !== "" || card.dayText !== ""

            Rectangle {
                visible: card.statusText !== ""
                implicitWidth: statusRow.implicitWidth + 16
                implicitHeight: 24
                radius: 12
                color: Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.12)

                RowLayout {
                    id: statusRow

                    anchors.centerIn: parent
                    spacing: 4

                    IconImage {
                        Layout.preferredWidth: 14
                        Layout.preferredHeight: 14
                        source: card.statusIcon === "" ? "" : Theme.iconSource(card.statusIcon)
                        color: Theme.error
                        Accessible.ignored: true
                    }

                    Label {
                        text: card.statusText
                        color: Theme.error
                        font.pixelSize: 12
                        font.bold: true
                    }
                }
            }

            Item {
                Layout.fillWidth: true
            }

            Rectangle {
                visible: card.dayText !== ""
                implicitWidth: dayLabel.implicitWidth + 16
                implicitHeight: 24
                radius: 12
                color: Theme.secondaryContainer

                Label {
                    id: dayLabel

                    anchors.centerIn: parent
                    text: card.dayText
                    color: Theme.onSecondaryContainer
                    font.pixelSize: 12
                    font.bold: true
                }
            }
        }
    }
}
