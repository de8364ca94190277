import QtQuick
import QtQuick.Controls.Material
import Tavelin

// A list and the detail of its selected item: side by side when there is
// room (or on either side of a vertical hinge), otherwise the list alone,
// with a selected item's detail pushed as a page. The list pane is made
// once and kept, so its scroll position and fields survive every switch.
//
// The list pane reads `MasterDetailScope.selected` and calls
// `MasterDetailScope.select(item)`; a detail view declares `property var item`.
MasterDetailScope {
    id: root

    property MasterDetailController controller: null
    // The page's navigator; detail pages are pushed on it.
    property QtObject navigator: null
    property Component masterBuilder: null
    property Component detailBuilder: null
    // Shown in the detail pane while nothing is selected.
    property string placeholder: ""
    property Item floatingActionButton: null

    readonly property var selected: layoutModel.selected
    readonly property real screenWidth: Window.width

    // A detail page pushed on a narrow window closed with this result.
    signal detailClosed(var result)

    isTwoPane: layoutModel.twoPane
    layoutState: layoutModel

    function relayout() {
        layoutModel.layout(width, screenWidth > 0 ? screenWidth : width)
    }

    function measureOrigin() {
        layoutModel.setBodyOrigin(root.mapToItem(null, 0, 0).x)
    }

    onWidthChanged: relayout()
    onScreenWidthChanged: relayout()
    Component.onCompleted: relayout()
    Component.onDestruction: layoutModel.dispose()

    onFloatingActionButtonChanged: if (floatingActionButton) floatingActionButton.parent = listPane

    MasterDetailLayoutState {
        id: layoutModel

        controller: root.controller
        navigator: root.navigator
        detailComponent: root.detailBuilder
        onDetailClosed: result => root.detailClosed(result)
        onBodyOriginWanted: Qt.callLater(root.measureOrigin) // qmllint disable type
    }

    Item {
        id: listPane

        width: layoutModel.twoPane ? layoutModel.listWidth : root.width
        height: root.height

        Loader {
            anchors.fill: parent
            sourceComponent: root.masterBuilder
        }
    }

    Binding {
        target: root.floatingActionButton
        property: "x"
        value: root.floatingActionButton ? listPane.width - root.floatingActionButton.width - 16 : 0
        when: root.floatingActionButton !== null
    }

    Binding {
        target: root.floatingActionButton
        property: "y"
        value: root.floatingActionButton ? listPane.height - root.floatingActionButton.height - 16 : 0
        when: root.floatingActionButton !== null
    }

    Rectangle {
        visible: layoutModel.twoPane && !layoutModel.hingeSplit
        x: listPane.width
        width: layoutModel.gapWidth
        height: root.height
        color: Theme.outlineVariant
    }

    Item {
        id: detailPane

        visible: layoutModel.twoPane
        x: listPane.width + layoutModel.gapWidth
        width: Math.max(0, root.width - x)
        height: root.height

        Label {
            anchors.centerIn: parent
            width: parent.width - 32
            visible: !layoutModel.hasSelection
            text: root.placeholder
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: Theme.onSurfaceVariant
        }

        Loader {
            id: detailLoader

            anchors.fill: parent
            // The scope's flag, not the layout's: a detail made as the panes
            // appear must already read MasterDetailScope.isTwoPane as true.
            active: root.isTwoPane && layoutModel.hasSelection && root.detailBuilder !== null
            sourceComponent: root.detailBuilder
        }

        Binding {
            target: detailLoader.item
            property: "item"
            value: layoutModel.selected
            when: detailLoader.status === Loader.Ready
        }
    }
}
