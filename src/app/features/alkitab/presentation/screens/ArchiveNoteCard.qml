import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.Material.impl
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// A note in the notes tab, a raised card: title and reference on one line,
// the note's first lines below, a chevron; tinted while it is the note shown
// beside the list.
ItemDelegate {
    id: card

    required property string noteId
    required property string title
    required property string reference
    required property string content
    property bool marked: false

    padding: 16
    Accessible.role: Accessible.ListItem
    Accessible.name: card.title + ", " + card.reference
    KeyActivation.group: "archiveNotes"

    background: Rectangle {
        radius: 12
        layer.enabled: true
        layer.effect: ElevationEffect {
            elevation: 2
        }
        color: card.marked ? Qt.rgba(Theme.primaryContainer.r, Theme.primaryContainer.g, Theme.primaryContainer.b, 0.4) : (card.hovered ? Theme.surfaceContainerHigh : Theme.surfaceContainerLow)
        border.width: 1
        border.color: Theme.outlineVariant
    }

    contentItem: RowLayout {
        spacing: 12

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8

            RowLayout {
                Layout.fillWidth: true
                spacing: 8

                Label {
                    Layout.fillWidth: true
                    text: card.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 16
                    font.bold: true
                    color: Theme.onSurface
                }

                Label {
                    text: card.reference
                    textFormat: Text.PlainText
                    font.pixelSize: 12
                    font.weight: Font.Medium
                    color: Theme.onSurfaceVariant
                }
            }

            Label {
                Layout.fillWidth: true
                text: card.content
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                maximumLineCount: 3
                elide: Text.ElideRight
                font.pixelSize: 14
                color: Theme.onSurface
            }
        }

        IconImage {
            Accessible.ignored: true
            source: Theme.iconSource("chevron_right")
            color: Theme.onSurfaceVariant
            sourceSize.width: 20
            sourceSize.height: 20
        }
    }
}
