import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The group page below its header: a progress ring during the first load,
// then the endless horizontal page view (readings, info, recap, chat), each
// page at most 720 wide.
Item {
    id: body

    required property GroupDetailScreenState screenState

    BusyIndicator {
        anchors.centerIn: parent
        visible: body.screenState.isLoading
        running: visible
        Material.accent: Theme.primary
    }

    Loader {
        anchors.fill: parent
        active: !body.screenState.isLoading
        sourceComponent: pagesComponent
    }

    Component {
        id: pagesComponent

        ListView {
            id: pages

            orientation: ListView.Horizontal
            snapMode: ListView.SnapOneItem
            highlightRangeMode: ListView.StrictlyEnforceRange
            highlightMoveDuration: 300
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            cacheBuffer: 0
            model: 6001
            currentIndex: body.screenState.initialPage // qmllint disable unqualified
            Component.onCompleted: { positionViewAtIndex(currentIndex, ListView.Beginning); body.screenState.setPageViewAttached(true) } // qmllint disable unqualified
            Component.onDestruction: body.screenState.setPageViewAttached(false) // qmllint disable unqualified
            onCurrentIndexChanged: body.screenState.onPageChanged(currentIndex) // qmllint disable unqualified

            Connections {
                target: body.screenState // qmllint disable unqualified

                function onPageRequested(page) { pages.currentIndex = page }
            }

            delegate: ConstrainedContent {
                id: slot

                required property int index

                width: pages.width
                height: pages.height
                maxWidth: 720

                GroupDetailPage {
                    height: slot.height
                    screenState: body.screenState // qmllint disable unqualified
                    tab: body.screenState.tabOfPage(slot.index) // qmllint disable unqualified
                }
            }
        }
    }
}
