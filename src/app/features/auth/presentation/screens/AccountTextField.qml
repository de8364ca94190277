import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// A labelled text field of the account pages: the label above, the
// outlined field under it. The owner keeps the text.
ColumnLayout {
    id: control

    property string label: ""
    property string hint: ""
    property string text: ""
    property int inputHints: Qt.ImhNone
    property alias field: input
    signal edited(string text)
    signal accepted()

    spacing: 8

    Label {
        text: control.label
        font.pixelSize: 16
        font.weight: Font.Medium
        color: Theme.primary
    }

    TextField {
        id: input

        Layout.fillWidth: true
        enabled: control.enabled
        placeholderText: control.hint
        inputMethodHints: control.inputHints
        selectByMouse: true
        text: control.text
        onTextEdited: control.edited(text)
        onAccepted: control.accepted()
        Accessible.name: control.label
        leftPadding: 16
        topPadding: 14
        bottomPadding: 14
        background: OutlinedFieldBackground { field: input }
    }
}
