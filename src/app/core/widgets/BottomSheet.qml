import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavelin

// A modal bottom sheet over the page, on the surface colour, with a drag
// handle. It shows while `host` presents the sheet named `name`; its content
// (the children) answers with `host.finish(value)` and reads what the state
// gave in `host.arguments`. Dragging it down, a tap outside and Escape
// dismiss it (none) unless `dismissible` is false. It takes the height its
// content needs (at most `maxHeightShare` of the window), or
// `heightShare` of the window when that is above 0.
Popup {
    id: sheet

    property BottomSheetHost host: BottomSheetHost {}
    property string name: ""
    property real heightShare: 0
    property real maxHeightShare: 0.9
    property real maxWidth: 640
    property real topRadius: 20
    property bool dragHandle: true
    property bool dismissible: true
    // How dark the scrim behind the sheet is.
    property real scrimOpacity: 0.4
    property string accessibleName: ""
    default property alias content: body.data

    readonly property real dragOffset: handleDrag.active ? Math.max(0, handleDrag.translation.y) : 0
    property real lastDrag: 0
    readonly property real windowHeight: parent ? parent.height : 0

    font.family: Theme.bodyFont

    // A popup stands in the window's overlay: it takes the theme itself.
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.foreground: Theme.onSurface
    Material.background: Theme.surface
    T.Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, sheet.scrimOpacity) // qmllint disable unqualified
    }

    parent: T.Overlay.overlay
    modal: true
    focus: true
    padding: 0
    topPadding: 0
    width: parent ? Math.min(parent.width, sheet.maxWidth) : 0
    x: parent ? (parent.width - width) / 2 : 0
    y: windowHeight - height + dragOffset
    height: heightShare > 0 ? windowHeight * heightShare : Math.min(implicitHeight, windowHeight * maxHeightShare)
    closePolicy: dismissible ? Popup.CloseOnEscape | Popup.CloseOnPressOutside : Popup.NoAutoClose

    Connections {
        target: sheet.host
        function onChanged() { sheet.follow() }
    }
    Component.onCompleted: follow()
    // The exit animation leaves `y` below the window; its binding stands
    // but nothing it reads has changed, so it is set again here: else the
    // next entry would run from the bottom edge to the bottom edge.
    onClosed: {
        y = Qt.binding(() => sheet.windowHeight - sheet.height + sheet.dragOffset)
        host.sheetClosed(name)
    }
    // The keyboard goes into the content once the sheet stands, unless an
    // item of the content took it meanwhile (a key typed during the entry).
    onOpened: if (!sheet.holdsFocus(sheet.contentItem.Window.activeFocusItem))
        body.nextItemInFocusChain(true).forceActiveFocus(Qt.PopupFocusReason)

    function holdsFocus(item) {
        for (let at = item; at; at = at.parent) {
            if (at === body)
                return true
        }
        return false
    }

    function follow() { if (host.open && host.sheet === name) open(); else close() }

    enter: Transition {
        NumberAnimation { property: "y"; from: sheet.windowHeight; duration: 200; easing.type: Easing.OutCubic }
    }
    exit: Transition {
        NumberAnimation { property: "y"; to: sheet.windowHeight; duration: 150; easing.type: Easing.InCubic }
    }

    background: Rectangle {
        color: Theme.surface
        radius: sheet.topRadius

        // Only the top corners are rounded.
        Rectangle {
            anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
            height: sheet.topRadius
            color: Theme.surface
        }
    }

    contentItem: ColumnLayout {
        spacing: 0
        Accessible.role: Accessible.Dialog
        Accessible.name: sheet.accessibleName

        Item {
            objectName: "sheetHandleArea"
            Layout.fillWidth: true
            Layout.preferredHeight: sheet.dragHandle ? 28 : 12

            Rectangle {
                objectName: "sheetHandle"
                visible: sheet.dragHandle
                anchors.centerIn: parent
                width: 40
                height: 4
                radius: 2
                color: Theme.onSurfaceVariant
                opacity: 0.4
            }

            DragHandler {
                id: handleDrag

                enabled: sheet.dismissible
                target: null
                xAxis.enabled: false
                onTranslationChanged: if (active) sheet.lastDrag = translation.y
                onActiveChanged: if (!active) sheet.host.dragEnded(sheet.lastDrag, sheet.height)
            }
        }

        Item {
            id: body

            Layout.fillWidth: true
            Layout.fillHeight: sheet.heightShare > 0
            implicitHeight: childrenRect.height
        }
    }
}
