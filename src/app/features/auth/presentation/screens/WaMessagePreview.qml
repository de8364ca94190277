import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The message the user sends, in a box tinted with the success colour.
Rectangle {
    id: box

    property string label
    property string message

    implicitHeight: column.implicitHeight + 32
    radius: 12
    color: Qt.alpha(Theme.success, 0.12)
    border.width: 1
    border.color: Qt.alpha(Theme.success, 0.35)

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: box.width - 32
        spacing: 8

        Label {
            Layout.fillWidth: true
            text: box.label
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Theme.onSurfaceVariant
        }

        TextEdit {
            Layout.fillWidth: true
            text: box.message
            readOnly: true
            selectByMouse: true
            wrapMode: Text.Wrap
            font.family: Theme.bodyFont
            font.pixelSize: 16
            font.bold: true
            color: Theme.onSurface
            Accessible.name: box.label
        }
    }
}
