import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The start date of the group settings: the day in the long form, or the
// request to pick one; a click opens the date choice when it may change.
AbstractButton {
    id: control

    required property GroupSettingsScreenState screenState

    objectName: "startDateField"
    implicitHeight: 48
    implicitWidth: 200
    padding: 12
    enabled: screenState.canEditStartDate
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: screenState.texts.startDateLabel + ": " + screenState.startDateText
    onClicked: screenState.chooseStartDate()
    Keys.onReturnPressed: screenState.chooseStartDate()
    Keys.onEnterPressed: screenState.chooseStartDate()

    background: Rectangle {
        radius: 8
        color: control.enabled ? Theme.surface : Theme.surfaceContainerLow
        border.width: 1
        border.color: Theme.outline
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
            objectName: "startDateText"
            Layout.fillWidth: true
            text: control.screenState.startDateText
            elide: Text.ElideRight
            color: control.screenState.hasStartDate ? Theme.onSurface : Theme.onSurfaceVariant
        }
    }

    Loader {
        active: control.screenState.startField.picker !== null
        sourceComponent: Item {
            DatePickerDialog {
                picker: control.screenState.startField.picker // qmllint disable unqualified
                Component.onCompleted: open()
            }
        }
    }
}
