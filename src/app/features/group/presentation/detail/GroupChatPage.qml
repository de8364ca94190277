import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The chat page: the history (newest at the bottom) with the jump-to-newest
// button, the mention navigation and the search, the mention suggestions, the
// reply bar, and the footer: the composer for members and moderators,
// otherwise a read-only notice. The message menu, the emoji picker and the
// reaction details are sheets of the page.
Item {
    id: chat

    required property GroupDetailScreenState groupPage

    // Control+F opens the search while the chat shows.
    Connections {
        target: AppShortcutsBus
        enabled: chat.visible

        function onSearchRequested() { chat.groupPage.openSearch() }
    }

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
                spacing: 0
                topMargin: 8
                bottomMargin: 8
                Accessible.name: chat.groupPage.chatTabLabel

                delegate: ChatRow {
                    width: historyList.width // qmllint disable unqualified
                    maxBubbleWidth: ChatRowRules.bubbleMaxWidth(historyList.Window.width) // qmllint disable unqualified
                    onReplyTapped: id => chat.groupPage.scrollToMessage(id) // qmllint disable unqualified
                    onLongPressed: row => chat.groupPage.requestMessageMenu(row) // qmllint disable unqualified
                    onReactionsTapped: row => chat.groupPage.showReactionDetailsOfRow(row) // qmllint disable unqualified
                }
            }

            // The mention navigation floats at the bottom right while no
            // suggestions are offered (then it stands beside them).
            Loader {
                anchors.right: parent.right
                anchors.rightMargin: 12
                anchors.bottom: parent.bottom
                anchors.bottomMargin: 8
                active: chat.groupPage.showMentionNav && !chat.groupPage.showsSuggestions
                sourceComponent: mentionNav
            }

            ChatSearchArea {
                anchors.top: parent.top
                anchors.topMargin: 8
                anchors.right: parent.right
                anchors.rightMargin: 12
                width: Math.min(360, parent.width - 24)
                visible: chat.groupPage.showSearchArea
                groupPage: chat.groupPage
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

        MentionSuggestionList {
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            visible: chat.groupPage.showsSuggestions
            suggestions: chat.groupPage.mentionSuggestions
            nav: chat.groupPage.showMentionNav ? mentionNav : null
            onSelected: row => chat.groupPage.insertMention(row)
        }

        ReplyBar {
            Layout.fillWidth: true
            visible: chat.groupPage.hasReply
            line: chat.groupPage.replyLine
            content: chat.groupPage.replyContent
            cancelLabel: chat.groupPage.cancelReplyLabel
            onCancelled: chat.groupPage.cancelReply()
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
                    Accessible.ignored: true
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

        ChatComposer {
            Layout.fillWidth: true
            visible: chat.groupPage.footer === GroupDetailScreenState.Composer
            groupPage: chat.groupPage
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

    // qmllint disable unqualified
    Component {
        id: mentionNav

        MentionNavButtons {
            hasOlder: chat.groupPage.hasOlderMention
            hasNewer: chat.groupPage.hasNewerMention
            olderUnread: chat.groupPage.olderUnreadMentions
            olderRead: chat.groupPage.olderReadMentions
            newerUnread: chat.groupPage.newerUnreadMentions
            newerRead: chat.groupPage.newerReadMentions
            onUpTapped: chat.groupPage.onMentionUp()
            onDownTapped: chat.groupPage.onMentionDown()
            onMentionButtonTapped: chat.groupPage.onMentionButton()
        }
    }
    // qmllint enable unqualified

    MessageMenuSheet {
        groupPage: chat.groupPage
    }

    ChatEmojiPickerSheet {
        groupPage: chat.groupPage
    }

    ReactionDetailsSheet {
        groupPage: chat.groupPage
    }
}
