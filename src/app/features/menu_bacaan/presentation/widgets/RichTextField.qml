import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The multi-line rich-text field of the reading-menu pages, in a labelled
// box: a plain-text TextArea whose document the controller drives (styles
// painted by RichTextFieldBinding), always `lines` lines high and scrolling
// when the text is longer. Ctrl+B, Ctrl+I and Ctrl+U act on the selection.
LabeledBox {
    id: box

    required property HtmlTextEditingController controller
    property string placeholder: ""
    property int lines: 15
    readonly property alias textArea: area

    RichTextFieldBinding {
        id: binding

        controller: box.controller
        document: area.textDocument
        editor: area
        surface: Theme.surface
    }

    FontMetrics {
        id: metrics

        font: area.font
    }

    ScrollView {
        width: parent.width
        height: box.lines * Math.ceil(metrics.height * binding.lineHeight) + area.topPadding + area.bottomPadding

        TextArea {
            id: area

            objectName: "richTextArea"
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            persistentSelection: true
            selectByMouse: true
            placeholderText: box.placeholder
            background: null
            leftPadding: 0
            rightPadding: 0
            Accessible.name: box.label
            // Tab leaves the field rather than typing a tab.
            Keys.onTabPressed: area.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: area.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)

            Shortcut {
                sequence: "Ctrl+B"
                enabled: area.activeFocus
                onActivated: box.controller.toggleBold()
            }
            Shortcut {
                sequence: "Ctrl+I"
                enabled: area.activeFocus
                onActivated: box.controller.toggleItalic()
            }
            Shortcut {
                sequence: "Ctrl+U"
                enabled: area.activeFocus
                onActivated: box.controller.toggleUnderline()
            }
        }
    }
}
