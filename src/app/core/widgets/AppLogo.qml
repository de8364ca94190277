import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Tavelin

// The app's logo; when the image cannot be loaded, a book icon in the
// theme's primary colour takes its place.
Item {
    id: logo

    property url source: "qrc:/icons/app_logo.svg"
    property real size: 150
    readonly property bool showingFallback: image.status === Image.Error || image.status === Image.Null

    implicitWidth: size
    implicitHeight: size

    Image {
        id: image

        anchors.fill: parent
        source: logo.source
        sourceSize.width: logo.size * 2
        sourceSize.height: logo.size * 2
        fillMode: Image.PreserveAspectFit
        visible: !logo.showingFallback
    }

    IconImage {
        anchors.fill: parent
        visible: logo.showingFallback
        source: Theme.iconSource("menu_book")
        sourceSize.width: logo.size
        sourceSize.height: logo.size
        color: Theme.primary
    }
}
