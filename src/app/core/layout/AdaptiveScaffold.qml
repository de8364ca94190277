import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The frame of every main page: the drawer on a compact window; on a wider
// one the 280-wide sidebar or the navigation rail, as the user prefers,
// beside the body. The body is made once and stays the same item whatever
// the frame shows around it.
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
        if (shell.compact)
            drawer.open()
    }

    AdaptiveScaffoldState {
        id: shell

        navigator: root.navigator
        currentRoute: root.currentRoute
        windowWidth: root.Window.width > 0 ? root.Window.width : root.width
        onWindowWidthChanged: if (!compact) drawer.close()
    }

    background: Rectangle {
        color: root.backgroundColor
    }

    header: (root.appBar !== null || shell.compact) ? titleBar : null
    footer: root.bottomNavigationBar

    onAppBarChanged: if (appBar) appBar.parent = appBarHolder

    ToolBar {
        id: titleBar

        Material.background: Theme.brand
        Material.foreground: Theme.onBrand
        implicitHeight: Math.max(48, root.appBar ? root.appBar.implicitHeight : 0)

        RowLayout {
            anchors.fill: parent
            spacing: 0

            ToolButton {
                visible: shell.compact
                icon.source: Theme.iconSource("menu")
                icon.color: Theme.onBrand
                Accessible.name: "Menu"
                onClicked: root.openDrawer()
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

    Item {
        id: navigation

        visible: !shell.compact
        width: shell.compact ? 0 : (shell.sidebar ? shell.sidebarWidth : rail.implicitWidth)
        height: parent.height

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
                    ToolTip.text: "Ciutkan menu"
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
                ToolTip.text: "Perluas menu"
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
                ToolTip.text: "Kebijakan Privasi"
                onClicked: shell.openPrivacyPolicy()
            }

            ToolButton {
                Layout.alignment: Qt.AlignHCenter
                icon.source: Theme.iconSource("logout")
                icon.color: Theme.error
                ToolTip.visible: hovered
                ToolTip.text: "Keluar"
                onClicked: shell.logout()
            }
        }
    }

    Rectangle {
        visible: !shell.compact
        x: navigation.width
        width: 1
        height: parent.height
        color: Theme.outlineVariant
    }

    Item {
        id: bodyHolder

        x: shell.compact ? 0 : navigation.width + 1
        width: parent.width - x
        height: parent.height
    }

    onFloatingActionButtonChanged: if (floatingActionButton) floatingActionButton.parent = root.contentItem

    Binding {
        target: root.floatingActionButton
        property: "x"
        value: {
            const location = shell.fabLocation(root.floatingActionButtonLocation)
            const fab = root.floatingActionButton
            if (!fab)
                return 0
            if (location === AdaptiveScaffoldState.StartFloat)
                return bodyHolder.x + 16
            if (location === AdaptiveScaffoldState.CenterFloat)
                return bodyHolder.x + (bodyHolder.width - fab.width) / 2
            return bodyHolder.x + bodyHolder.width - fab.width - 16
        }
        when: root.floatingActionButton !== null
    }

    Binding {
        target: root.floatingActionButton
        property: "y"
        value: root.floatingActionButton ? bodyHolder.height - root.floatingActionButton.height - 16 : 0
        when: root.floatingActionButton !== null
    }

    Drawer {
        id: drawer

        property string pendingRoute: ""

        edge: Qt.LeftEdge
        width: Math.min(304, root.width * 0.85)
        height: root.height
        interactive: shell.compact

        onClosed: {
            const route = pendingRoute
            pendingRoute = ""
            if (route !== "")
                shell.goToRoute(route, true)
        }

        Loader {
            anchors.fill: parent
            active: drawer.visible

            sourceComponent: AppDrawer {
                navigator: root.navigator // qmllint disable unqualified
                currentRoute: root.currentRoute // qmllint disable unqualified
                embedded: false
                onDestinationChosen: route => {
                    drawer.pendingRoute = route
                    drawer.close()
                }
                onPrivacyChosen: {
                    drawer.close() // qmllint disable unqualified
                    shell.openPrivacyPolicy()
                }
                onLogoutChosen: {
                    drawer.close() // qmllint disable unqualified
                    shell.logout()
                }
            }
        }
    }
}
