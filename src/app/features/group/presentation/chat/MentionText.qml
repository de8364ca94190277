import QtQuick
import QtQuick.Controls.Material
import Tavelin

// A message's text, shown as plain text: the names it mentions ("@" + name)
// bold in the mention colour, and the occurrences of `highlight` dark on
// yellow. Its implicit width is the text's natural width.
TextEdit {
    id: text

    property string content: ""
    property var mentionNames: []
    property bool isMine: false
    property string highlight: ""

    readOnly: true
    selectByMouse: false
    activeFocusOnPress: false
    textFormat: TextEdit.PlainText
    wrapMode: TextEdit.Wrap
    font.family: Theme.bodyFont
    font.pixelSize: 14
    color: isMine ? Theme.onBrand : Theme.onSurface
    Accessible.role: Accessible.StaticText
    Accessible.name: content

    MentionTextFormat {
        document: text.textDocument
        content: text.content
        mentionNames: text.mentionNames
        highlight: text.highlight
        mentionColor: ChatMentionRules.mentionColor(Theme.dark, Theme.onBrand, text.isMine)
    }
}
