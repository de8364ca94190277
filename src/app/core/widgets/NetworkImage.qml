import QtQuick
import QtQuick.Controls.Material
import Tavelin

// A picture from an http or https address, drawn by `fillMode`. While it
// loads the `placeholder` shows (the fallback unless given), and when it
// cannot be loaded, or the address is not http/https, the `fallback` does.
// Every network image of the run shares one in-memory cache.
Item {
    id: root

    property string source: ""
    property int fillMode: NetworkImageItem.PreserveAspectCrop
    property string description: ""
    property Component fallback: brokenImage
    property Component placeholder: root.fallback
    readonly property int status: picture.status

    implicitWidth: picture.imageSize.width
    implicitHeight: picture.imageSize.height
    Accessible.role: Accessible.Graphic
    Accessible.name: root.description

    NetworkImageItem {
        id: picture

        objectName: "picture"
        anchors.fill: parent
        source: root.source
        fillMode: root.fillMode
        visible: status === NetworkImageItem.Ready
    }

    Loader {
        objectName: "fallback"
        anchors.fill: parent
        active: picture.status !== NetworkImageItem.Ready
        sourceComponent: picture.status === NetworkImageItem.Loading ? root.placeholder : root.fallback
    }

    Component {
        id: brokenImage

        Rectangle {
            color: Theme.surfaceContainerHighest
            ToolButton {
                anchors.centerIn: parent
                enabled: false
                focusPolicy: Qt.NoFocus
                background: null
                icon.source: Theme.iconSource("broken_image")
                icon.width: 40
                icon.height: 40
                icon.color: Theme.onSurfaceVariant
            }
        }
    }
}
