import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The page of one group. Pushed, it stands in the app's frame with a back
// button; as the group list's detail pane (`embedded`) it has neither.
Page {
    id: page

    required property GroupDetailScreenState screenState
    required property QmlNavigator navigator

    background: Rectangle {
        color: Theme.surface
    }

    // Any press on the screen ends the highlight pulse and takes the
    // keyboard focus away.
    Component.onCompleted: page.screenState.watchPresses(page)

    Loader {
        anchors.fill: parent
        sourceComponent: page.screenState.embedded ? embeddedFrame : pushedFrame
    }

    Component {
        id: embeddedFrame

        Page {
            background: null
            header: GroupDetailHeader {
                groupPage: page.screenState // qmllint disable unqualified
            }

            GroupDetailBody {
                anchors.fill: parent
                groupPage: page.screenState // qmllint disable unqualified
            }
        }
    }

    Component {
        id: pushedFrame

        AdaptiveScaffold {
            navigator: page.navigator // qmllint disable unqualified
            currentRoute: "/groups"
            appBar: GroupDetailHeader {
                groupPage: page.screenState // qmllint disable unqualified
            }

            GroupDetailBody {
                anchors.fill: parent
                groupPage: page.screenState // qmllint disable unqualified
            }
        }
    }
}
