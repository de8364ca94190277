import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// "Pengguna": the search field, the status and platform filters with their
// counts, and the account cards (two per row on a wide window).
AdaptiveScaffold {
    id: page

    required property AdminUserManagementScreenState screenState

    currentRoute: "/admin/users"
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

    Connections {
        target: AppShortcutsBus

        function onSearchRequested() { search.forceActiveFocus(Qt.ShortcutFocusReason) }
    }

    Component.onCompleted: search.forceActiveFocus()

    Binding {
        target: page.screenState
        property: "windowWidth"
        value: page.Window.width > 0 ? page.Window.width : page.width
    }

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: page.screenState.maxWidth

        ColumnLayout {
            id: content

            spacing: 8

            Binding {
                target: page.screenState
                property: "availableWidth"
                value: content.width - 32
            }

            TextField {
                id: search

                objectName: "searchField"
                Layout.fillWidth: true
                Layout.topMargin: 12
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                placeholderText: page.screenState.searchHint
                text: page.screenState.searchQuery
                leftPadding: 44
                rightPadding: page.screenState.searchQuery !== "" ? 44 : 12
                Accessible.name: page.screenState.searchHint
                onTextEdited: page.screenState.searchQuery = text
                Keys.onEscapePressed: event => { event.accepted = page.screenState.searchQuery !== ""; page.screenState.clearSearch() }

                IconImage {
                    anchors.left: parent.left
                    anchors.leftMargin: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    sourceSize.width: 22; sourceSize.height: 22
                    Accessible.ignored: true
                    source: Theme.iconSource("search")
                    color: Theme.onSurfaceVariant
                }
                ToolButton {
                    objectName: "clearSearch"
                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: page.screenState.searchQuery !== ""
                    icon.source: Theme.iconSource("close")
                    icon.color: Theme.onSurfaceVariant
                    Accessible.name: page.screenState.clearSearchText
                    onClicked: page.screenState.clearSearch()
                }
            }

            Flickable {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                implicitHeight: statusRow.implicitHeight
                visible: !page.screenState.isLoading
                contentWidth: statusRow.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                clip: true

                Row {
                    id: statusRow

                    spacing: 8

                    Repeater {
                        model: page.screenState.statusChips

                        AdminFilterChip {
                            required property var modelData

                            text: modelData.label
                            selected: modelData.selected
                            chipColor: modelData.status === "" ? Theme.brand : page.screenState.statusColor(modelData.status, Theme.dark) // qmllint disable unqualified
                            textOnChip: page.screenState.textOnChip(chipColor) // qmllint disable unqualified
                            onClicked: page.screenState.chooseStatus(modelData.status) // qmllint disable unqualified
                        }
                    }
                }
            }

            Flickable {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                implicitHeight: platformRow.implicitHeight
                visible: !page.screenState.isLoading
                contentWidth: platformRow.implicitWidth
                flickableDirection: Flickable.HorizontalFlick
                clip: true

                Row {
                    id: platformRow

                    spacing: 8

                    Repeater {
                        model: page.screenState.platformChips

                        AdminFilterChip {
                            required property var modelData

                            text: modelData.label
                            selected: modelData.selected
                            iconName: modelData.icon
                            iconColor: modelData.platform === "android" ? "#3DDC84" : Theme.primary
                            chipColor: modelData.platform === "android" ? "#2E7D32" : Theme.brand
                            textOnChip: page.screenState.textOnChip(chipColor) // qmllint disable unqualified
                            onClicked: page.screenState.choosePlatform(modelData.platform) // qmllint disable unqualified
                        }
                    }
                }
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                BusyIndicator {
                    anchors.centerIn: parent
                    visible: page.screenState.isLoading
                    running: visible
                    Material.accent: Theme.primary
                }

                ColumnLayout {
                    anchors.centerIn: parent
                    visible: !page.screenState.isLoading && page.screenState.shownCount === 0
                    spacing: 8

                    IconImage {
                        Layout.alignment: Qt.AlignHCenter
                        Layout.preferredWidth: 64
                        Layout.preferredHeight: 64
                        sourceSize.width: 64; sourceSize.height: 64
                        Accessible.ignored: true
                        source: Theme.iconSource("people")
                        color: Theme.onSurfaceVariant
                    }
                    Label {
                        text: page.screenState.emptyText
                        color: Theme.onSurfaceVariant
                    }
                }

                ListView {
                    id: list

                    objectName: "userList"
                    anchors.fill: parent
                    visible: !page.screenState.isLoading && page.screenState.shownCount > 0
                    clip: true
                    spacing: 12
                    topMargin: 8
                    bottomMargin: 24
                    leftMargin: 16
                    rightMargin: 16
                    model: page.screenState.items
                    Accessible.role: Accessible.List
                    Accessible.name: page.screenState.title

                    delegate: RowLayout {
                        id: cardRow

                        required property var first
                        required property var second
                        required property bool hasSecond

                        width: ListView.view.width - 32
                        spacing: 12

                        AdminUserCard {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            user: cardRow.first
                            roleColor: page.screenState.roleColor(cardRow.first.role, Theme.dark) // qmllint disable unqualified
                            statusColor: page.screenState.statusColor(cardRow.first.status, Theme.dark) // qmllint disable unqualified
                            compact: page.screenState.compact // qmllint disable unqualified
                            blockedBadge: page.screenState.blockedBadge // qmllint disable unqualified
                            onClicked: page.screenState.openUser(cardRow.first.id) // qmllint disable unqualified
                        }
                        AdminUserCard {
                            Layout.fillWidth: true
                            Layout.fillHeight: true
                            Layout.preferredWidth: 1
                            visible: cardRow.hasSecond
                            user: cardRow.second
                            roleColor: page.screenState.roleColor(cardRow.second.role, Theme.dark) // qmllint disable unqualified
                            statusColor: page.screenState.statusColor(cardRow.second.status, Theme.dark) // qmllint disable unqualified
                            compact: page.screenState.compact // qmllint disable unqualified
                            blockedBadge: page.screenState.blockedBadge // qmllint disable unqualified
                            onClicked: page.screenState.openUser(cardRow.second.id) // qmllint disable unqualified
                        }
                        Item {
                            Layout.fillWidth: true
                            Layout.preferredWidth: 1
                            visible: !cardRow.hasSecond && page.screenState.columns > 1 // qmllint disable unqualified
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
    }
}
