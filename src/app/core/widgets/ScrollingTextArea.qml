import QtQuick
import QtQuick.Controls.Material

// A multi-line text field that grows with its text up to `maxLines` lines
// and then scrolls the text inside while its frame stays put. `area` is the
// text area itself (padding, focus); items declared inside the field (a
// leading icon) sit over its frame. Tab moves on to `tabTarget`, or to the
// next item in the focus chain.
Item {
    id: field

    property int maxLines: 3
    property string accessibleName
    property Item tabTarget
    property alias text: area.text
    property alias placeholderText: area.placeholderText
    readonly property alias area: area
    readonly property real maxHeight: area.topPadding + area.bottomPadding + maxLines * metrics.lineSpacing

    implicitWidth: area.implicitWidth
    implicitHeight: Math.min(area.implicitHeight, maxHeight)
    activeFocusOnTab: false

    FontMetrics {
        id: metrics

        font: area.font
    }

    Flickable {
        id: flickable

        objectName: "scroller"
        anchors.fill: parent
        contentWidth: width
        boundsBehavior: Flickable.StopAtBounds
        clip: true
        ScrollBar.vertical: ScrollBar {
            policy: flickable.contentHeight > flickable.height ? ScrollBar.AsNeeded : ScrollBar.AlwaysOff
        }

        TextArea.flickable: TextArea {
            id: area

            wrapMode: TextEdit.Wrap
            textFormat: TextEdit.PlainText
            Accessible.role: Accessible.EditableText
            Accessible.name: field.accessibleName
            Keys.onTabPressed: (field.tabTarget ?? nextItemInFocusChain(true)).forceActiveFocus(Qt.TabFocusReason)
            Keys.onBacktabPressed: nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
        }
    }
}
