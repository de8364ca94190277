import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The navigation drawer, and the content of the wide sidebar (embedded):
// the user's header, the destinations of the user's role, the privacy
// policy, sign-out and the version line. The user is read once, when made.
Rectangle {
    id: root

    property QtObject navigator: null
    property string currentRoute: ""
    property bool embedded: false

    // Only in the drawer: handed to the frame, which closes the drawer first
    // (an AppDrawerState.Action, and the route of a destination).
    signal chosenInDrawer(int action, string route)

    color: Theme.surface

    AppDrawerState {
        id: drawerState

        navigator: root.navigator
        currentRoute: root.currentRoute
        embedded: root.embedded
        Component.onCompleted: loadUserInfo()
        onChosenInDrawer: (action, route) => root.chosenInDrawer(action, route)
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        DrawerHeader {
            Layout.fillWidth: true
            name: drawerState.name
            phone: drawerState.phone
            initials: drawerState.initials
            pictureUrl: drawerState.pictureUrl
        }

        Flickable {
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            contentHeight: menu.implicitHeight
            boundsBehavior: Flickable.StopAtBounds
            interactive: DesktopScrollBehavior.dragToScroll && contentHeight > height

            ColumnLayout {
                id: menu

                width: parent.width
                spacing: 2

                Item {
                    implicitHeight: 6
                }

                Repeater {
                    model: drawerState.destinations

                    delegate: DrawerMenuItem {
                        required property int index
                        required property string label
                        required property string unselectedIcon
                        required property string selectedIcon

                        Layout.fillWidth: true
                        Layout.leftMargin: 8
                        Layout.rightMargin: 8
                        selected: index === drawerState.selectedIndex // qmllint disable unqualified
                        text: label
                        iconName: selected ? selectedIcon : unselectedIcon
                        onClicked: drawerState.choose(index) // qmllint disable unqualified
                    }
                }

                DrawerMenuItem {
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    objectName: "privacyItem"
                    text: drawerState.privacyText
                    iconName: "privacy_tip"
                    onClicked: drawerState.choosePrivacyPolicy()
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.topMargin: 4
                    Layout.bottomMargin: 4
                    implicitHeight: 1
                    color: Theme.outlineVariant
                }

                DrawerMenuItem {
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    objectName: "logoutItem"
                    text: drawerState.logoutText
                    iconName: "logout"
                    destructive: true
                    onClicked: drawerState.chooseLogout()
                }
            }
        }

        Label {
            Layout.fillWidth: true
            Layout.margins: 16
            text: drawerState.footer
            textFormat: Text.PlainText
            horizontalAlignment: Text.AlignHCenter
            font.family: Theme.bodyFont
            font.pixelSize: 11
            color: Theme.outline
        }
    }
}
