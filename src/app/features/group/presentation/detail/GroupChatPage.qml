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

    required property GroupDetailScreenState groupPage

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            PositionedList {
                id: historyList

                anchors.fill: parent
                listController: chat.groupPage.chatList
                reversed: true
                model: chat.groupPage.history
                spacing: 4
                topMargin: 8
                bottomMargin: 8
                Accessible.name: chat.groupPage.chatTabLabel

                delegate: ChatRow {
                    width: historyList.width // qmllint disable unqualified
                }
            }

            ScrollToBottomButton {
                anchors.horizontalCenter: parent.horizontalCenter
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 12
                visible: chat.groupPage.showScrollDown
                count: chat.groupPage.unreadChatCount
                accessibleName: chat.groupPage.scrollDownLabel
                onTapped: chat.groupPage.scrollToBottom()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            visible: chat.groupPage.hasReply
            implicitHeight: replyRow.implicitHeight + 16
            color: Theme.surfaceContainerHighest

            RowLayout {
                id: replyRow

                anchors.fill: parent
                anchors.margins: 8
                spacing: 8

                IconImage {
                    source: Theme.iconSource("reply")
                    sourceSize.width: 20
                    sourceSize.height: 20
                    color: Theme.primary
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 0

                    Label {
                        Layout.fillWidth: true
                        text: chat.groupPage.replyLine
                        color: Theme.primary
                        font.pixelSize: 12
                        font.bold: true
                        elide: Text.ElideRight
                    }

                    Label {
                        Layout.fillWidth: true
                        text: chat.groupPage.replyContent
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
                    text: chat.groupPage.cancelReplyLabel
                    display: AbstractButton.IconOnly
                    Accessible.name: text
                    onClicked: chat.groupPage.cancelReply()
                }
            }
        }

        // Read-only notice: left or archived.
        Rectangle {
            Layout.fillWidth: true
            visible: chat.groupPage.readOnlyNotice !== ""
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
                    sourceSize.width: 18
                    sourceSize.height: 18
                    color: Theme.onSurfaceVariant
                }

                Label {
                    Layout.fillWidth: true
                    text: chat.groupPage.readOnlyNotice
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 12
                }
            }
        }

        // The composer.
        Pane {
            Layout.fillWidth: true
            visible: chat.groupPage.footer === GroupDetailScreenState.Composer
            padding: 8
            Material.background: Theme.surface
            Material.elevation: 4

            RowLayout {
                anchors.fill: parent
                spacing: 8

                TextArea {
                    id: composer

                    Layout.fillWidth: true
                    placeholderText: chat.groupPage.composerHint
                    text: chat.groupPage.composerText
                    wrapMode: TextEdit.Wrap
                    Accessible.name: chat.groupPage.composerHint
                    onTextChanged: chat.groupPage.composerText = text
                    background: Rectangle {
                        radius: 20
                        color: Theme.surfaceContainerHigh
                    }
                }

                RoundButton {
                    implicitWidth: 48
                    implicitHeight: 48
                    enabled: !chat.groupPage.isSending
                    icon.source: Theme.iconSource("send")
                    icon.width: 20
                    icon.height: 20
                    icon.color: Theme.onBrand
                    text: chat.groupPage.sendLabel
                    display: AbstractButton.IconOnly
                    Accessible.name: text
                    Material.background: Theme.brand
                }
            }
        }

        // Neither member nor moderator.
        Rectangle {
            Layout.fillWidth: true
            visible: chat.groupPage.footer === GroupDetailScreenState.NotMember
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
                text: chat.groupPage.notMemberText
                color: Theme.onSurfaceVariant
                font.pixelSize: 12
                font.bold: true
            }
        }
    }

    // One history entry, plainly: the unread divider above it when it is the
    // divider's entry, then the author and the text.
    component ChatRow: Item {
        id: row

        required property string userName
        required property string content
        required property bool isMine
        required property bool showsDivider

        implicitHeight: column.implicitHeight

        Column {
            id: column

            width: parent.width
            spacing: 4

            Rectangle {
                visible: row.showsDivider
                width: parent.width
                height: 2
                color: Theme.error
            }

            Pane {
                x: row.isMine ? row.width - width - 12 : 12
                width: Math.min(row.width * 0.75, Math.max(author.implicitWidth, text.implicitWidth) + 24)
                padding: 8
                Material.background: row.isMine ? Theme.brand : Theme.surfaceContainerHigh
                Material.elevation: 0

                Column {
                    width: parent.width
                    spacing: 2

                    Label {
                        id: author

                        width: parent.width
                        text: row.userName
                        elide: Text.ElideRight
                        font.pixelSize: 12
                        font.bold: true
                        color: row.isMine ? Theme.onBrand : Theme.primary
                    }

                    Label {
                        id: text

                        width: parent.width
                        text: row.content
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 14
                        color: row.isMine ? Theme.onBrand : Theme.onSurface
                    }
                }
            }
        }
    }
}
