import QtQuick
import QtQuick.Controls.Material

Page {
    Label {
        anchors.centerIn: parent
        text: "Tavelin"
        font.pixelSize: 32
    }
}
