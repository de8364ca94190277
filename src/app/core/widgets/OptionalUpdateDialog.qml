import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The optional-update dialog: "Nanti" closes it (rejected), "Perbarui"
// closes it and asks for the update (accepted).
Dialog {
    id: dialog

    property string latestVersion: ""

    font.family: Theme.bodyFont

    modal: true
    anchors.centerIn: parent
    width: Math.min(parent ? parent.width - 48 : Theme.dialogMaxWidth, Theme.dialogMaxWidth)
    closePolicy: Popup.CloseOnEscape

    // The title stands in the content: the style's own header loops on its
    // height in this Qt version.
    contentItem: ColumnLayout {
        spacing: 16

        Label {
            Layout.fillWidth: true
            text: VersionGate.optionalTitle
            wrapMode: Text.Wrap
            font.pixelSize: 20
            font.bold: true
            color: Theme.onSurface
        }

        Label {
            Layout.fillWidth: true
            text: VersionGate.optionalText(dialog.latestVersion)
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
    }

    footer: DialogButtonBox {
        Button {
            text: VersionGate.laterLabel
            flat: true
            onClicked: dialog.reject()
        }
        Button {
            text: VersionGate.updateLabel
            highlighted: true
            onClicked: dialog.accept()
        }
    }
}
