import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The group page's recap: a search field over the members with the emojis
// of their current week; a tap opens the member's statistics. The list is
// pulled down to load again.
Rectangle {
    id: page

    required property GroupRecapScreenState screenState

    color: Theme.surfaceContainerLow

    BusyIndicator {
        objectName: "recapLoading"
        anchors.centerIn: parent
        visible: page.screenState.isLoading
        running: visible
        Material.accent: Theme.primary
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        visible: !page.screenState.isLoading && page.screenState.hasError
        spacing: 12

        Label {
            objectName: "recapError"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.screenState.error
            textFormat: Text.PlainText
            color: Theme.onSurfaceVariant
        }
        Button {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            text: page.screenState.retryLabel
            highlighted: true
            Material.accent: Theme.brand
            Material.foreground: Theme.onBrand
            onClicked: page.screenState.retry()
        }
    }

    ColumnLayout {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, 760)
        visible: !page.screenState.isLoading && !page.screenState.hasError
        spacing: 0

        TextField {
            id: search

            objectName: "recapSearch"
            Layout.fillWidth: true
            Layout.margins: 16
            placeholderText: page.screenState.searchHint
            text: page.screenState.searchText
            leftPadding: 44
            rightPadding: clear.visible ? 44 : 16
            Accessible.name: page.screenState.searchHint
            onTextEdited: page.screenState.searchText = text
            Keys.onDownPressed: list.forceActiveFocus()

            IconImage {
                Accessible.ignored: true
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                source: Theme.iconSource("search")
                sourceSize.width: 20
                sourceSize.height: 20
                color: Theme.onSurfaceVariant
            }
            ToolButton {
                id: clear

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                visible: page.screenState.hasSearchText
                icon.source: Theme.iconSource("close")
                icon.color: Theme.onSurfaceVariant
                Accessible.name: "Hapus pencarian"
                onClicked: page.screenState.clearSearch()
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                objectName: "recapEmpty"
                anchors.centerIn: parent
                visible: page.screenState.emptyText !== ""
                text: page.screenState.emptyText
                color: Theme.onSurfaceVariant
            }

            ListView {
                id: list

                objectName: "recapList"
                anchors.fill: parent
                visible: page.screenState.emptyText === ""
                clip: true
                model: page.screenState.items
                // The rows move among themselves with the arrows.
                keyNavigationEnabled: false
                // Taking the keyboard puts the first row current, so Enter opens it.
                onActiveFocusChanged: if (activeFocus && currentIndex < 0) currentIndex = 0
                Accessible.role: Accessible.List
                ScrollBar.vertical: ScrollBar {}

                delegate: Column {
                    id: entry

                    required property int index
                    required property int rank
                    required property string name
                    required property string emojis

                    width: ListView.view.width

                    RecapMemberRow {
                        width: parent.width
                        rank: entry.rank
                        name: entry.name
                        emojis: entry.emojis
                        focus: entry.ListView.isCurrentItem
                        onTapped: page.screenState.openMemberStatistics(entry.index) // qmllint disable unqualified
                    }
                    Rectangle {
                        x: 16
                        width: parent.width - 32
                        height: 1
                        visible: entry.index < entry.ListView.view.count - 1
                        color: Theme.outlineVariant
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
