import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The content of a page that is not built yet: its name and the arguments it
// was opened with.
ColumnLayout {
    id: body

    required property string routeName
    required property var routeArguments

    spacing: 8

    Label {
        Layout.alignment: Qt.AlignHCenter
        text: body.routeName
        font.family: Theme.displayFont
        font.pixelSize: 36
        font.bold: true
        color: Theme.displayText
    }

    Repeater {
        model: Placeholder.argumentLines(body.routeArguments)

        Label {
            required property string modelData

            Layout.alignment: Qt.AlignHCenter
            text: modelData
            textFormat: Text.PlainText
            font.pixelSize: 16
            color: Theme.onSurfaceVariant
        }
    }
}
