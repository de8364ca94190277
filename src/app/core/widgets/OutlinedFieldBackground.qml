import QtQuick
import Tavelin

// The rounded outline of a text field (radius 12): the outline colour, the
// primary colour 2 wide while the field has focus.
Rectangle {
    property Item field: null

    implicitHeight: 52
    radius: 12
    color: "transparent"
    border.width: field && field.activeFocus ? 2 : 1
    border.color: field && field.activeFocus ? Theme.primary : Theme.outline
    opacity: field && !field.enabled ? 0.6 : 1.0
}
