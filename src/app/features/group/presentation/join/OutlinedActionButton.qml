import QtQuick
import QtQuick.Controls.Material
import Tavelin

// An outlined button: its label, icon and border in `tint`.
Button {
    id: control

    property color tint: Theme.primary

    implicitHeight: 48
    topInset: 0
    bottomInset: 0
    flat: true
    font.bold: true
    font.capitalization: Font.MixedCase
    Material.foreground: control.tint
    icon.color: control.tint
    Accessible.name: control.text

    background: Rectangle {
        radius: 12
        color: control.down ? Qt.rgba(control.tint.r, control.tint.g, control.tint.b, 0.12)
                            : (control.hovered ? Qt.rgba(control.tint.r, control.tint.g, control.tint.b, 0.06) : "transparent")
        border.width: 1
        border.color: control.tint
        opacity: control.enabled ? 1 : 0.5
    }
}
