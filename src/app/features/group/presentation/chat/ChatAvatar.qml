import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The chat's avatar: the member's picture (an http or https address the
// model worked out) over the highest surface container, or the first letter
// of the name ("?" without one) on the brand fill. `ringColor` must be the
// colour around it.
InitialsAvatar {
    id: avatar

    property real radius: 16
    property string url: ""
    property string initial: "?"

    source: url
    initials: initial
    diameter: 2 * radius
    fillColor: showsPicture ? Theme.surfaceContainerHighest : Theme.brand
    borderWidth: 0
    ringColor: Theme.surface
    initialsColor: Theme.onBrand
    initialsPixelSize: radius
    Accessible.ignored: true
}
