import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The group list: search, filters and the cards on the left, the chosen
// group's page beside them on a wide window or pushed on a narrow one.
AdaptiveScaffold {
    id: page

    required property GroupListScreenState screenState

    currentRoute: "/groups"

    appBar: Item {
        implicitHeight: 56

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8

            Label {
                Layout.fillWidth: true
                text: page.screenState.title
                elide: Text.ElideRight
                font.family: Theme.displayFont
                font.pixelSize: 20
                font.bold: true
            }

            Button {
                flat: true
                text: page.screenState.joinLabel
                icon.source: Theme.iconSource("qr_code_scanner")
                Accessible.name: page.screenState.joinLabel
                onClicked: page.screenState.openJoin()
            }
        }
    }

    RoundButton {
        id: createButton

        visible: page.screenState.mayListAll
        width: implicitWidth
        height: 56
        radius: 16
        leftPadding: 16
        rightPadding: 20
        text: page.screenState.createLabel
        icon.source: Theme.iconSource("add")
        Material.background: Theme.primaryContainer
        Material.foreground: Theme.onPrimaryContainer
        Accessible.name: page.screenState.createLabel
        onClicked: page.screenState.openCreateGroup()
    }

    MasterDetailLayout {
        anchors.fill: parent
        navigator: page.navigator
        controller: page.screenState.selection
        placeholder: page.screenState.detailPlaceholder
        floatingActionButton: createButton
        masterBuilder: Component {
            GroupListPane {
                screenState: page.screenState // qmllint disable unqualified
            }
        }
        detailBuilder: Component {
            RoutePane {
                id: pane

                property var item

                navigator: page.navigator // qmllint disable unqualified
                route: page.screenState.detailRoute(pane.item, MasterDetailScope.isTwoPane) // qmllint disable unqualified

                Connections {
                    target: pane.screenState
                    ignoreUnknownSignals: true
                    function onLeft() { page.screenState.detailLeft() } // qmllint disable unqualified
                }
            }
        }
        onDetailClosed: page.screenState.pushedDetailClosed()
    }

    GroupFilterSheet {
        screenState: page.screenState
    }

    CreateGroupSheet {
        screenState: page.screenState
    }
}
