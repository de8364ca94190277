import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Tavelin

// The history tab: the chapters read lately, newest first.
Item {
    id: tab

    required property ArchiveScreenState screenState

    ArchiveEmptyState {
        anchors.centerIn: parent
        width: parent.width
        visible: !tab.screenState.hasHistory
        iconName: "history"
        text: tab.screenState.historyEmptyText
    }

    ConstrainedContent {
        anchors.fill: parent
        anchors.topMargin: 16
        anchors.bottomMargin: 16
        visible: tab.screenState.hasHistory
        maxWidth: tab.screenState.maxBodyWidth

        ListView {
            objectName: "archiveHistory"
            clip: true
            model: tab.screenState.history
            ScrollBar.vertical: ScrollBar {}

            delegate: ArchiveListRow {
                required property int index
                required title

                width: ListView.view.width
                subtitle: tab.screenState.historySubtitle // qmllint disable unqualified
                onClicked: tab.screenState.openHistory(index) // qmllint disable unqualified

                IconImage {
                    Accessible.ignored: true
                    objectName: "archiveHistoryIcon"
                    source: Theme.iconSource("menu_book")
                    color: Theme.primary
                    sourceSize.width: 24
                    sourceSize.height: 24
                }
            }
        }
    }
}
