import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Tavelin

// A round avatar: the picture from `source`, cropped to fill the circle, or
// the initials when there is no picture or it cannot be loaded (or, when
// `fallbackIcon` is given, that icon in `fallbackIconColor`). `ringColor`
// must be the colour around the avatar: it hides the picture's corners.
Item {
    id: avatar

    property string source: ""
    property string initials: ""
    property real diameter: 64
    property color fillColor: Theme.surface
    property color borderColor: Theme.gold
    property real borderWidth: 2
    property color ringColor: Theme.brand
    property color initialsColor: Theme.primary
    property int initialsPixelSize: 22
    property string fallbackIcon: ""
    property color fallbackIconColor: Theme.primary

    readonly property bool showsPicture: source !== "" && picture.status !== Image.Error

    implicitWidth: diameter
    implicitHeight: diameter

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: avatar.fillColor
    }

    Image {
        id: picture

        anchors.fill: parent
        visible: avatar.showsPicture && status === Image.Ready
        source: avatar.source
        fillMode: Image.PreserveAspectCrop
        asynchronous: true
        sourceSize.width: avatar.diameter * 2
        sourceSize.height: avatar.diameter * 2
    }

    // Covers the picture's corners outside the circle, and nothing beyond
    // the avatar's square: the ring is clipped to it.
    Item {
        anchors.fill: parent
        visible: picture.visible
        clip: true

        Rectangle {
            readonly property real ring: Math.ceil(avatar.diameter * 0.21) + 1
            anchors.centerIn: parent
            width: avatar.diameter + 2 * ring
            height: width
            radius: width / 2
            color: "transparent"
            border.width: ring
            border.color: avatar.ringColor
        }
    }

    IconImage {
        anchors.centerIn: parent
        visible: !picture.visible && avatar.fallbackIcon !== ""
        width: 24
        height: 24
        sourceSize.width: 24
        sourceSize.height: 24
        source: avatar.fallbackIcon
        color: avatar.fallbackIconColor
    }

    Label {
        anchors.centerIn: parent
        visible: !picture.visible && avatar.fallbackIcon === ""
        text: avatar.initials
        textFormat: Text.PlainText
        font.family: Theme.displayFont
        font.pixelSize: avatar.initialsPixelSize
        font.bold: true
        color: avatar.initialsColor
    }

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: "transparent"
        border.width: avatar.borderWidth
        border.color: avatar.borderColor
    }
}
