import QtQuick
import QtQuick.Controls.Material
import Tavelin

Page {
    id: root

    required property AppRoot app

    Material.theme: Material.Light

    Label {
        anchors.centerIn: parent
        text: "Tavelin"
        font.pixelSize: 32
    }
}
