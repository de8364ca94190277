import QtQuick
import QtQuick.Controls.Material
import QtMultimedia
import Tavelin

// The camera picture filling the view, a square frame in its middle, and
// near the bottom the hint and "Masukkan kode saja". The camera is released
// when this view goes.
Rectangle {
    id: view

    required property JoinGroupScreenState screenState

    color: "black"

    VideoOutput {
        id: output

        anchors.fill: parent
        fillMode: VideoOutput.PreserveAspectCrop
    }

    QrScanner {
        videoSink: output.videoSink
        active: true
        onDetected: values => view.screenState.detected(values)
    }

    Rectangle {
        anchors.centerIn: parent
        width: 240
        height: 240
        radius: 16
        color: "transparent"
        border.width: 3
        border.color: "white"
    }

    Column {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 32
        spacing: 12

        Label {
            anchors.horizontalCenter: parent.horizontalCenter
            padding: 10
            leftPadding: 16
            rightPadding: 16
            text: view.screenState.aimText
            color: "white"
            background: Rectangle {
                radius: 8
                color: "#B3000000"
            }
        }

        Button {
            objectName: "typeInsteadButton"
            anchors.horizontalCenter: parent.horizontalCenter
            flat: true
            focus: true
            text: view.screenState.typeInsteadLabel
            font.capitalization: Font.MixedCase
            Material.foreground: "white"
            Accessible.name: view.screenState.typeInsteadLabel
            background: Rectangle {
                radius: 12
                color: "#B3000000"
                border.width: 1
                border.color: "white"
            }
            onClicked: view.screenState.stopScan()
        }
    }

    Keys.onEscapePressed: view.screenState.stopScan()
}
