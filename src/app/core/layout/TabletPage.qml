import QtQuick
import QtQuick.Controls.Material
import Tavelin

// A page body that adapts to the window: on a compact window it scrolls at
// full width; on a wider one it is limited to its page width at the top
// centre, or, for a form, sits in a bordered card centred in the view.
Flickable {
    id: root

    // The body: one item, given its width here; its height is its implicit height.
    default property Item body: null
    // LayoutRules.Form, LayoutRules.Content or LayoutRules.Wide.
    property int pageWidth: LayoutRules.Content
    // Padding around the body; negative for the default (24, or 16 when compact).
    property real padding: -1
    // Padding at the two sides when it differs from `padding`; negative for the same.
    property real sidePadding: -1

    readonly property var placement: LayoutRules.tabletPage(Window.width, pageWidth, padding)
    readonly property bool isCard: placement.kind === "card"
    readonly property real pad: placement.padding
    readonly property real sidePad: sidePadding >= 0 ? sidePadding : pad
    readonly property real availableWidth: Math.max(0, width - 2 * sidePad)
    readonly property real frameWidth: placement.maxWidth > 0 ? Math.min(placement.maxWidth, availableWidth) : availableWidth
    readonly property real availableHeight: Math.max(0, height - 2 * pad)

    clip: true
    contentWidth: width
    contentHeight: Math.max(frame.height, isCard ? availableHeight : 0) + 2 * pad
    boundsBehavior: Flickable.StopAtBounds
    interactive: DesktopScrollBehavior.dragToScroll && contentHeight > height

    ScrollBar.vertical: ScrollBar {}

    onBodyChanged: if (body) body.parent = holder

    Rectangle {
        id: frame

        x: root.sidePad + (root.availableWidth - width) / 2
        y: root.pad + (root.isCard ? Math.max(0, (root.availableHeight - height) / 2) : 0)
        width: root.frameWidth
        height: holder.height + 2 * inset
        readonly property real inset: root.isCard ? root.placement.cardPadding : 0

        color: root.isCard ? Theme.surfaceContainerLowest : "transparent"
        border.width: root.isCard ? 1 : 0
        border.color: Theme.outlineVariant
        radius: root.isCard ? root.placement.cardRadius : 0

        Item {
            id: holder

            x: frame.inset
            y: frame.inset
            width: Math.max(0, frame.width - 2 * frame.inset)
            height: root.body ? root.body.implicitHeight : 0
        }
    }

    Binding {
        target: root.body
        property: "width"
        value: holder.width
        when: root.body !== null
    }

    Binding {
        target: root.body
        property: "height"
        value: holder.height
        when: root.body !== null
    }
}
