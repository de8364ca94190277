import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// A bordered date field: a calendar icon, the label while empty or the chosen
// day, and a clear button once set (when `clearable`). A click, Space or
// Enter opens the date picker over the window.
AbstractButton {
    id: control

    property DateFieldState field: DateFieldState {}
    property bool clearable: true

    implicitHeight: 48
    implicitWidth: 200
    padding: 12
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: control.field.hasDate ? control.field.label + ": " + control.field.text : control.field.label

    onClicked: control.field.open()
    Keys.onReturnPressed: control.field.open()
    Keys.onEnterPressed: control.field.open()

    background: Rectangle {
        radius: 12
        color: "transparent"
        border.width: control.activeFocus ? 2 : 1
        border.color: control.activeFocus ? Theme.primary : Theme.outline
    }

    contentItem: RowLayout {
        spacing: 8

        ToolButton {
            enabled: false
            focusPolicy: Qt.NoFocus
            background: null
            padding: 0
            icon.source: Theme.iconSource("calendar_month")
            icon.width: 20
            icon.height: 20
            icon.color: Theme.onSurfaceVariant
        }
        Label {
            objectName: "dateText"
            Layout.fillWidth: true
            text: control.field.text
            elide: Text.ElideRight
            color: control.field.hasDate ? Theme.onSurface : Theme.onSurfaceVariant
        }
        ToolButton {
            objectName: "clearButton"
            visible: control.clearable && control.field.hasDate
            implicitWidth: 32
            implicitHeight: 32
            padding: 6
            icon.source: Theme.iconSource("picker_clear")
            icon.color: Theme.onSurfaceVariant
            icon.width: 16
            icon.height: 16
            Accessible.name: control.field.clearLabel
            ToolTip.text: control.field.clearLabel
            ToolTip.visible: hovered
            onClicked: control.field.clear()
        }
    }

    Loader {
        active: control.field.picker !== null
        sourceComponent: Item {
            DatePickerDialog {
                picker: control.field.picker // qmllint disable unqualified
                Component.onCompleted: open()
            }
        }
    }
}
