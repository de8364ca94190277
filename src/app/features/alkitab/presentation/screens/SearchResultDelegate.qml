import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One found verse: its label in bold with a chevron, the verse text below,
// a divider under it; the whole row opens it.
ItemDelegate {
    id: row

    required property int index
    required property string label
    required property string verseText

    signal opened(int index)

    padding: 16
    topPadding: 12
    bottomPadding: 12
    Accessible.name: row.label
    onClicked: row.opened(row.index)

    contentItem: ColumnLayout {
        spacing: 4

        RowLayout {
            Layout.fillWidth: true

            Label {
                Layout.fillWidth: true
                text: row.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.primary
                font.bold: true
            }

            IconImage {
                source: Theme.iconSource("chevron_right")
                color: Theme.onSurfaceVariant
                sourceSize.width: 20
                sourceSize.height: 20
            }
        }

        Label {
            Layout.fillWidth: true
            text: row.verseText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.outlineVariant
    }
}
