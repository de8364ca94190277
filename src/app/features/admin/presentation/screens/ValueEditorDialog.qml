import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavelin

// The one-field editor of `host`: the title, the field (focused at once)
// with its suffix, hint and the line below it, "Batal" and "Simpan". Enter
// saves a one-line field; Escape and a tap outside cancel.
Dialog {
    id: dialog

    property ValueEditorHost host: ValueEditorHost {}

    font.family: Theme.bodyFont

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.foreground: Theme.onSurface
    Material.background: Theme.surfaceContainerHigh
    T.Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.4)
    }

    parent: T.Overlay.overlay
    modal: true
    focus: true
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, Theme.dialogMaxWidth) : Theme.dialogMaxWidth
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Connections {
        target: dialog.host
        function onChanged() {
            if (dialog.host.open) {
                field.text = dialog.host.text
                dialog.open()
            } else {
                dialog.close()
            }
        }
    }
    onOpened: field.forceActiveFocus(Qt.PopupFocusReason)
    onClosed: host.cancel()

    contentItem: ColumnLayout {
        spacing: 12
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.host.title

        Label {
            Layout.fillWidth: true
            text: dialog.host.title
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 20
            font.bold: true
            color: Theme.onSurface
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            TextArea {
                id: field

                objectName: "valueField"
                Layout.fillWidth: true
                Layout.preferredHeight: dialog.host.lines > 1 ? 120 : implicitHeight
                placeholderText: dialog.host.hint
                wrapMode: TextEdit.Wrap
                inputMethodHints: dialog.host.kind === ValueEditorHost.Digits ? Qt.ImhDigitsOnly : (dialog.host.kind === ValueEditorHost.Version ? Qt.ImhFormattedNumbersOnly : Qt.ImhMultiLine)
                Accessible.name: dialog.host.title
                onTextChanged: if (dialog.host.filtered(text) !== text) text = dialog.host.filtered(text)
                Keys.onReturnPressed: event => { if (dialog.host.lines > 1) event.accepted = false; else dialog.host.save(text) }
                Keys.onEnterPressed: event => { if (dialog.host.lines > 1) event.accepted = false; else dialog.host.save(text) }
                Keys.onTabPressed: nextItemInFocusChain().forceActiveFocus(Qt.TabFocusReason)
            }

            Label {
                visible: text !== ""
                text: dialog.host.suffix
                textFormat: Text.PlainText
                color: Theme.onSurfaceVariant
            }
        }

        Label {
            Layout.fillWidth: true
            visible: text !== ""
            text: dialog.host.belowText
            textFormat: Text.PlainText
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "editorCancel"
            text: dialog.host.cancelLabel
            flat: true
            font.capitalization: Font.MixedCase
            Accessible.name: text
            onClicked: dialog.host.cancel()
        }
        Button {
            objectName: "editorSave"
            text: dialog.host.saveLabel
            font.capitalization: Font.MixedCase
            Accessible.name: text
            Material.background: Theme.primary
            Material.foreground: Theme.onPrimary
            onClicked: dialog.host.save(field.text)
        }
    }
}
