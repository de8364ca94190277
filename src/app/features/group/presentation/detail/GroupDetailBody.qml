import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The group page below its header: a progress ring during the first load,
// then the endless horizontal page view (readings, info, recap, chat), each
// page at most 720 wide.
Item {
    id: body

    required property GroupDetailScreenState groupPage

    BusyIndicator {
        anchors.centerIn: parent
        visible: body.groupPage.isLoading
        running: visible
        Material.accent: Theme.primary
    }

    Loader {
        anchors.fill: parent
        active: !body.groupPage.isLoading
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
            highlightMoveVelocity: -1
            preferredHighlightBegin: 0
            preferredHighlightEnd: width
            boundsBehavior: Flickable.StopAtBounds
            clip: true
            cacheBuffer: 0
            model: 6001
            currentIndex: body.groupPage.initialPage // qmllint disable unqualified
            Component.onCompleted: {
                positionViewAtIndex(currentIndex, ListView.Beginning)
                body.groupPage.setPageViewAttached(true) // qmllint disable unqualified
                // Pushed, the page opens with the focus on its list; beside
                // the group list the focus stays with the group's card.
                if (!body.groupPage.embedded) // qmllint disable unqualified
                    Qt.callLater(() => pages.currentItem?.takeFocus()) // qmllint disable type
            }
            Component.onDestruction: body.groupPage.setPageViewAttached(false) // qmllint disable unqualified
            onCurrentIndexChanged: body.groupPage.onPageChanged(currentIndex) // qmllint disable unqualified

            Connections {
                target: body.groupPage // qmllint disable unqualified

                function onPageRequested(page) { pages.currentIndex = page }
            }

            delegate: ConstrainedContent {
                id: slot

                required property int index

                // The view may be gone first while a removed page is deleted.
                width: pages?.width ?? 0 // qmllint disable unqualified
                height: pages?.height ?? 0 // qmllint disable unqualified
                maxWidth: 720

                function takeFocus() { tabPage.takeFocus() }

                GroupDetailPage {
                    id: tabPage

                    height: slot.height
                    groupPage: body.groupPage // qmllint disable unqualified
                    tab: body.groupPage.tabOfPage(slot.index) // qmllint disable unqualified
                }
            }
        }
    }
}
