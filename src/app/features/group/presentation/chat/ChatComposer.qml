import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The composer: a rounded field that grows with its text and the round send
// button (a ring while sending, then disabled). Enter sends, Shift+Enter
// starts a new line. The field reports its text and caret to the page's
// state, which decides the mention suggestions.
Pane {
    id: composer

    required property GroupDetailScreenState groupPage

    padding: 8
    Material.background: Theme.surface
    Material.elevation: 4

    function report() {
        composer.groupPage.composerEdited(field.text, field.selectionStart, field.selectionEnd, field.cursorPosition)
    }

    Connections {
        target: composer.groupPage
        function onComposerCaretRequested(position) { field.cursorPosition = position }
    }

    RowLayout {
        anchors.fill: parent
        spacing: 8

        ScrollView {
            Layout.fillWidth: true
            Layout.maximumHeight: 160

            TextArea {
                id: field

                leftPadding: 16
                rightPadding: 16
                topPadding: 12
                bottomPadding: 12
                placeholderText: composer.groupPage.composerHint
                text: composer.groupPage.composerText
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                Accessible.name: composer.groupPage.composerHint
                onTextChanged: composer.report()
                onCursorPositionChanged: composer.report()
                Keys.onReturnPressed: event => event.modifiers & Qt.ShiftModifier ? field.insert(field.cursorPosition, "\n") : composer.groupPage.sendChat()
                Keys.onEnterPressed: event => event.modifiers & Qt.ShiftModifier ? field.insert(field.cursorPosition, "\n") : composer.groupPage.sendChat()
                background: Rectangle {
                    radius: 20
                    color: Theme.surfaceContainerHigh
                }
            }
        }

        RoundButton {
            Layout.alignment: Qt.AlignBottom
            implicitWidth: 48
            implicitHeight: 48
            enabled: !composer.groupPage.isSending
            icon.source: composer.groupPage.isSending ? "" : Theme.iconSource("send")
            icon.width: 20
            icon.height: 20
            icon.color: Theme.onBrand
            text: composer.groupPage.sendLabel
            display: AbstractButton.IconOnly
            Accessible.name: text
            onClicked: composer.groupPage.sendChat()

            background: Rectangle {
                radius: width / 2
                color: Theme.brand
            }

            BusyIndicator {
                anchors.centerIn: parent
                visible: composer.groupPage.isSending
                running: visible
                width: 20
                height: 20
                padding: 0
                Material.accent: Theme.onBrand
            }
        }
    }
}
