import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The message being answered, above the composer: "Membalas ke: <name>",
// one line of its text and a button that cancels the reply.
Rectangle {
    id: bar

    property string line: ""
    property string content: ""
    property string cancelLabel: ""

    signal cancelled()

    implicitHeight: replyRow.implicitHeight + 16
    color: Theme.surfaceContainerHighest

    RowLayout {
        id: replyRow

        anchors.fill: parent
        anchors.margins: 8
        anchors.leftMargin: 12
        spacing: 8

        IconImage {
            source: Theme.iconSource("reply")
            sourceSize.width: 20
            sourceSize.height: 20
            color: Theme.primary
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0

            Label {
                Layout.fillWidth: true
                text: bar.line
                textFormat: Text.PlainText
                color: Theme.primary
                font.pixelSize: 12
                font.bold: true
                elide: Text.ElideRight
            }

            Label {
                Layout.fillWidth: true
                text: bar.content
                textFormat: Text.PlainText
                color: Theme.onSurfaceVariant
                font.pixelSize: 12
                elide: Text.ElideRight
                maximumLineCount: 1
                wrapMode: Text.NoWrap
            }
        }

        ToolButton {
            icon.source: Theme.iconSource("close")
            icon.width: 16
            icon.height: 16
            text: bar.cancelLabel
            display: AbstractButton.IconOnly
            Accessible.name: text
            onClicked: bar.cancelled()
        }
    }
}
