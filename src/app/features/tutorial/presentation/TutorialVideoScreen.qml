import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import QtMultimedia
import Tavelin

// The video tutorial: black, the video centred at its aspect ratio, a tap
// (or Space) plays and pauses, the symbol badge, the close button, the
// times and the slider. Escape closes.
Page {
    id: page

    required property TutorialVideoScreenState screenState
    readonly property TutorialVideoController controller: screenState.controller

    background: Rectangle { color: "black" }
    focus: true
    Keys.onSpacePressed: page.controller.toggle()
    Keys.onEscapePressed: page.screenState.close()

    MediaPlayer {
        id: player
        videoOutput: output
        Component.onCompleted: page.screenState.attachPlayer(player)
    }

    Item {
        id: stage
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, page.screenState.maxWidth)
        // The video itself is a control: Tab reaches it, Enter or Space
        // plays and pauses.
        Accessible.role: Accessible.Button
        Accessible.name: page.screenState.playPauseLabel
        KeyActivation.onActivated: page.controller.toggle()

        MouseArea {
            anchors.fill: parent
            onClicked: page.controller.toggle()
        }

        VideoOutput {
            id: output
            anchors.fill: parent
            visible: page.controller.ready
            fillMode: VideoOutput.PreserveAspectFit
        }

        BusyIndicator {
            anchors.centerIn: parent
            running: !page.controller.ready
            visible: running
            Material.accent: "white"
        }

        Rectangle {
            anchors.centerIn: parent
            width: 76
            height: 76
            radius: 38
            color: Qt.rgba(0, 0, 0, 0.45)
            visible: page.controller.showsBadge
            IconImage {
                anchors.centerIn: parent
                Accessible.ignored: true
                source: Theme.iconSource(page.controller.playing ? "pause" : "play_arrow")
                sourceSize.width: 44
                sourceSize.height: 44
                color: "white"
            }
        }

        RoundButton {
            anchors.top: parent.top
            anchors.right: parent.right
            anchors.margins: 8
            flat: true
            icon.source: Theme.iconSource("close")
            icon.color: "white"
            Accessible.name: page.screenState.closeLabel
            onClicked: page.screenState.close()
        }

        ColumnLayout {
            anchors.left: parent.left
            anchors.right: parent.right
            anchors.bottom: parent.bottom
            anchors.margins: 16
            visible: page.controller.ready
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Label { text: page.controller.elapsedText; color: "white"; font.pixelSize: 12 }
                Item { Layout.fillWidth: true }
                Label { text: page.controller.durationText; color: "white"; font.pixelSize: 12 }
            }

            Slider {
                id: slider
                Layout.fillWidth: true
                from: 0
                to: page.controller.sliderMax
                value: page.controller.sliderValue
                live: true
                Accessible.name: page.controller.elapsedText + " / " + page.controller.durationText
                Material.accent: "white"
                Material.foreground: Qt.rgba(1, 1, 1, 0.3)
                onMoved: page.controller.dragTo(value)
                onPressedChanged: if (!pressed) page.controller.endDrag()
            }
        }
    }
}
