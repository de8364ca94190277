import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// Who reacted to a message with what and when, one row per reaction.
BottomSheet {
    id: sheet

    required property GroupDetailScreenState groupPage

    host: groupPage.sheets
    name: "reactionDetails"
    topRadius: 24
    accessibleName: sheet.groupPage.reactionDetailsTitle

    ColumnLayout {
        width: parent.width
        spacing: 0

        Label {
            Layout.leftMargin: 16
            Layout.bottomMargin: 8
            text: sheet.groupPage.reactionDetailsTitle
            font.pixelSize: 16
            font.bold: true
        }

        ListView {
            id: list

            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(contentHeight, 420)
            Layout.bottomMargin: 8
            clip: true
            // The list is the one Tab stop (its rows have no action); the
            // arrows scroll it.
            activeFocusOnTab: true
            keyNavigationEnabled: true
            Accessible.role: Accessible.List
            Accessible.name: sheet.groupPage.reactionDetailsTitle
            model: sheet.groupPage.reactionDetailsRows
            Keys.onEscapePressed: sheet.host.dismiss()

            delegate: ItemDelegate {
                id: entry

                required property var modelData
                width: ListView.view.width
                height: 56
                focusPolicy: Qt.NoFocus
                Accessible.name: entry.modelData.name + " " + entry.modelData.emoji

                contentItem: RowLayout {
                    spacing: 12

                    ChatAvatar {
                        radius: 20
                        url: entry.modelData.avatarUrl
                        initial: entry.modelData.initial
                    }

                    Label {
                        Layout.fillWidth: true
                        text: entry.modelData.name
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                    }

                    Label {
                        text: entry.modelData.time
                        font.pixelSize: 12
                        color: Theme.onSurfaceVariant
                    }

                    Text {
                        text: entry.modelData.emoji
                        font.family: ChatMentionRules.emojiFont
                        font.pixelSize: 20
                    }
                }
            }
        }
    }
}
