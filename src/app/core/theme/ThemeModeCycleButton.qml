import QtQuick
import QtQuick.Controls.Material
import Tavelin

// Shows the current theme mode; a tap moves to the next one
// (system, light, dark, system ...).
ToolButton {
    id: button

    // The icon colour; none gives the default.
    property var iconColor: null

    icon.source: Theme.iconSource(Theme.modeIcon)
    icon.color: iconColor !== null ? iconColor : Material.foreground
    ToolTip.visible: hovered
    ToolTip.text: Theme.modeTooltip
    Accessible.name: Theme.modeTooltip
    onClicked: Theme.cycleMode()
}
