import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The prologue tab: one card per prologue text, or the empty text.
Item {
    id: view

    required property ReadingDetailScreenState screenState

    Label {
        anchors.centerIn: parent
        visible: view.screenState.prologueCount === 0
        text: view.screenState.noPrologueText
        color: Theme.onSurfaceVariant
        font.pixelSize: 14
    }

    ListView {
        anchors.fill: parent
        visible: view.screenState.prologueCount > 0
        clip: true
        topMargin: 16
        bottomMargin: 16
        spacing: 12
        model: view.screenState.prologueCount
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        delegate: Pane {
            id: card

            required property int index

            x: 16
            width: ListView.view.width - 32
            padding: 16
            Material.elevation: 1
            Material.background: Theme.surfaceContainerLow

            ColumnLayout {
                width: parent.width
                spacing: 8

                Label {
                    visible: text !== ""
                    text: view.screenState.prologueHeading(card.index) // qmllint disable unqualified
                    font.bold: true
                    font.pixelSize: 16
                    color: Theme.primary
                }

                MenuSeparator {
                    visible: view.screenState.prologueHeading(card.index) !== "" // qmllint disable unqualified
                    Layout.fillWidth: true
                    padding: 0
                }

                Label {
                    Layout.fillWidth: true
                    textFormat: Text.RichText
                    wrapMode: Text.Wrap
                    text: view.screenState.prologueHtml(card.index, Theme.dark) // qmllint disable unqualified
                    font.family: view.screenState.fontFamily // qmllint disable unqualified
                    font.pixelSize: view.screenState.fontSize // qmllint disable unqualified
                    lineHeight: 1.6
                    color: Theme.onSurface
                }
            }
        }
    }
}
