import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The chat's avatar: the member's picture (an http or https address the
// model worked out) over the highest surface container, or the first letter
// of the name ("?" without one) on the brand fill. `ringColor` must be the
// colour around it. Most members have no picture: their avatar is the
// letter on its circle, and only a picture brings the image machinery.
Item {
    id: avatar

    property real radius: 16
    property string url: ""
    property string initial: "?"
    property color ringColor: Theme.surface

    implicitWidth: 2 * radius
    implicitHeight: 2 * radius
    Accessible.ignored: true

    Rectangle {
        visible: avatar.url === ""
        anchors.fill: parent
        radius: width / 2
        color: Theme.brand

        Label {
            anchors.centerIn: parent
            text: avatar.initial
            textFormat: Text.PlainText
            font.family: Theme.displayFont
            font.pixelSize: avatar.radius
            font.bold: true
            color: Theme.onBrand
        }
    }

    // A picture that cannot be loaded falls back to the letter on its own.
    // qmllint disable unqualified
    Loader {
        anchors.fill: parent
        active: avatar.url !== ""
        sourceComponent: InitialsAvatar {
            source: avatar.url
            initials: avatar.initial
            diameter: 2 * avatar.radius
            fillColor: showsPicture ? Theme.surfaceContainerHighest : Theme.brand
            borderWidth: 0
            ringColor: avatar.ringColor
            initialsColor: Theme.onBrand
            initialsPixelSize: avatar.radius
            Accessible.ignored: true
        }
    }
    // qmllint enable unqualified
}
