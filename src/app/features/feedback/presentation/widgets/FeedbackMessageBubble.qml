import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// One chat message: the user's own on the right in the primary container
// colour, the others on the left; the author line, the picture (a click
// opens it), the text and the time.
Item {
    id: row

    required property FeedbackDetailScreenState screenState
    required property bool isMe
    required property string authorLine
    required property string imageUrl
    required property string content
    required property string timeText

    implicitHeight: bubble.implicitHeight

    Rectangle {
        id: bubble

        readonly property color textColor: row.isMe ? Theme.onPrimaryContainer : Theme.onSurface

        anchors.right: row.isMe ? parent.right : undefined
        anchors.left: row.isMe ? undefined : parent.left
        width: Math.min(Math.ceil(bubbleColumn.implicitWidth) + 26, (Window.width > 0 ? Window.width : row.width) * 0.78, row.width)
        implicitHeight: bubbleColumn.implicitHeight + 20
        radius: 12
        color: row.isMe ? Theme.primaryContainer : Theme.surfaceContainerLow
        border.width: 1
        border.color: Theme.outlineVariant

        ColumnLayout {
            id: bubbleColumn

            x: 12
            y: 10
            width: bubble.width - 24
            spacing: 4

            Label {
                Layout.fillWidth: true
                text: row.authorLine
                elide: Text.ElideRight
                color: row.isMe ? bubble.textColor : Theme.primary
                font.pixelSize: 11
                font.bold: true
            }

            AbstractButton {
                visible: row.imageUrl !== ""
                implicitWidth: 220
                implicitHeight: 220
                Layout.maximumWidth: bubbleColumn.width
                Accessible.role: Accessible.Button
                Accessible.name: row.imageUrl
                onClicked: row.screenState.openImage(row.imageUrl)

                contentItem: NetworkImage {
                    source: row.imageUrl
                    fillMode: NetworkImageItem.PreserveAspectCrop
                }
            }

            Label {
                Layout.fillWidth: true
                visible: row.content !== ""
                text: row.content
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                color: bubble.textColor
                font.pixelSize: 14
            }

            Label {
                text: row.timeText
                color: bubble.textColor
                opacity: 0.8
                font.pixelSize: 10
            }
        }
    }
}
