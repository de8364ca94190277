import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The feedback tickets: search, filters and cards on the left, the chosen
// ticket beside them on a wide window or pushed on a narrow one.
AdaptiveScaffold {
    id: page

    required property FeedbackListScreenState screenState

    currentRoute: "/feedback"
    backgroundColor: Theme.surface

    appBar: Item {
        implicitHeight: 56

        Label {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            verticalAlignment: Text.AlignVCenter
            text: page.screenState.title
            elide: Text.ElideRight
            color: Theme.primary
            font.family: Theme.displayFont
            font.pixelSize: 20
            font.bold: true
        }
    }

    RoundButton {
        id: addButton

        width: implicitWidth
        height: 56
        radius: 16
        leftPadding: 16
        rightPadding: 20
        text: page.screenState.addLabel
        font.capitalization: Font.MixedCase
        icon.source: Theme.iconSource("add")
        Material.background: Theme.brand
        Material.foreground: Theme.onBrand
        Accessible.name: page.screenState.addLabel
        onClicked: page.screenState.openCreate()
    }

    MasterDetailLayout {
        anchors.fill: parent
        navigator: page.navigator
        controller: page.screenState.selection
        placeholder: page.screenState.detailPlaceholder
        floatingActionButton: addButton
        masterBuilder: Component {
            FeedbackListPane {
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
                    function onChanged() { page.screenState.detailChanged() } // qmllint disable unqualified
                }
            }
        }
        onDetailClosed: page.screenState.pushedDetailClosed()
    }

    FeedbackFilterSheet {
        screenState: page.screenState
    }
}
