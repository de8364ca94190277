import QtQuick
import Tavelin

// Tiles in one, two or three columns by the available width; every tile of
// a row is equally wide, with `spacing` between tiles and between rows.
Item {
    id: root

    default property alias tiles: flow.data
    property real spacing: 12
    // The available width from which three columns are used.
    property real wideMinWidth: Infinity

    readonly property int columns: LayoutRules.gridColumns(width, wideMinWidth)
    readonly property real tileWidth: LayoutRules.gridTileWidth(width, columns, spacing)

    implicitHeight: flow.implicitHeight

    function placeTiles() {
        for (let i = 0; i < flow.children.length; ++i)
            flow.children[i].width = root.tileWidth
    }

    onTileWidthChanged: placeTiles()

    Flow {
        id: flow

        width: root.width
        spacing: root.spacing
        onChildrenChanged: root.placeTiles()
    }
}
