import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The highlights tab: each highlight's colour, reference and "Di-stabilo".
Item {
    id: tab

    required property ArchiveScreenState screenState

    ArchiveEmptyState {
        anchors.centerIn: parent
        width: parent.width
        visible: !tab.screenState.hasHighlights
        iconName: "border_color"
        text: tab.screenState.highlightsEmptyText
    }

    ConstrainedContent {
        anchors.fill: parent
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        visible: tab.screenState.hasHighlights
        maxWidth: tab.screenState.maxBodyWidth

        ListView {
            objectName: "archiveHighlights"
            clip: true
            model: tab.screenState.highlights
            ScrollBar.vertical: ScrollBar {}

            delegate: ArchiveListRow {
                id: row

                required property int index
                required property string reference
                required property color swatch

                width: ListView.view.width
                title: reference
                subtitle: tab.screenState.highlightSubtitle // qmllint disable unqualified
                onClicked: tab.screenState.chooseHighlight(index) // qmllint disable unqualified

                Rectangle {
                    width: 24
                    height: 24
                    radius: 12
                    color: row.swatch
                    border.width: 1
                    border.color: Theme.outline
                }
            }
        }
    }
}
