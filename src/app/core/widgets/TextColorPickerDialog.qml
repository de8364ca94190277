import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavelin

// "Pilih Warna Teks": the sixteen swatches of `host`, four to a row (48-pixel
// circles 16 apart), and "Tutup". A tap, Enter or Space on a swatch chooses it;
// arrow keys move between swatches; "Tutup", Escape and a tap outside close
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
            keyNavigationEnabled: true
            activeFocusOnTab: true
            cellWidth: 64
            cellHeight: 64
            model: dialog.host.swatches
            Keys.onReturnPressed: dialog.host.choose(currentIndex)
            Keys.onEnterPressed: dialog.host.choose(currentIndex)
            Keys.onSpacePressed: dialog.host.choose(currentIndex)

            delegate: Item {
                id: cell

                required property int index
                required property var modelData

                width: 64
                height: 64

                Rectangle {
                    objectName: "swatch" + cell.index
                    anchors.fill: parent
                    anchors.margins: 8
                    radius: width / 2
                    color: cell.modelData.none ? Theme.onSurface : cell.modelData.color
                    border.width: grid.activeFocus && grid.currentIndex === cell.index ? 3 : 1 // qmllint disable unqualified
                    border.color: grid.activeFocus && grid.currentIndex === cell.index ? Theme.primary : Theme.outline // qmllint disable unqualified
                    Accessible.role: Accessible.Button
                    Accessible.name: cell.modelData.name
                    Accessible.onPressAction: dialog.host.choose(cell.index) // qmllint disable unqualified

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
