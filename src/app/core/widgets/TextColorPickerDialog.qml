import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavelin

// "Pilih Warna Teks": the sixteen swatches of `host`, four to a row (48-pixel
// circles 16 apart), and "Tutup". A tap, Enter or Space on a swatch chooses it;
// arrow keys, Home and End move between swatches; "Tutup", Escape and a tap outside close
// the dialog without a choice.
Dialog {
    id: dialog

    property TextColorPickerHost host: TextColorPickerHost {}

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
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Connections {
        target: dialog.host
        function onChanged() { if (dialog.host.open) dialog.open(); else dialog.close() }
    }
    Component.onCompleted: if (host.open) open()
    onOpened: grid.forceActiveFocus(Qt.PopupFocusReason)
    onClosed: host.dismiss()

    contentItem: ColumnLayout {
        spacing: 16
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.host.title

        Label {
            text: dialog.host.title
            font.pixelSize: 20
            font.bold: true
            color: Theme.onSurface
        }

        GridView {
            id: grid

            objectName: "swatchGrid"
            Layout.preferredWidth: 256
            Layout.preferredHeight: 256
            interactive: false
            cellWidth: 64
            cellHeight: 64
            model: dialog.host.swatches
            Accessible.role: Accessible.List
            Accessible.name: dialog.host.title
            // The swatches are the keyboard's stops: the grid hands its
            // focus to the current one.
            onActiveFocusChanged: if (activeFocus && currentItem) currentItem.forceActiveFocus(Qt.TabFocusReason)

            delegate: Item {
                id: cell

                required property int index
                required property var modelData

                // The focus ring's corners.
                readonly property real radius: width / 2

                width: 64
                height: 64
                Accessible.role: Accessible.Button
                Accessible.name: cell.modelData.name
                Accessible.onPressAction: dialog.host.choose(cell.index) // qmllint disable unqualified
                KeyActivation.group: "textColors"
                KeyActivation.onActivated: dialog.host.choose(cell.index) // qmllint disable unqualified
                onActiveFocusChanged: if (activeFocus) grid.currentIndex = cell.index // qmllint disable unqualified

                Rectangle {
                    objectName: "swatch" + cell.index
                    anchors.fill: parent
                    anchors.margins: 8
                    radius: width / 2
                    color: cell.modelData.none ? Theme.onSurface : cell.modelData.color
                    border.width: 1
                    border.color: Theme.outline
                    Accessible.ignored: true

                    TapHandler {
                        onTapped: dialog.host.choose(cell.index) // qmllint disable unqualified
                    }
                }
            }
        }
    }

    footer: DialogButtonBox {
        Button {
            objectName: "colorDialogClose"
            text: dialog.host.closeLabel
            flat: true
            font.capitalization: Font.MixedCase
            Accessible.name: text
            onClicked: dialog.host.dismiss()
        }
    }
}
