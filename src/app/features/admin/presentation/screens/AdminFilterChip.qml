import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// A filter chip of the user list: selected, filled and bordered in its
// colour with the text readable on it; otherwise on the highest surface
// container with an outline-variant border. An optional leading icon.
AbstractButton {
    id: chip

    property bool selected: false
    property color chipColor: Theme.brand
    property color textOnChip: "white"
    property string iconName: ""
    property color iconColor: Theme.primary

    readonly property color foreground: selected ? textOnChip : Theme.onSurface

    checkable: false
    focusPolicy: Qt.StrongFocus
    implicitHeight: 32
    implicitWidth: contentItem.implicitWidth + 24
    Accessible.role: Accessible.CheckBox
    Accessible.checked: selected
    Accessible.name: text
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 8
        color: chip.selected ? chip.chipColor : Theme.surfaceContainerHighest
        border.width: 1
        border.color: chip.selected ? chip.chipColor : Theme.outlineVariant
        Behavior on color { ColorAnimation { duration: 150 } }
    }

    contentItem: RowLayout {
        spacing: 4

        IconImage {
            Accessible.ignored: true
            visible: chip.iconName !== ""
            Layout.preferredWidth: 15
            Layout.preferredHeight: 15
            sourceSize.width: 15; sourceSize.height: 15
            source: chip.iconName !== "" ? Theme.iconSource(chip.iconName) : ""
            color: chip.selected ? chip.foreground : chip.iconColor
        }
        Label {
            text: chip.text
            textFormat: Text.PlainText
            font.pixelSize: 13
            font.bold: true
            color: chip.foreground
        }
    }
}
