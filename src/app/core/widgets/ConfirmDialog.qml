import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavelin

// A confirmation dialog: the title and text of `host`'s question, "Batal"
// and the confirm button in the question's colour (filled, or its text in
// the colour). Enter confirms; "Batal", Escape and a tap outside (when the
// question allows it) answer no.
Dialog {
    id: dialog

    property ConfirmDialogHost host: ConfirmDialogHost {}
    readonly property color toneColor: host.tone === ConfirmDialogHost.Error ? Theme.error : (host.tone === ConfirmDialogHost.Brand ? Theme.brand : (host.tone === ConfirmDialogHost.Success ? Theme.success : Theme.primary))
    // The label colour on the filled button. (A property named on<Upper>...
    // would read as a signal handler and give no colour.)
    readonly property color labelOnTone: host.tone === ConfirmDialogHost.Error ? Theme.onError : (host.tone === ConfirmDialogHost.Brand ? Theme.onBrand : (host.tone === ConfirmDialogHost.Success ? (Theme.dark ? Theme.surface : "white") : Theme.onPrimary))

    font.family: Theme.bodyFont

    // A popup stands in the window's overlay: it takes the theme itself.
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
    closePolicy: host.closesOnOutsideTap ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.CloseOnEscape

    Connections {
        target: dialog.host
        function onChanged() { if (dialog.host.open) dialog.open(); else dialog.close() }
    }
    Component.onCompleted: if (host.open) open()
    onOpened: confirmButton.forceActiveFocus(Qt.PopupFocusReason)
    onClosed: host.answer(false)

    // The title stands in the content: the style's own header loops on its
    // height in this Qt version.
    contentItem: ColumnLayout {
        spacing: 16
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

        Label {
            Layout.fillWidth: true
            text: dialog.host.text
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "confirmCancel"
            text: dialog.host.cancelLabel
            flat: true
            font.capitalization: Font.MixedCase
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: dialog.host.answer(false)
        }
        Button {
            id: confirmButton

            objectName: "confirmAccept"
            text: dialog.host.confirmLabel
            flat: !dialog.host.filled
            font.capitalization: Font.MixedCase
            Accessible.name: text
            Material.background: dialog.host.filled ? dialog.toneColor : "transparent"
            Material.foreground: dialog.host.filled ? dialog.labelOnTone : dialog.toneColor
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: dialog.host.answer(true)
        }
    }
}
