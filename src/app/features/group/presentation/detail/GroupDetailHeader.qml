import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The group page's title bar: back button (pushed only), the group's name
// with its day line (tapping it opens the info page) and the three tab
// buttons.
ToolBar {
    id: header

    required property GroupDetailScreenState screenState

    implicitHeight: 60
    Material.background: Theme.surface
    Material.elevation: 0

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: header.screenState.embedded ? 16 : 0
        anchors.rightMargin: 8
        spacing: 0

        ToolButton {
            visible: !header.screenState.embedded
            icon.source: Theme.iconSource("arrow_back")
            icon.width: 20
            icon.height: 20
            icon.color: Theme.onSurface
            text: header.screenState.backLabel
            display: AbstractButton.IconOnly
            Accessible.name: text
            onClicked: header.screenState.goBack()
        }

        ItemDelegate {
            id: titleBlock

            Layout.fillWidth: true
            Layout.fillHeight: true
            padding: 0
            leftPadding: 4
            visible: !header.screenState.isLoading
            Accessible.name: header.screenState.title
            onClicked: header.screenState.goToPage(2)
            background: Item {}

            contentItem: Column {
                spacing: 2
                anchors.verticalCenter: parent.verticalCenter

                Label {
                    width: titleBlock.width - 8
                    text: header.screenState.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.primary
                    font.family: Theme.displayFont
                    font.pixelSize: 18
                    font.weight: Font.Bold
                }

                Rectangle {
                    visible: header.screenState.currentTab === 2
                    width: Math.min(titleBlock.width - 8, titleMetrics.advanceWidth)
                    height: 2
                    color: Theme.primary
                }

                Label {
                    visible: header.screenState.dayLine !== ""
                    text: header.screenState.dayLine
                    color: Theme.onSurfaceVariant
                    font.family: Theme.bodyFont
                    font.pixelSize: 12
                    font.weight: Font.DemiBold
                }
            }

            TextMetrics {
                id: titleMetrics

                font.family: Theme.displayFont
                font.pixelSize: 18
                font.weight: Font.Bold
                text: header.screenState.title
            }
        }

        GroupDetailTabButton {
            visible: !header.screenState.isLoading
            iconName: "checklist"
            text: header.screenState.recapTabLabel
            selected: header.screenState.currentTab === 3
            onClicked: header.screenState.goToPage(3)
        }

        GroupDetailTabButton {
            visible: !header.screenState.isLoading
            iconName: "chat"
            text: header.screenState.chatTabLabel
            selected: header.screenState.currentTab === 1
            count: header.screenState.unreadChatCount
            badgeColor: Theme.error
            onClicked: header.screenState.goToPage(1)
        }

        GroupDetailTabButton {
            visible: !header.screenState.isLoading
            iconName: "menu_book"
            text: header.screenState.readingsTabLabel
            selected: header.screenState.currentTab === 0
            count: header.screenState.unopenedReadingsCount
            badgeColor: Theme.success
            onClicked: header.screenState.goToPage(0)
        }
    }
}
