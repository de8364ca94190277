import QtQuick
import QtQuick.Controls.Material
import Tavelin

// A day's emoji styled by its status (`dayStyle`): full colour with a round
// dot at the lower right (0 dotted, in `dotColor`), at 40 % opacity (1,
// missed) or grey at a quarter of its opacity (2, not yet due). `size` is
// the emoji's pixel size; the item is that square.
Item {
    id: icon

    property string emoji: ""
    property int dayStyle: 0
    property color dotColor: Theme.success
    property real size: 22

    implicitWidth: size
    implicitHeight: size

    // An image rather than a Text: the calendar shows thousands of days,
    // and images of one emoji share one texture.
    Image {
        anchors.centerIn: parent
        // The image is drawn at twice its size, the emoji filling 80 % of it.
        width: icon.size * 1.25
        height: width
        opacity: icon.dayStyle === 1 ? 0.4 : 1
        source: icon.emoji === "" ? ""
            : icon.dayStyle === 2 ? GreyEmojiImages.source(icon.emoji, Math.round(icon.size * 2.5))
            : GreyEmojiImages.colourSource(icon.emoji, Math.round(icon.size * 2.5))
        smooth: true
    }

    Rectangle {
        objectName: "statusDot"
        visible: icon.dayStyle === 0
        width: icon.size * 0.42
        height: width
        radius: width / 2
        x: icon.size + 2 - width
        y: icon.size - height
        color: icon.dotColor
        border.width: 1.5
        border.color: Theme.surface
    }
}
