import QtQuick
import QtQuick.Controls.Material
import Tavelin

// A screenshot of a ticket, as wide as it may be with its proportions kept:
// a 200-high box with a progress circle while it loads, a 120-high box with
// a broken-image icon when it cannot. A click (or Enter) opens it.
AbstractButton {
    id: picture

    property string url: ""

    signal opened()

    implicitHeight: image.status === NetworkImageItem.Ready && image.implicitWidth > 0
                    ? width * image.implicitHeight / image.implicitWidth
                    : (image.status === NetworkImageItem.Error ? 120 : 200)
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: url
    onClicked: picture.opened()
    Keys.onReturnPressed: picture.opened()
    Keys.onEnterPressed: picture.opened()

    contentItem: NetworkImage {
        id: image

        source: picture.url
        fillMode: NetworkImageItem.PreserveAspectFit
        placeholder: Rectangle {
            color: Theme.surfaceContainerLow
            radius: 12

            BusyIndicator {
                anchors.centerIn: parent
                running: true
                Material.accent: Theme.primary
            }
        }
    }

    background: Rectangle {
        radius: 12
        color: "transparent"
    }
}
