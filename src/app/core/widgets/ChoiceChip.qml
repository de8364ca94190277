import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// A chip: its label, marked while `selected` (the caller decides: a tap
// emits clicked() and leaves `selected` alone, so a chip moves only when the
// state says so). With `removable` it carries a delete button that emits
// removeRequested(); with `showCheck` a selected chip shows a check mark
// (a filter chip). Space and Enter tap it; Delete and Backspace remove it.
AbstractButton {
    id: chip

    property bool selected: false
    property bool removable: false
    property bool showCheck: false
    property color selectedColor: Theme.secondaryContainer
    property color onSelectedColor: Theme.onSecondaryContainer

    signal removeRequested()

    readonly property color foreground: selected ? onSelectedColor : Theme.onSurfaceVariant

    implicitHeight: 32
    implicitWidth: implicitContentWidth + leftPadding + rightPadding
    leftPadding: showCheck && selected ? 8 : 12
    rightPadding: removable ? 4 : 12
    focusPolicy: Qt.StrongFocus
    hoverEnabled: true

    Accessible.role: Accessible.Button
    Accessible.name: text
    Accessible.checkable: true
    Accessible.checked: selected

    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    Keys.onDeletePressed: if (removable) removeRequested()
    Keys.onPressed: (event) => { if (event.key === Qt.Key_Backspace && removable) { removeRequested(); event.accepted = true } }

    background: Rectangle {
        radius: 8
        color: chip.selected ? chip.selectedColor : "transparent"
        border.width: chip.selected ? 0 : 1
        border.color: Theme.outline

        Rectangle {
            anchors.fill: parent
            radius: parent.radius
            color: chip.foreground
            opacity: chip.down ? 0.12 : (chip.hovered ? 0.08 : 0)
        }
    }

    contentItem: RowLayout {
        spacing: 6

        IconLabel {
            visible: chip.showCheck && chip.selected
            icon.source: Theme.iconSource("check")
            icon.width: 18
            icon.height: 18
            icon.color: chip.foreground
        }
        Label {
            text: chip.text
            textFormat: Text.PlainText
            font.pixelSize: 14
            font.weight: Font.Medium
            color: chip.foreground
            elide: Text.ElideRight
            Layout.maximumWidth: 280
        }
        ToolButton {
            objectName: "chipRemove"
            visible: chip.removable
            implicitWidth: 24
            implicitHeight: 24
            padding: 0
            topInset: 0
            bottomInset: 0
            focusPolicy: Qt.NoFocus
            icon.source: Theme.iconSource("close")
            icon.width: 16
            icon.height: 16
            icon.color: chip.foreground
            Accessible.name: "Hapus " + chip.text
            onClicked: chip.removeRequested()
        }
    }
}
