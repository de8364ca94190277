import QtQuick
import QtQuick.Controls.Material
import Tavelin

// A vertical list that its controller scrolls to an index and that reports
// the items it shows (PositionedListController). `reversed` puts index 0 at
// the bottom. The list starts at the controller's initial index.
ListView {
    id: list

    required property PositionedListController listController
    property bool reversed: false

    clip: true
    verticalLayoutDirection: reversed ? ListView.BottomToTop : ListView.TopToBottom
    boundsBehavior: Flickable.StopAtBounds
    cacheBuffer: 400
    // Rows are not pooled for reuse: with pooling on, the chat's rows were all
    // built at once and kept, so every scroll step cost more the longer the
    // history.
    activeFocusOnTab: true
    keyNavigationEnabled: true

    ScrollBar.vertical: ScrollBar {}

    Component.onCompleted: listController.attach(list, reversed)
    Component.onDestruction: listController.detach(list)
    onCountChanged: listController.measure()
}
