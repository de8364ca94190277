import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// "Belum Pernah Login": the accounts that never signed in, each with its
// delete button; the list is pulled down to load again.
AdaptiveScaffold {
    id: page

    required property NeverLoggedInScreenState screenState

    currentRoute: "/developer/never-logged-in"
    backgroundColor: Theme.surface

    appBar: Item {
        implicitHeight: 56

        Label {
            anchors.fill: parent
            leftPadding: 16
            rightPadding: 16
            verticalAlignment: Text.AlignVCenter
            text: page.screenState.title
            font.family: Theme.displayFont
            font.pixelSize: 20
            font.bold: true
            color: Theme.primary
        }
    }

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: 760

        Item {
            BusyIndicator {
                anchors.centerIn: parent
                visible: page.screenState.isLoading
                running: visible
                Material.accent: Theme.primary
            }

            Label {
                anchors.centerIn: parent
                visible: !page.screenState.isLoading && page.screenState.error !== ""
                text: page.screenState.error
                color: Theme.error
            }

            ListView {
                id: list

                objectName: "accountList"
                anchors.fill: parent
                visible: !page.screenState.isLoading && page.screenState.error === ""
                clip: true
                focus: true
                spacing: 8
                topMargin: 16
                bottomMargin: 24
                leftMargin: 16
                rightMargin: 16
                model: page.screenState.items
                Accessible.role: Accessible.List
                Accessible.name: page.screenState.title

                header: Label {
                    width: ListView.view.width - 32
                    bottomPadding: 8
                    topPadding: page.screenState.items.count === 0 ? 120 : 0 // qmllint disable unqualified
                    horizontalAlignment: page.screenState.items.count === 0 ? Text.AlignHCenter : Text.AlignLeft // qmllint disable unqualified
                    text: page.screenState.items.count === 0 ? page.screenState.emptyText : page.screenState.headerText // qmllint disable unqualified
                    wrapMode: Text.Wrap
                    font.pixelSize: page.screenState.items.count === 0 ? 14 : 12 // qmllint disable unqualified
                    color: Theme.onSurfaceVariant
                }

                delegate: ItemDelegate {
                    id: row

                    required property int index
                    required property string name
                    required property string subtitle

                    width: ListView.view.width - 32
                    padding: 16
                    // The row itself does nothing: its delete button is
                    // the keyboard's stop.
                    focusPolicy: Qt.NoFocus
                    Accessible.role: Accessible.ListItem
                    Accessible.name: name + ", " + subtitle

                    background: Rectangle {
                        radius: 12
                        color: Theme.surfaceContainerLow
                    }

                    contentItem: RowLayout {
                        spacing: 12

                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4

                            Label {
                                Layout.fillWidth: true
                                text: row.name
                                textFormat: Text.PlainText
                                font.bold: true
                                elide: Text.ElideRight
                                color: Theme.onSurface
                            }
                            Label {
                                Layout.fillWidth: true
                                text: row.subtitle
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                color: Theme.onSurfaceVariant
                            }
                        }

                        ToolButton {
                            objectName: "deleteButton"
                            icon.source: Theme.iconSource("delete")
                            icon.color: Theme.error
                            Accessible.name: page.screenState.deleteLabel + " " + row.name // qmllint disable unqualified
                            KeyActivation.group: "accounts"
                            Keys.onDeletePressed: page.screenState.remove(row.index) // qmllint disable unqualified
                            onClicked: page.screenState.remove(row.index) // qmllint disable unqualified
                        }
                    }
                }
            }

            PullToRefresh {
                anchors.fill: list
                flickable: list
                controller: page.screenState.refresher
            }
        }
    }

    ConfirmDialog {
        host: page.screenState.confirm
    }
}
