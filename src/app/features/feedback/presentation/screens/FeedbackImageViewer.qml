import QtQuick
import QtQuick.Controls.Material
import Tavelin

// One picture on black: drag to pan, wheel or pinch to zoom.
Page {
    id: page

    required property FeedbackImageViewerState screenState

    background: Rectangle {
        color: "black"
    }

    header: Rectangle {
        implicitHeight: 56
        color: "black"

        ToolButton {
            anchors.left: parent.left
            anchors.leftMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            icon.source: Theme.iconSource("arrow_back")
            icon.color: "white"
            Accessible.name: page.screenState.backLabel
            onClicked: page.screenState.goBack()
        }
    }

    Item {
        id: stage

        anchors.fill: parent
        clip: true
        focus: true
        Keys.onEscapePressed: page.screenState.goBack()

        NetworkImage {
            id: picture

            width: stage.width
            height: stage.height
            source: page.screenState.url
            fillMode: NetworkImageItem.PreserveAspectFit
            description: page.screenState.url
            transformOrigin: Item.Center

            DragHandler {
                target: picture
            }

            PinchHandler {
                target: picture
                minimumScale: page.screenState.minScale
                maximumScale: page.screenState.maxScale
                minimumRotation: 0
                maximumRotation: 0
            }

            WheelHandler {
                target: null
                onWheel: event => picture.scale = page.screenState.zoomedByWheel(picture.scale, event.angleDelta.y)
            }
        }
    }
}
