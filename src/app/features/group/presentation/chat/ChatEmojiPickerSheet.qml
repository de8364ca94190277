import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The whole emoji picker for a reaction: ten columns with backspace and
// search in its bottom bar. A pick closes the sheet and reacts with it.
BottomSheet {
    id: sheet

    required property GroupDetailScreenState groupPage

    host: groupPage.sheets
    name: "emojiPicker"
    topRadius: 24

    Loader {
        width: parent.width
        height: 300
        active: sheet.groupPage.emojiPanel !== null
        sourceComponent: EmojiPanel {
            panel: sheet.groupPage.emojiPanel // qmllint disable unqualified
            columns: 10
            emojiSize: 28
            showBackspace: true
        }
    }
}
