import QtQuick
import QtQuick.Controls.Material

// A row of chips (the children): wrapped onto further lines, or with
// `scrolling` one line that scrolls sideways.
Flickable {
    id: row

    property bool scrolling: false
    property real spacing: 8
    default property alias chips: flow.data

    implicitHeight: flow.childrenRect.height
    contentWidth: scrolling ? flow.childrenRect.width : width
    contentHeight: flow.childrenRect.height
    flickableDirection: Flickable.HorizontalFlick
    interactive: scrolling && contentWidth > width
    boundsBehavior: Flickable.StopAtBounds
    clip: scrolling

    ScrollBar.horizontal: ScrollBar { policy: row.interactive ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff }

    Flow {
        id: flow

        width: row.scrolling ? Math.max(row.width, 100000) : row.width
        spacing: row.spacing
    }
}
