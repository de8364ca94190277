import QtQuick
import Tavelin

// Shows the notice of a notice area at the bottom of the window: full width,
// or floating above the bottom edge with rounded corners. The bar is built
// when the first notice shows and kept from then on; until then the window
// carries neither it nor the controls and layouts it is made of.
Item {
    id: host

    required property QmlNoticeArea noticeArea

    readonly property real margin: 16
    property bool everShown

    Binding on everShown {
        when: host.noticeArea.showing
        value: true
        restoreMode: Binding.RestoreNone
    }

    Loader {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: host.noticeArea.floating ? host.margin : 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: host.noticeArea.floating ? Math.min(host.width - 2 * host.margin, 640) : host.width
        active: host.everShown
        visible: host.noticeArea.showing
        Component.onCompleted: setSource("NoticeBar.qml", {"noticeArea": host.noticeArea})
    }
}
