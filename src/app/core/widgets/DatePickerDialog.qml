import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The date picker: a month of Indonesian day and month names in which only
// the days of the picker's range can be chosen. Arrow keys move the
// highlighted day, Page Up/Down the month; Enter or Space takes the day, Escape or a
// tap outside cancels. The caller gives a DatePickerState and awaits it.
Dialog {
    id: dialog

    property DatePickerState picker: DatePickerState {}

    font.family: Theme.bodyFont

    modal: true
    anchors.centerIn: Overlay.overlay
    padding: 16
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // Drawn without the style's shadow: it needs shader effects, which the
    // software scene graph lacks.
    background: Rectangle {
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    onOpened: grid.forceActiveFocus()
    onClosed: dialog.picker.cancel()

    Connections {
        target: dialog.picker
        function onClosed() { dialog.close() }
    }

    contentItem: ColumnLayout {
        spacing: 8

        Label {
            objectName: "selectedText"
            Layout.fillWidth: true
            text: dialog.picker.selectedText
            font.pixelSize: 20
            font.bold: true
            color: Theme.onSurface
        }

        RowLayout {
            Layout.fillWidth: true

            ToolButton {
                objectName: "previousMonth"
                enabled: dialog.picker.canShowPrevious
                icon.source: Theme.iconSource("chevron_left")
                icon.color: Theme.onSurfaceVariant
                Accessible.name: dialog.picker.previousMonthLabel
                ToolTip.text: dialog.picker.previousMonthLabel
                ToolTip.visible: hovered
                onClicked: dialog.picker.showMonth(-1)
            }
            Label {
                objectName: "monthTitle"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: dialog.picker.monthTitle
                font.bold: true
                color: Theme.onSurface
            }
            ToolButton {
                objectName: "nextMonth"
                enabled: dialog.picker.canShowNext
                icon.source: Theme.iconSource("chevron_left")
                icon.color: Theme.onSurfaceVariant
                rotation: 180
                Accessible.name: dialog.picker.nextMonthLabel
                ToolTip.text: dialog.picker.nextMonthLabel
                ToolTip.visible: hovered
                onClicked: dialog.picker.showMonth(1)
            }
        }

        DayOfWeekRow {
            Layout.preferredWidth: 7 * 44
            locale: grid.locale // qmllint disable
            delegate: Label {
                required property string shortName
                text: shortName
                horizontalAlignment: Text.AlignHCenter
                color: Theme.onSurfaceVariant
            }
        }

        MonthGrid {
            id: grid

            objectName: "monthGrid"
            Layout.preferredWidth: 7 * 44
            Layout.preferredHeight: 6 * 44
            locale: Qt.locale("id_ID") // qmllint disable
            year: dialog.picker.shownYear
            month: dialog.picker.shownMonth
            focus: true
            activeFocusOnTab: true
            Accessible.role: Accessible.Table
            Accessible.name: dialog.picker.selectedText

            Keys.onLeftPressed: dialog.picker.moveBy(-1)
            Keys.onRightPressed: dialog.picker.moveBy(1)
            Keys.onUpPressed: dialog.picker.moveBy(-7)
            Keys.onDownPressed: dialog.picker.moveBy(7)
            Keys.onPressed: event => { if (event.key === Qt.Key_PageUp || event.key === Qt.Key_PageDown) dialog.picker.showMonth(event.key === Qt.Key_PageUp ? -1 : 1) }
            Keys.onReturnPressed: dialog.picker.accept()
            Keys.onEnterPressed: dialog.picker.accept()
            Keys.onSpacePressed: dialog.picker.accept()
            onClicked: date => dialog.picker.selectDate(date)

            delegate: Control {
                id: cell

                required property int year
                required property int month
                required property int day
                required property bool today
                readonly property bool chosen: dialog.picker.selectedKey === cell.year * 10000 + cell.month * 100 + cell.day // qmllint disable unqualified

                implicitWidth: 40
                implicitHeight: 40
                visible: cell.month === grid.month // qmllint disable unqualified
                enabled: dialog.picker.isSelectable(cell.year, cell.month, cell.day) // qmllint disable unqualified
                Accessible.role: Accessible.Button
                Accessible.name: dialog.picker.dayText(cell.year, cell.month, cell.day) // qmllint disable unqualified
                Accessible.selected: chosen

                background: Rectangle {
                    anchors.centerIn: parent
                    width: 36
                    height: 36
                    radius: 18
                    color: cell.chosen ? Theme.primary : "transparent"
                    border.width: cell.today && !cell.chosen ? 1 : 0
                    border.color: Theme.primary
                }
                contentItem: Label {
                    text: cell.day
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: cell.enabled ? 1 : 0.38
                    color: cell.chosen ? Theme.onPrimary : Theme.onSurface
                }
            }
        }
    }

    footer: DialogButtonBox {
        background: null
        Button {
            objectName: "cancelButton"
            text: dialog.picker.cancelLabel
            font.capitalization: Font.MixedCase
            flat: true
            Material.foreground: Theme.primary
            onClicked: dialog.picker.cancel()
        }
        Button {
            objectName: "confirmButton"
            text: dialog.picker.confirmLabel
            font.capitalization: Font.MixedCase
            flat: true
            Material.foreground: Theme.primary
            onClicked: dialog.picker.accept()
        }
    }
}
