import QtQuick
import QtQuick.Controls.Material
import Tavelin

// One row of the chat list, from the history model's roles: the day header
// when the entry opens a day, the unread divider on the divider's entry, and
// the entry itself (a bubble, a member-joined notice or a system notice).
// While the entry is highlighted its row pulses in the warning colour.
Column {
    id: row

    required property int index
    required property int kind
    required property string dayHeader
    required property bool showsDivider
    required property string dividerText
    required property bool isMine
    required property string author
    required property string content
    required property string clockText
    required property string avatarUrl
    required property string avatarInitial
    required property string joinedText
    required property bool hasReply
    required property string replyAuthor
    required property string replyContent
    required property var replyId
    required property list<string> mentionNames
    required property bool highlighted
    required property string searchHighlight
    required property list<string> reactionEmojis
    required property int reactionCount

    property real maxBubbleWidth: 504

    signal replyTapped(var id)
    signal longPressed(int index)
    signal reactionsTapped(int index)

    // The day header and the divider are built only on the rows that show
    // them.
    Loader {
        active: row.dayHeader !== ""
        visible: active
        width: row.width
        sourceComponent: ChatDayHeader {
            text: row.dayHeader // qmllint disable unqualified
        }
    }

    Loader {
        active: row.showsDivider
        visible: active
        width: row.width
        sourceComponent: UnreadDivider {
            text: row.dividerText // qmllint disable unqualified
        }
    }

    Item {
        objectName: "chatEntry"
        width: row.width
        implicitHeight: entry.implicitHeight
        // A message is reached by Tab; the menu key or Shift+F10 opens its
        // menu, as the long press does.
        activeFocusOnTab: row.kind === GroupHistoryModel.Chat
        Accessible.role: Accessible.ListItem
        Accessible.name: row.kind === GroupHistoryModel.Chat ? row.author + ": " + row.content + ", " + row.clockText : row.joinedText
        Keys.onMenuPressed: row.longPressed(row.index)
        Keys.onPressed: event => {
            if (event.key === Qt.Key_F10 && (event.modifiers & Qt.ShiftModifier) && activeFocusOnTab) {
                row.longPressed(row.index)
                event.accepted = true
            }
        }

        // A long press, or a right click, anywhere on a message's row (its
        // full width, not only the bubble) asks for the message menu. Below
        // the entry, so that the reply quote and the reactions keep their
        // taps; a drag still scrolls the list.
        MouseArea {
            anchors.fill: parent
            enabled: row.kind === GroupHistoryModel.Chat
            acceptedButtons: Qt.LeftButton | Qt.RightButton
            onPressAndHold: mouse => {
                if (mouse.button === Qt.LeftButton)
                    row.longPressed(row.index)
            }
            onClicked: mouse => {
                if (mouse.button === Qt.RightButton)
                    row.longPressed(row.index)
            }
        }

        // The pulse exists while the row is highlighted.
        Loader {
            anchors.fill: parent
            active: row.highlighted
            sourceComponent: Rectangle {
                id: pulse

                color: "transparent"

                SequentialAnimation {
                    running: true
                    loops: Animation.Infinite

                    ColorAnimation {
                        target: pulse
                        property: "color"
                        from: "transparent"
                        to: Qt.rgba(GroupColors.warning.r, GroupColors.warning.g, GroupColors.warning.b, 0.3)
                        duration: 500
                    }

                    ColorAnimation {
                        target: pulse
                        property: "color"
                        to: "transparent"
                        duration: 500
                    }
                }
            }
        }

        Loader {
            id: entry

            width: parent.width
            sourceComponent: row.kind === GroupHistoryModel.Chat ? bubble : row.kind === GroupHistoryModel.MemberJoined ? joined : system
        }
    }

    // The entries read the row's roles from inside their components.
    // qmllint disable unqualified
    Component {
        id: bubble

        ChatBubble {
            isMine: row.isMine
            author: row.author
            content: row.content
            clockText: row.clockText
            avatarUrl: row.avatarUrl
            avatarInitial: row.avatarInitial
            hasReply: row.hasReply
            replyAuthor: row.replyAuthor
            replyContent: row.replyContent
            mentionNames: row.mentionNames
            searchHighlight: row.searchHighlight
            reactionEmojis: row.reactionEmojis
            reactionCount: row.reactionCount
            maxBubbleWidth: row.maxBubbleWidth
            onReplyTapped: row.replyTapped(row.replyId)
            onReactionsTapped: row.reactionsTapped(row.index)
        }
    }

    Component {
        id: joined

        MemberJoinedNotice {
            text: row.joinedText
            clockText: row.clockText
            avatarUrl: row.avatarUrl
            avatarInitial: row.avatarInitial
        }
    }

    Component {
        id: system

        SystemBadge {
            content: row.content
            clockText: row.clockText
        }
    }
    // qmllint enable unqualified
}
