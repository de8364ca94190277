import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The "@" button of the mention navigation: 48 round on the brand fill.
RoundButton {
    id: button

    property string accessibleName: ""

    implicitWidth: 48
    implicitHeight: 48
    padding: 0
    Material.elevation: 4
    Accessible.name: accessibleName

    contentItem: Text {
        text: "@"
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: Theme.onBrand
        font.family: Theme.bodyFont
        font.pixelSize: 24
        font.bold: true
        lineHeight: 1
    }

    background: Rectangle {
        radius: width / 2
        color: Theme.brand
    }
}
