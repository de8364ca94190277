import QtQuick
import QtQuick.Controls.Material
import Tavelin

// Pull-to-refresh over a ListView or Flickable: place it over the list
// (anchors.fill) and name the list in `flickable`. It reports the pull past
// the list's top to `controller` and shows the indicator while pulling and
// until the action ends. F5 and Ctrl+R refresh while the list has focus.
Item {
    id: refresher

    property Flickable flickable: null
    property PullToRefreshController controller: PullToRefreshController {}

    readonly property real overshoot: flickable ? Math.max(0, -flickable.verticalOvershoot) : 0
    readonly property bool pulling: flickable ? flickable.dragging : false

    onOvershootChanged: controller.setPull(overshoot, pulling)
    onPullingChanged: controller.setPull(overshoot, pulling)

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: refresher.flickable !== null && refresher.flickable.activeFocus && refresher.controller.enabled
        onActivated: refresher.controller.refresh()
    }

    Rectangle {
        id: badge

        objectName: "refreshIndicator"
        visible: refresher.controller.refreshing || refresher.controller.pull > 0
        anchors.horizontalCenter: parent.horizontalCenter
        y: refresher.controller.refreshing ? 16 : Math.min(refresher.controller.pull, refresher.controller.threshold) - height
        width: 40
        height: 40
        radius: 20
        color: Theme.surfaceContainerHigh
        border.width: 1
        border.color: Theme.outlineVariant

        Accessible.role: Accessible.ProgressBar
        Accessible.name: "Memuat ulang"

        BusyIndicator {
            anchors.centerIn: parent
            width: 32
            height: 32
            running: refresher.controller.refreshing
            opacity: refresher.controller.refreshing ? 1 : refresher.controller.progress
            Material.accent: Theme.primary
        }
    }
}
