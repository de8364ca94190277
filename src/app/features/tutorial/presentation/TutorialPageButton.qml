import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Tavelin

// A round page button of the PDF viewer, 48 across: a primary ring, or the
// brand fill when `filled`; outline colours and no reaction when disabled.
AbstractButton {
    id: button

    property string iconName: "chevron_right"
    property bool filled: false

    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: width / 2
        color: button.enabled && button.filled ? Theme.brand : "transparent"
        border.width: button.activeFocus ? 2 : 1
        border.color: button.enabled ? Theme.primary : Theme.outlineVariant
    }

    contentItem: Item {
        IconImage {
            Accessible.ignored: true
            anchors.centerIn: parent
            source: Theme.iconSource(button.iconName)
            sourceSize.width: 24
            sourceSize.height: 24
            color: !button.enabled ? Theme.outline : (button.filled ? Theme.onBrand : Theme.primary)
        }
    }
}
