import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavelin

// The account deletion's two steps over a DeleteAccountDialogState: the
// word "HAPUS", then the password. Only "Batal" (or Escape) closes it
// without a result; a tap outside does nothing.
Dialog {
    id: dialog

    required property DeleteAccountDialogState dialogState

    font.family: Theme.bodyFont

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.error
    Material.foreground: Theme.onSurface
    Material.background: Theme.surfaceContainerHigh
    T.Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.4)
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : 400, 440)
    modal: true
    focus: true
    closePolicy: Popup.CloseOnEscape
    padding: 24

    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    onOpened: dialog.dialogState.passwordStep ? passwordField.forceActiveFocus() : wordField.forceActiveFocus()
    onClosed: dialog.dialogState.cancel()

    Connections {
        target: dialog.dialogState
        function onClosed() { dialog.close() }
    }

    header: RowLayout {
        spacing: 10
        IconImage {
            Accessible.ignored: true
            Layout.leftMargin: 24
            Layout.topMargin: 24
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            source: Theme.iconSource("warning_amber")
            sourceSize.width: 24
            sourceSize.height: 24
            color: Theme.error
        }
        Label {
            objectName: "dialogTitle"
            Layout.fillWidth: true
            Layout.topMargin: 24
            Layout.rightMargin: 24
            text: dialog.dialogState.title
            font.pixelSize: 20
            font.bold: true
            color: Theme.onSurface
        }
    }

    contentItem: ColumnLayout {
        spacing: 12

        // The confirmation step.
        Label {
            Layout.fillWidth: true
            visible: !dialog.dialogState.passwordStep
            text: dialog.dialogState.confirmText
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }
        Label {
            Layout.fillWidth: true
            visible: !dialog.dialogState.passwordStep
            textFormat: Text.StyledText
            text: dialog.dialogState.typePrefix + "<b><font color=\"" + Theme.error + "\">" + dialog.dialogState.confirmationWord + "</font></b>" + dialog.dialogState.typeSuffix
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
        TextField {
            id: wordField

            objectName: "wordField"
            Layout.fillWidth: true
            visible: !dialog.dialogState.passwordStep
            placeholderText: dialog.dialogState.confirmationWord
            font.capitalization: Font.AllUppercase
            inputMethodHints: Qt.ImhUppercaseOnly | Qt.ImhNoPredictiveText
            Accessible.name: dialog.dialogState.confirmationWord
            text: dialog.dialogState.confirmation
            onTextEdited: dialog.dialogState.confirmation = text
            onAccepted: dialog.dialogState.proceed()
        }

        // The password step.
        Label {
            Layout.fillWidth: true
            visible: dialog.dialogState.passwordStep
            text: dialog.dialogState.passwordText
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }
        PasswordField {
            id: passwordField

            objectName: "passwordField"
            Layout.fillWidth: true
            visible: dialog.dialogState.passwordStep
            placeholderText: dialog.dialogState.passwordLabel
            Accessible.name: dialog.dialogState.passwordLabel
            obscured: dialog.dialogState.obscured
            text: dialog.dialogState.password
            onTextEdited: dialog.dialogState.password = text
            onToggleRequested: dialog.dialogState.toggleObscured()
            onVisibleChanged: if (visible) forceActiveFocus()
            onAccepted: dialog.dialogState.submit()
        }
    }

    footer: DialogButtonBox {
        background: null
        padding: 16
        Button {
            objectName: "cancelButton"
            text: dialog.dialogState.cancelLabel
            flat: true
            font.capitalization: Font.MixedCase
            Material.foreground: Theme.primary
            onClicked: dialog.dialogState.cancel()
        }
        Button {
            objectName: "confirmButton"
            text: dialog.dialogState.passwordStep ? dialog.dialogState.deleteLabel : dialog.dialogState.continueLabel
            enabled: dialog.dialogState.passwordStep ? dialog.dialogState.passwordOk : dialog.dialogState.wordOk
            highlighted: true
            font.capitalization: Font.MixedCase
            Material.background: Theme.error
            Material.foreground: Theme.onError
            onClicked: dialog.dialogState.passwordStep ? dialog.dialogState.submit() : dialog.dialogState.proceed()
        }
    }
}
