import QtQuick
import QtQuick.Controls.Material
import Tavelin

// One page of the group's page view: the readings, the info, the recap or
// the chat, by `tab`.
Item {
    id: page

    required property GroupDetailScreenState groupPage
    property int tab: 0

    // Puts the keyboard focus on the page's list (the readings), when it
    // has a card to give it to.
    function takeFocus() {
        if (page.tab === 0 && readingsPage.hasCards)
            readingsPage.forceActiveFocus()
    }

    GroupReadingsPage {
        id: readingsPage

        anchors.fill: parent
        visible: page.tab === 0
        readingsTab: page.groupPage.readingsTab
    }

    Loader {
        anchors.fill: parent
        active: page.tab === 2
        sourceComponent: RoutePane {
            navigator: GroupInfoPage.navigatorOf(page.groupPage) // qmllint disable unqualified
            route: GroupInfoPage.routeFor(page.groupPage) // qmllint disable unqualified
        }
    }

    // The recap, or the left text once the user has left the group.
    GroupStandInPage {
        anchors.fill: parent
        visible: page.tab === 3 && page.groupPage.hasLeft
        text: page.groupPage.recapText
    }

    Loader {
        anchors.fill: parent
        active: page.tab === 3 && !page.groupPage.hasLeft
        sourceComponent: RoutePane {
            navigator: GroupInfoPage.navigatorOf(page.groupPage) // qmllint disable unqualified
            route: GroupRecapPage.routeFor(page.groupPage) // qmllint disable unqualified
        }
    }

    Loader {
        anchors.fill: parent
        active: page.tab === 1
        sourceComponent: GroupChatPage {
            groupPage: page.groupPage // qmllint disable unqualified
        }
    }
}
