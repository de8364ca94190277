import QtQuick
import QtQuick.Controls.Material
import Tavelin

// A tab button of the group page's header: the icon in the primary colour
// when selected, muted otherwise, with an uncapped count badge from 1 on.
ToolButton {
    id: tab

    property string iconName: ""
    property bool selected: false
    property int count: 0
    property color badgeColor: "transparent"

    implicitWidth: 44
    implicitHeight: 44
    icon.source: iconName === "" ? "" : Theme.iconSource(iconName)
    icon.width: 24
    icon.height: 24
    icon.color: selected ? Theme.primary : Theme.onSurfaceVariant
    display: AbstractButton.IconOnly
    Accessible.name: count >= 1 ? text + ", " + count : text
    Accessible.checkable: true
    Accessible.checked: selected
    focusPolicy: Qt.StrongFocus
    KeyActivation.group: "groupPageTabs"

    CountBadge {
        visible: tab.count >= 1
        count: tab.count
        capped: false
        color: tab.badgeColor
        anchors.top: parent.top
        anchors.topMargin: 2
        anchors.right: parent.right
        anchors.rightMargin: 0
    }
}
