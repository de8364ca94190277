import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The home page: the greeting, the pending invitations and the user's
// groups; one column on a narrow window, a wide page with a grid of groups
// from 600 on.
AdaptiveScaffold {
    id: page

    required property DashboardScreenState screenState

    readonly property bool wide: LayoutRules.isTablet(Window.width)

    currentRoute: "/dashboard"
    backgroundColor: Theme.surface
    floatingActionButton: helpButton
    floatingActionButtonLocation: AdaptiveScaffoldState.StartFloat

    appBar: Item {
        implicitHeight: 56

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 8

            Label {
                Layout.fillWidth: true
                text: page.screenState.title
                elide: Text.ElideRight
                font.family: Theme.displayFont
                font.pixelSize: 20
                font.bold: true
            }

            Button {
                flat: true
                text: page.screenState.joinLabel
                icon.source: Theme.iconSource("qr_code_scanner")
                Accessible.name: page.screenState.joinLabel
                onClicked: page.screenState.openJoin()
            }
        }
    }

    RoundButton {
        id: helpButton

        objectName: "helpButton"
        width: 56
        height: 56
        text: "?"
        font.pixelSize: 22
        font.bold: true
        Material.foreground: Theme.onPrimaryContainer
        Accessible.name: page.screenState.helpTooltip
        background: Rectangle {
            radius: width / 2
            color: helpButton.hovered ? Qt.darker(Theme.primaryContainer, 1.06) : Theme.primaryContainer
        }
        ToolTip.visible: hovered
        ToolTip.text: page.screenState.helpTooltip
        onClicked: page.screenState.openHelp()
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: page.screenState.isLoading
        running: visible
    }

    Loader {
        anchors.fill: parent
        active: !page.screenState.isLoading
        sourceComponent: page.wide ? wideBody : narrowBody
    }

    Component {
        id: narrowBody

        ConstrainedContent {
            maxWidth: 720

            ColumnLayout {
                spacing: 12

                DashboardWelcomeCard {
                    Layout.fillWidth: true
                    Layout.topMargin: 16
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    screenState: page.screenState // qmllint disable unqualified
                    wide: false
                }

                Repeater {
                    model: page.screenState.invitationCards // qmllint disable unqualified

                    PendingInvitationCard {
                        required property PendingInvitationCardState modelData

                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        cardState: modelData
                    }
                }

                DashboardHeading {
                    Layout.leftMargin: 16
                    text: page.screenState.groupsHeading // qmllint disable unqualified
                }

                ListView {
                    objectName: "groupList"
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: page.screenState.hasGroups // qmllint disable unqualified
                    clip: true
                    spacing: 12
                    leftMargin: 16
                    rightMargin: 16
                    bottomMargin: 88
                    model: page.screenState.groups // qmllint disable unqualified
                    ScrollBar.vertical: ScrollBar {}

                    delegate: DashboardGroupTile {
                        width: ListView.view.width - 32
                        screenState: page.screenState // qmllint disable unqualified
                    }
                }

                DashboardEmptyGroups {
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    visible: !page.screenState.hasGroups // qmllint disable unqualified
                    text: page.screenState.noGroups // qmllint disable unqualified
                }
            }
        }
    }

    Component {
        id: wideBody

        TabletPage {
            pageWidth: LayoutRules.Wide

            ColumnLayout {
                spacing: 16

                DashboardWelcomeCard {
                    Layout.fillWidth: true
                    screenState: page.screenState // qmllint disable unqualified
                    wide: true
                }

                Repeater {
                    model: page.screenState.invitationCards // qmllint disable unqualified

                    PendingInvitationCard {
                        required property PendingInvitationCardState modelData

                        Layout.fillWidth: true
                        cardState: modelData
                    }
                }

                DashboardHeading {
                    text: page.screenState.groupsHeading // qmllint disable unqualified
                }

                ResponsiveGrid {
                    objectName: "groupGrid"
                    Layout.fillWidth: true
                    visible: page.screenState.hasGroups // qmllint disable unqualified
                    wideMinWidth: 1000

                    Repeater {
                        model: page.screenState.groups // qmllint disable unqualified

                        DashboardGroupTile {
                            screenState: page.screenState // qmllint disable unqualified
                        }
                    }
                }

                DashboardEmptyGroups {
                    Layout.fillWidth: true
                    Layout.preferredHeight: 200
                    visible: !page.screenState.hasGroups // qmllint disable unqualified
                    text: page.screenState.noGroups // qmllint disable unqualified
                }

                Item {
                    Layout.preferredHeight: 72
                }
            }
        }
    }
}
