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

    // Only in the drawer: the frame closes the drawer and then acts.
    signal destinationChosen(string route)
    signal privacyChosen()
    signal logoutChosen()

    color: Theme.surface

    AppDrawerState {
        id: drawerState

        navigator: root.navigator
        currentRoute: root.currentRoute
        embedded: root.embedded
        Component.onCompleted: loadUserInfo()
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
                        required property var modelData
                        required property int index

                        Layout.fillWidth: true
                        Layout.leftMargin: 8
                        Layout.rightMargin: 8
                        selected: index === drawerState.selectedIndex // qmllint disable unqualified
                        text: modelData.label
                        iconName: selected ? modelData.selectedIcon : modelData.icon
                        onClicked: {
                            if (root.embedded) // qmllint disable unqualified
                                drawerState.choose(index)
                            else
                                root.destinationChosen(modelData.route)
                        }
                    }
                }

                DrawerMenuItem {
                    Layout.fillWidth: true
                    Layout.leftMargin: 8
                    Layout.rightMargin: 8
                    text: "Kebijakan Privasi"
                    iconName: "privacy_tip"
                    contentColor: Theme.error
                    onClicked: {
                        if (root.embedded)
                            drawerState.openPrivacyPolicy()
                        else
                            root.privacyChosen()
                    }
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
                    text: "Keluar"
                    iconName: "logout"
                    contentColor: Theme.error
                    bold: true
                    onClicked: {
                        if (root.embedded)
                            drawerState.logout()
                        else
                            root.logoutChosen()
                    }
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
