import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The 24-hour time picker: the caller's help text, an hour and a minute
// wheel (arrow keys or the mouse wheel turn them, Tab moves between them),
// "Batal" and "Simpan". Enter saves, Escape or a tap outside cancels. The
// caller gives a TimePickerState and awaits it.
Dialog {
    id: dialog

    property TimePickerState picker: TimePickerState {}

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

    onOpened: hours.forceActiveFocus()
    onClosed: dialog.picker.cancel()

    Connections {
        target: dialog.picker
        function onClosed() { dialog.close() }
    }

    contentItem: ColumnLayout {
        spacing: 12

        Label {
            objectName: "helpText"
            Layout.fillWidth: true
            visible: text !== ""
            text: dialog.picker.helpText
            color: Theme.onSurfaceVariant
        }

        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 8

            Tumbler {
                id: hours

                objectName: "hourTumbler"
                model: 24
                visibleItemCount: 3
                currentIndex: dialog.picker.hour
                focusPolicy: Qt.StrongFocus
                activeFocusOnTab: true
                Accessible.name: dialog.picker.hourLabel
                onCurrentIndexChanged: dialog.picker.hour = currentIndex
                Keys.onUpPressed: dialog.picker.hour = dialog.picker.hour - 1
                Keys.onDownPressed: dialog.picker.hour = dialog.picker.hour + 1
                Keys.onReturnPressed: dialog.picker.accept()
                Keys.onEnterPressed: dialog.picker.accept()
                delegate: Label {
                    required property int index
                    text: index < 10 ? "0" + index : index
                    font.pixelSize: 28
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: hours.activeFocus && index === hours.currentIndex ? Theme.primary : Theme.onSurface // qmllint disable unqualified
                }
                background: Rectangle {
                    radius: 8
                    color: Theme.surfaceContainerHighest
                }
            }

            Label {
                text: ":"
                font.pixelSize: 28
                color: Theme.onSurface
            }

            Tumbler {
                id: minutes

                objectName: "minuteTumbler"
                model: 60
                visibleItemCount: 3
                currentIndex: dialog.picker.minute
                focusPolicy: Qt.StrongFocus
                activeFocusOnTab: true
                Accessible.name: dialog.picker.minuteLabel
                onCurrentIndexChanged: dialog.picker.minute = currentIndex
                Keys.onUpPressed: dialog.picker.minute = dialog.picker.minute - 1
                Keys.onDownPressed: dialog.picker.minute = dialog.picker.minute + 1
                Keys.onReturnPressed: dialog.picker.accept()
                Keys.onEnterPressed: dialog.picker.accept()
                delegate: Label {
                    required property int index
                    text: index < 10 ? "0" + index : index
                    font.pixelSize: 28
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    color: minutes.activeFocus && index === minutes.currentIndex ? Theme.primary : Theme.onSurface // qmllint disable unqualified
                }
                background: Rectangle {
                    radius: 8
                    color: Theme.surfaceContainerHighest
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
