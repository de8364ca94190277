import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The mention navigation: the older arrow, the "@" button and the newer
// arrow, each with its counts; what the taps do is the owner's.
Column {
    id: nav

    property bool hasOlder: false
    property bool hasNewer: false
    property int olderUnread: 0
    property int olderRead: 0
    property int newerUnread: 0
    property int newerRead: 0

    signal mentionButtonTapped()
    signal upTapped()
    signal downTapped()

    spacing: 8

    ArrowSlot {
        anchors.horizontalCenter: parent.horizontalCenter
        enabled: nav.hasOlder
        up: true
        tooltip: ChatMentionRules.olderMentionTooltip
        unread: nav.olderUnread
        read: nav.olderRead
        onTapped: nav.upTapped()
    }

    MentionButton {
        anchors.horizontalCenter: parent.horizontalCenter
        accessibleName: ChatMentionRules.mentionButtonLabel
        onClicked: nav.mentionButtonTapped()
    }

    ArrowSlot {
        anchors.horizontalCenter: parent.horizontalCenter
        enabled: nav.hasNewer
        up: false
        tooltip: ChatMentionRules.newerMentionTooltip
        unread: nav.newerUnread
        read: nav.newerRead
        onTapped: nav.downTapped()
    }
}
