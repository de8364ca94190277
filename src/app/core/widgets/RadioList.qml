import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts

// A list of radio rows, one per entry of `options` ({label, value}); the row
// whose value is `selectedValue` is marked. Choosing a row emits
// chosen(value) and leaves `selectedValue` to the caller. Tab enters the
// list, the arrow keys move between rows, Space and Enter choose.
ColumnLayout {
    id: list

    property var options: []
    property var selectedValue
    property string accessibleName: ""

    signal chosen(var value)

    spacing: 0
    Accessible.role: Accessible.List
    Accessible.name: accessibleName

    Repeater {
        model: list.options

        delegate: RadioDelegate {
            id: row

            required property var modelData
            required property int index

            Layout.fillWidth: true
            text: modelData.label
            checked: modelData.value === list.selectedValue // qmllint disable unqualified
            autoExclusive: false
            checkable: false
            focusPolicy: Qt.StrongFocus
            Accessible.name: text
            Accessible.checkable: true
            Accessible.checked: checked
            Keys.onDownPressed: if (index < list.options.length - 1) nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason) // qmllint disable unqualified
            Keys.onUpPressed: if (index > 0) nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: list.chosen(modelData.value) // qmllint disable unqualified
        }
    }
}
