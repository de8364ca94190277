import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The search over the chat: the round button while closed, the search bar
// while open. The change fades and grows from the right edge over 220 ms.
Item {
    id: area

    required property GroupDetailScreenState groupPage
    // 0 closed, 1 open; animated between.
    property real openness: groupPage.isSearchOpen ? 1 : 0

    implicitHeight: 48

    Behavior on openness {
        NumberAnimation {
            duration: 220
            easing.type: area.groupPage.isSearchOpen ? Easing.OutCubic : Easing.InCubic
        }
    }

    ChatSearchButton {
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        visible: area.openness < 1
        opacity: 1 - area.openness
        onClicked: area.groupPage.openSearch()
    }

    Loader {
        anchors.fill: parent
        active: area.groupPage.isSearchOpen || area.openness > 0
        opacity: area.openness
        transform: Scale {
            origin.x: area.width
            xScale: 0.2 + 0.8 * area.openness
        }
        // qmllint disable unqualified
        sourceComponent: ChatSearchBar {
            text: area.groupPage.searchText
            isSearching: area.groupPage.isSearching
            count: area.groupPage.searchCount
            position: area.groupPage.searchPosition
            hasQuery: area.groupPage.hasSearchQuery
            olderEnabled: area.groupPage.canSearchOlder
            newerEnabled: area.groupPage.canSearchNewer
            onTextChanged: area.groupPage.searchText = text
            onCloseTapped: area.groupPage.closeSearch()
            onOlderTapped: area.groupPage.searchOlder()
            onNewerTapped: area.groupPage.searchNewer()
            onSubmitted: area.groupPage.searchOlder()
        }
        // qmllint enable unqualified
    }
}
