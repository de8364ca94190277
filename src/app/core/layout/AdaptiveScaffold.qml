import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The frame of every main page: the drawer on a compact window; on a wider
// one the 280-wide sidebar or the navigation rail, as the user prefers,
// beside the body. The body is made once and stays the same item whatever
// the frame shows around it. A compact window shows the brand title bar with
// the menu button (and the page's title bar in it); a wider one the page's
// title bar as it is, or none. AdaptiveScaffoldState decides.
Page {
    id: root

    // The page's navigator (pages get it as `navigator`).
    property QtObject navigator: null
    // The route of the page's destination ("/dashboard"); marks the selected one.
    property string currentRoute: ""
    property Item appBar: null
    default property alias body: bodyHolder.data
    property Item floatingActionButton: null
    property int floatingActionButtonLocation: AdaptiveScaffoldState.EndFloat
    property color backgroundColor: Theme.surface
    property Item bottomNavigationBar: null

    readonly property bool compact: shell.compact
    readonly property bool drawerOpen: drawer.visible
    readonly property alias shellState: shell

    function openDrawer() {
        shell.openDrawer()
    }

    AdaptiveScaffoldState {
        id: shell

        navigator: root.navigator
        currentRoute: root.currentRoute
        windowWidth: root.Window.width > 0 ? root.Window.width : root.width
        hasAppBar: root.appBar !== null
        appBarHeight: root.appBar ? root.appBar.implicitHeight : 0
    }

    Connections {
        target: shell

        function onOpenDrawerRequested() { drawer.open() }
        function onCloseDrawerRequested() { drawer.close() }
    }

    background: Rectangle {
        color: root.backgroundColor
    }

    header: shell.showsTitleBar ? titleBar : null
    footer: root.bottomNavigationBar

    onAppBarChanged: if (appBar) appBar.parent = appBarHolder

    ToolBar {
        id: titleBar

        objectName: "titleBar"
        Material.background: Theme.brand
        Material.foreground: shell.brandTitleBar ? Theme.onBrand : root.Material.foreground
        background.visible: shell.brandTitleBar
        implicitHeight: shell.titleBarHeight

        RowLayout {
            anchors.fill: parent
            spacing: 0

            ToolButton {
                visible: shell.brandTitleBar
                icon.source: Theme.iconSource("menu")
                icon.color: Theme.onBrand
                Accessible.name: shell.menuText
                onClicked: shell.openDrawer()
            }

            Item {
                id: appBarHolder

                Layout.fillWidth: true
                Layout.fillHeight: true
            }
        }
    }

    Binding {
        target: root.appBar
        property: "width"
        value: appBarHolder.width
        when: root.appBar !== null
    }

    Binding {
        target: root.appBar
        property: "height"
        value: appBarHolder.height
        when: root.appBar !== null
    }

    // The sizes below read the parent through the item's own id and
    // tolerate its absence: a removed page is deleted hidden, and as each
    // level goes its children are unparented and laid out once more after
    // the page's QML context has gone.
    Item {
        id: navigation

        visible: !shell.compact
        width: shell.compact ? 0 : (shell.sidebar ? shell.sidebarWidth : rail.implicitWidth)
        height: navigation?.parent?.height ?? 0

        ColumnLayout {
            anchors.fill: parent
            visible: shell.sidebar
            spacing: 0

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 48
                color: Theme.surface

                ToolButton {
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    icon.source: Theme.iconSource("chevron_left")
                    icon.color: Theme.onSurfaceVariant
                    ToolTip.visible: hovered
                    ToolTip.text: shell.collapseTooltip
                    Accessible.name: shell.collapseTooltip
                    onClicked: shell.toggleSidebar()
                }
            }

            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                active: !shell.compact && shell.sidebar

                sourceComponent: AppDrawer {
                    navigator: root.navigator // qmllint disable unqualified
                    currentRoute: root.currentRoute // qmllint disable unqualified
                    embedded: true
                }
            }
        }

        NavigationRail {
            id: rail

            anchors.fill: parent
            visible: !shell.sidebar
            destinations: shell.destinations
            selectedIndex: shell.selectedIndex
            onChosen: index => shell.choose(index)

            leading: ToolButton {
                icon.source: Theme.iconSource("menu")
                icon.color: Theme.onSurfaceVariant
                ToolTip.visible: hovered
                ToolTip.text: shell.expandTooltip
                Accessible.name: shell.expandTooltip
                onClicked: shell.toggleSidebar()
            }

            ThemeModeCycleButton {
                Layout.alignment: Qt.AlignHCenter
                iconColor: Theme.onSurfaceVariant
            }

            ToolButton {
                Layout.alignment: Qt.AlignHCenter
                icon.source: Theme.iconSource("privacy_tip")
                icon.color: Theme.onSurfaceVariant
                ToolTip.visible: hovered
                ToolTip.text: shell.privacyText
                Accessible.name: shell.privacyText
                onClicked: shell.openPrivacyPolicy()
            }

            ToolButton {
                Layout.alignment: Qt.AlignHCenter
                icon.source: Theme.iconSource("logout")
                icon.color: Theme.error
                ToolTip.visible: hovered
                ToolTip.text: shell.logoutText
                Accessible.name: shell.logoutText
                onClicked: shell.logout()
            }
        }
    }

    Rectangle {
        id: divider

        visible: !shell.compact
        x: navigation.width
        width: 1
        height: divider?.parent?.height ?? 0
        color: Theme.outlineVariant
    }

    Item {
        id: bodyHolder

        readonly property point fabPosition: root.floatingActionButton
            ? shell.fabPosition(root.floatingActionButtonLocation, Qt.rect(x, y, width, height),
                                Qt.size(root.floatingActionButton.width, root.floatingActionButton.height))
            : Qt.point(0, 0)

        x: shell.compact ? 0 : navigation.width + 1
        width: (bodyHolder?.parent?.width ?? 0) - x
        height: bodyHolder?.parent?.height ?? 0
    }

    onFloatingActionButtonChanged: if (floatingActionButton) floatingActionButton.parent = root.contentItem

    Binding {
        target: root.floatingActionButton
        property: "x"
        value: bodyHolder.fabPosition.x
        when: root.floatingActionButton !== null
    }

    Binding {
        target: root.floatingActionButton
        property: "y"
        value: bodyHolder.fabPosition.y
        when: root.floatingActionButton !== null
    }

    Drawer {
        id: drawer

        font.family: Theme.bodyFont

        edge: Qt.LeftEdge
        width: Math.min(304, root.width * 0.85)
        height: root.height
        interactive: shell.compact
        // The keyboard goes into the drawer while it is open; Escape closes it.
        focus: true
        onClosed: shell.drawerClosed()

        Loader {
            anchors.fill: parent
            active: drawer.visible

            sourceComponent: AppDrawer {
                navigator: root.navigator // qmllint disable unqualified
                currentRoute: root.currentRoute // qmllint disable unqualified
                embedded: false
                onChosenInDrawer: (action, route) => shell.chooseInDrawer(action, route)
            }
        }
    }
}
