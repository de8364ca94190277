import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The page that shows a list-and-detail layout's detail on a narrow window:
// the layout's detail view for the item it was opened with.
Page {
    id: page

    required property masterDetailPageArgs args

    background: Rectangle {
        color: Theme.surface
    }

    Loader {
        id: detailLoader

        anchors.fill: parent
        sourceComponent: page.args.detail
    }

    Binding {
        target: detailLoader.item
        property: "item"
        value: page.args.item
        when: detailLoader.status === Loader.Ready
    }
}
