import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavelin

// The reader settings until their own dialog exists: the layout and the
// font size, saved on "Simpan".
Dialog {
    id: dialog

    required property AlkitabScreenState screenState

    objectName: "settingsDialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 420) : 420
    modal: true
    title: dialog.screenState.settingsTitle
    onAccepted: dialog.screenState.saveSettingsDraft()

    ColumnLayout {
        width: parent.width
        spacing: 12

        Label { text: dialog.screenState.modeLabel; font.bold: true }

        RowLayout {
            spacing: 8

            RadioButton {
                objectName: "paragraphModeButton"
                text: dialog.screenState.paragraphLabel
                checked: !dialog.screenState.draftListMode
                onClicked: dialog.screenState.draftListMode = false
            }

            RadioButton {
                objectName: "listModeButton"
                text: dialog.screenState.listLabel
                checked: dialog.screenState.draftListMode
                onClicked: dialog.screenState.draftListMode = true
            }
        }

        RowLayout {
            Layout.fillWidth: true

            Label { Layout.fillWidth: true; text: dialog.screenState.fontSizeLabel; font.bold: true }
            Label { text: dialog.screenState.draftFontSizeText; color: Theme.primary }
        }

        Slider {
            Layout.fillWidth: true
            from: 12
            to: 32
            stepSize: 1
            snapMode: Slider.SnapAlways
            value: dialog.screenState.draftFontSize
            Accessible.name: dialog.screenState.fontSizeLabel
            onMoved: dialog.screenState.draftFontSize = value
        }
    }

    footer: RowLayout {
        Item { Layout.fillWidth: true }

        Button {
            flat: true
            text: dialog.screenState.cancelLabel
            onClicked: dialog.reject()
        }

        Button {
            Layout.rightMargin: 16
            flat: true
            text: dialog.screenState.saveLabel
            Material.foreground: Theme.primary
            onClicked: dialog.accept()
        }
    }
}
