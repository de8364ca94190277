import QtQuick
import QtQuick.Controls.Material
import Tavelin

// A count pill: 18 high, at least 18 wide, filled with `color` and ringed in
// the surface colour; "99+" from 100 on unless `capped` is false.
Rectangle {
    id: badge

    property int count: 0
    property bool capped: true

    implicitHeight: 18
    implicitWidth: Math.max(18, label.implicitWidth + 8)
    radius: 9
    color: Theme.error
    border.width: 1.5
    border.color: Theme.surface

    Accessible.role: Accessible.StaticText
    Accessible.name: label.text

    Text {
        id: label

        anchors.centerIn: parent
        text: CountBadgeRules.label(badge.count, badge.capped)
        color: CountBadgeRules.textColor(badge.color)
        font.family: Theme.bodyFont
        font.pixelSize: 10
        font.bold: true
        lineHeight: 1
    }
}
