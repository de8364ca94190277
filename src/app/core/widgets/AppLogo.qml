import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Tavelin

// The app's logo; when the image cannot be loaded, a book icon in the
// theme's primary colour takes its place (built only then).
Item {
    id: logo

    property url source: Theme.iconSource("app_logo")
    property real size: 150
    readonly property bool showingFallback: image.status === Image.Error || image.status === Image.Null

    implicitWidth: size
    implicitHeight: size

    // The source size is in the item's own units: the image renders the
    // vector logo at the screen's pixel ratio by itself.
    Image {
        id: image

        anchors.fill: parent
        source: logo.source
        sourceSize.width: logo.size
        sourceSize.height: logo.size
        fillMode: Image.PreserveAspectFit
        visible: !logo.showingFallback
    }

    Loader {
        anchors.fill: parent
        active: logo.showingFallback
        sourceComponent: IconImage {
            source: Theme.iconSource("menu_book")
            sourceSize.width: logo.size // qmllint disable unqualified
            sourceSize.height: logo.size // qmllint disable unqualified
            color: Theme.primary
        }
    }
}
