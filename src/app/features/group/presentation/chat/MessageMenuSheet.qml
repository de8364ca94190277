import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The message menu: the quick reactions and the button for the whole emoji
// picker, then "Reply" and "Copy". Each choice closes the menu and is the
// page's to carry out.
BottomSheet {
    id: sheet

    required property GroupDetailScreenState groupPage

    host: groupPage.sheets
    name: "messageMenu"
    topRadius: 24
    maxWidth: 100000
    scrimOpacity: 0.54
    dragHandle: false

    ColumnLayout {
        width: parent.width
        spacing: 0

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 8

            Repeater {
                model: sheet.groupPage.quickReactions

                ToolButton {
                    id: quick
                    required property string modelData
                    Layout.fillWidth: true
                    Layout.preferredHeight: 52
                    Accessible.name: quick.modelData
                    KeyActivation.group: "quickReactions"
                    contentItem: Text {
                        text: quick.modelData
                        font.family: ChatMentionRules.emojiFont
                        font.pixelSize: 28
                        horizontalAlignment: Text.AlignHCenter
                        verticalAlignment: Text.AlignVCenter
                    }
                    onClicked: sheet.groupPage.menuReact(quick.modelData) // qmllint disable unqualified
                }
            }

            RoundButton {
                Layout.alignment: Qt.AlignVCenter
                icon.source: Theme.iconSource("add")
                display: AbstractButton.IconOnly
                text: ChatMentionRules.moreReactionsLabel
                Accessible.name: text
                KeyActivation.group: "quickReactions"
                onClicked: sheet.groupPage.menuPicker()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.outlineVariant
        }

        ItemDelegate {
            Layout.fillWidth: true
            icon.source: Theme.iconSource("reply")
            text: ChatMentionRules.replyText
            onClicked: sheet.groupPage.menuReply()
        }

        ItemDelegate {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            icon.source: Theme.iconSource("content_copy")
            text: ChatMentionRules.copyText
            onClicked: sheet.groupPage.menuCopy()
        }
    }
}
