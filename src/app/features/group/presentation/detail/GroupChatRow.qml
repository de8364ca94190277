import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// One history entry, plainly: the unread divider above it when it is the
// divider's entry, then the author and the text.
Item {
    id: row

    required property string userName
    required property string content
    required property bool isMine
    required property bool showsDivider

    implicitHeight: column.implicitHeight

    Column {
        id: column

        width: parent.width
        spacing: 4

        Rectangle {
            visible: row.showsDivider
            width: parent.width
            height: 2
            color: Theme.error
        }

        Pane {
            x: row.isMine ? row.width - width - 12 : 12
            width: Math.min(row.width * 0.75, Math.max(author.implicitWidth, text.implicitWidth) + 24)
            padding: 8
            Material.background: row.isMine ? Theme.brand : Theme.surfaceContainerHigh
            Material.elevation: 0

            Column {
                width: parent.width
                spacing: 2

                Label {
                    id: author

                    width: parent.width
                    text: row.userName
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    font.bold: true
                    color: row.isMine ? Theme.onBrand : Theme.primary
                }

                Label {
                    id: text

                    width: parent.width
                    text: row.content
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font.pixelSize: 14
                    color: row.isMine ? Theme.onBrand : Theme.onSurface
                }
            }
        }
    }
}
