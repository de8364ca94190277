import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The one-line summary of a user's devices; a tap opens the activity page
// with `title` and `path`, and the card reads the record again when that
// page closes.
ItemDelegate {
    id: card

    required property QtObject navigator
    required property string path
    required property string title

    readonly property DeviceActivityCardState cardState: DeviceActivityCardState {
        navigator: card.navigator
        path: card.path
        title: card.title
    }
    readonly property color toneColor: cardState.toneColor(Theme.dark)

    Layout.fillWidth: true
    padding: 16
    Accessible.name: cardState.phase === DeviceActivityCardState.Loaded ? cardState.heading + ", " + cardState.statusLine : cardState.message
    focusPolicy: Qt.StrongFocus
    onClicked: card.cardState.open()

    background: Rectangle {
        radius: 16
        color: card.down ? Theme.surfaceContainerHighest : Theme.surfaceContainerLow
        border.width: card.visualFocus ? 2 : 1
        border.color: card.visualFocus ? Theme.primary : Theme.outlineVariant
    }

    contentItem: RowLayout {
        spacing: 14

        Rectangle {
            Layout.preferredWidth: 44
            Layout.preferredHeight: 44
            radius: 12
            color: Qt.alpha(card.toneColor, 0.14)

            IconImage {
                Accessible.ignored: true
                anchors.centerIn: parent
                width: 24
                height: 24
                source: Theme.iconSource(card.cardState.platformIcon)
                sourceSize.width: 24
                sourceSize.height: 24
                color: card.toneColor
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                visible: card.cardState.phase !== DeviceActivityCardState.Loaded
                text: card.cardState.message
                color: Theme.onSurfaceVariant
                wrapMode: Text.Wrap
            }
            Label {
                Layout.fillWidth: true
                visible: card.cardState.phase === DeviceActivityCardState.Loaded
                text: card.cardState.heading
                font.pixelSize: 12
                color: Theme.onSurfaceVariant
            }
            Label {
                Layout.fillWidth: true
                visible: card.cardState.phase === DeviceActivityCardState.Loaded
                text: card.cardState.statusLine
                font.bold: true
                color: Theme.onSurface
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                visible: card.cardState.phase === DeviceActivityCardState.Loaded && text !== ""
                text: card.cardState.modelLine
                font.pixelSize: 13
                color: Theme.onSurfaceVariant
                elide: Text.ElideRight
            }
        }

        IconImage {
            Accessible.ignored: true
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            source: Theme.iconSource("chevron_right")
            sourceSize.width: 24
            sourceSize.height: 24
            color: Theme.onSurfaceVariant
        }
    }
}
