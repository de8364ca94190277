import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// A digits-only field of the group settings with its helper text (up to
// three lines) below.
ColumnLayout {
    id: field

    property alias text: input.text
    property string helper: ""

    signal edited(string value)

    spacing: 4

    TextField {
        id: input

        leftPadding: 12
        rightPadding: 12
        Layout.fillWidth: true
        enabled: field.enabled
        inputMethodHints: Qt.ImhDigitsOnly
        validator: RegularExpressionValidator { regularExpression: /[0-9]*/ }
        Accessible.name: field.Accessible.name
        onTextEdited: field.edited(text)
        background: Rectangle {
            radius: 8
            color: input.enabled ? Theme.surface : Theme.surfaceContainerLow
            border.color: input.activeFocus ? Theme.primary : Theme.outline
        }
    }
    Label {
        Layout.fillWidth: true
        text: field.helper
        wrapMode: Text.Wrap
        maximumLineCount: 3
        elide: Text.ElideRight
        font.pixelSize: 12
        color: Theme.onSurfaceVariant
    }
}
