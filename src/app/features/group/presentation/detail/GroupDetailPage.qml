import QtQuick
import QtQuick.Controls.Material
import Tavelin

// One page of the group's page view: the readings, the info, the recap or
// the chat, by `tab`.
Item {
    id: page

    required property GroupDetailScreenState screenState
    required property int tab

    GroupReadingsStandIn {
        anchors.fill: parent
        visible: page.tab === 0
        screenState: page.screenState
    }

    GroupStandInPage {
        anchors.fill: parent
        visible: page.tab === 2
        text: page.screenState.infoStandInText
    }

    GroupStandInPage {
        anchors.fill: parent
        visible: page.tab === 3
        text: page.screenState.recapText
    }

    Loader {
        anchors.fill: parent
        active: page.tab === 1
        sourceComponent: GroupChatPage {
            screenState: page.screenState // qmllint disable unqualified
        }
    }
}
