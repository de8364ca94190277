import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// One member list of the group settings page, or its empty text.
ColumnLayout {
    id: memberList

    required property GroupSettingsScreenState screenState
    required property string list
    required property ListModelBase members
    property string emptyText: ""

    spacing: 0

    Label {
        Layout.fillWidth: true
        Layout.topMargin: 4
        visible: memberList.members.count === 0 && memberList.emptyText !== ""
        text: memberList.emptyText
        color: Theme.onSurfaceVariant
    }

    Repeater {
        model: memberList.members

        delegate: GroupMemberRowView {
            Layout.fillWidth: true
            creatorLabel: memberList.screenState.texts.creator // qmllint disable unqualified
            pendingLabel: memberList.screenState.texts.pending // qmllint disable unqualified
            moderatorLabel: memberList.screenState.texts.moderator // qmllint disable unqualified
            photoLabel: memberList.screenState.texts.photo // qmllint disable unqualified
            group: "members-" + memberList.list // qmllint disable unqualified
            onTapped: row => memberList.screenState.memberTapped(memberList.list, row) // qmllint disable unqualified
            onAvatarTapped: row => memberList.screenState.avatarTapped(memberList.list, row) // qmllint disable unqualified
        }
    }
}
