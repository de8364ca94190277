import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The chat page: the history (newest at the bottom) with the jump-to-newest
// button, the reply bar, and the footer: the composer for members and
// moderators, otherwise a read-only notice.
Item {
    id: chat

    required property GroupDetailScreenState screenState

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            PositionedList {
                id: historyList

                anchors.fill: parent
                controller: chat.screenState.chatList
                reversed: true
                model: chat.screenState.history
                spacing: 4
                topMargin: 8
                bottomMargin: 8
                Accessible.name: chat.screenState.chatTabLabel

                delegate: GroupChatRow {
                    width: historyList.width
                }
            }

            ScrollToBottomButton {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                visible: chat.screenState.showScrollDown
                count: chat.screenState.unreadChatCount
                accessibleName: chat.screenState.scrollDownLabel
                onTapped: chat.screenState.scrollToBottom()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            visible: chat.screenState.hasReply
            implicitHeight: replyRow.implicitHeight + 16
            color: Theme.surfaceContainerHighest

            RowLayout {
                id: replyRow

                anchors.fill: parent
                anchors.margins: 8
                spacing: 8

                IconImage {
                    source: Theme.iconSource("reply")
                    sourceSize: Qt.size(20, 20)
                    color: Theme.primary
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    Label {
                        Layout.fillWidth: true
                        text: chat.screenState.replyLine
                        color: Theme.primary
                        font.pixelSize: 12
                        font.bold: true
                        elide: Text.ElideRight
                    }

                    Label {
                        Layout.fillWidth: true
                        text: chat.screenState.replyContent
                        color: Theme.onSurfaceVariant
                        font.pixelSize: 12
                        elide: Text.ElideRight
                        maximumLineCount: 1
                    }
                }

                ToolButton {
                    icon.source: Theme.iconSource("close")
                    icon.width: 16
                    icon.height: 16
                    text: chat.screenState.cancelReplyLabel
                    display: AbstractButton.IconOnly
                    Accessible.name: text
                    onClicked: chat.screenState.cancelReply()
                }
            }
        }

        // Read-only notice: left or archived.
        Rectangle {
            Layout.fillWidth: true
            visible: chat.screenState.readOnlyNotice !== ""
            implicitHeight: noticeRow.implicitHeight + 24
            color: Theme.surfaceContainerHighest

            RowLayout {
                id: noticeRow

                anchors.fill: parent
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 10

                IconImage {
                    source: Theme.iconSource("lock")
                    sourceSize: Qt.size(18, 18)
                    color: Theme.onSurfaceVariant
                }

                Label {
                    Layout.fillWidth: true
                    text: chat.screenState.readOnlyNotice
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 12
                }
            }
        }

        // The composer.
        Pane {
            Layout.fillWidth: true
            visible: chat.screenState.footer === GroupDetailScreenState.Composer
            padding: 8
            Material.background: Theme.surface
            Material.elevation: 4

            RowLayout {
                anchors.fill: parent
                spacing: 8

                TextArea {
                    id: composer

                    Layout.fillWidth: true
                    placeholderText: chat.screenState.composerHint
                    text: chat.screenState.composerText
                    wrapMode: TextEdit.Wrap
                    Accessible.name: chat.screenState.composerHint
                    onTextChanged: chat.screenState.composerText = text
                    background: Rectangle {
                        radius: 20
                        color: Theme.surfaceContainerHigh
                    }
                }

                RoundButton {
                    implicitWidth: 48
                    implicitHeight: 48
                    enabled: !chat.screenState.isSending
                    icon.source: Theme.iconSource("send")
                    icon.width: 20
                    icon.height: 20
                    icon.color: Theme.onBrand
                    text: chat.screenState.sendLabel
                    display: AbstractButton.IconOnly
                    Accessible.name: text
                    Material.background: Theme.brand
                }
            }
        }

        // Neither member nor moderator.
        Rectangle {
            Layout.fillWidth: true
            visible: chat.screenState.footer === GroupDetailScreenState.NotMember
            implicitHeight: notMemberLabel.implicitHeight + 24
            color: Theme.surfaceContainerLow

            Rectangle {
                width: parent.width
                height: 1
                color: Theme.outlineVariant
            }

            Label {
                id: notMemberLabel

                anchors.centerIn: parent
                width: parent.width - 32
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                text: chat.screenState.notMemberText
                color: Theme.onSurfaceVariant
                font.pixelSize: 12
                font.bold: true
            }
        }
    }
}
