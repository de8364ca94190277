import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The group page's title bar: back button (pushed only), the group's name
// with its day line (tapping it opens the info page) and the three tab
// buttons.
ToolBar {
    id: header

    required property GroupDetailScreenState groupPage

    implicitHeight: 60
    Material.background: Theme.surface
    Material.elevation: 0

    // Escape goes back as the arrow does on the pushed page (a popup above
    // the page, the chat search or the reply bar take it first).
    Shortcut {
        sequence: "Escape"
        enabled: !header.groupPage.embedded && header.visible
        onActivated: header.groupPage.goBack()
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: header.groupPage.embedded ? 16 : 0
        anchors.rightMargin: 8
        spacing: 0

        ToolButton {
            visible: !header.groupPage.embedded
            icon.source: Theme.iconSource("arrow_back")
            icon.width: 20
            icon.height: 20
            icon.color: Theme.onSurface
            text: header.groupPage.backLabel
            display: AbstractButton.IconOnly
            Accessible.name: text
            onClicked: header.groupPage.goBack()
        }

        ItemDelegate {
            id: titleBlock

            Layout.fillWidth: true
            Layout.fillHeight: true
            padding: 0
            leftPadding: 4
            visible: !header.groupPage.isLoading
            // Reached by Tab; a press leaves the focus where it was.
            focusPolicy: Qt.TabFocus
            Accessible.name: header.groupPage.title
            onClicked: header.groupPage.goToPage(2)
            background: Item {}

            contentItem: Column {
                spacing: 2
                anchors.verticalCenter: parent.verticalCenter

                Label {
                    width: titleBlock.width - 8
                    text: header.groupPage.title
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    color: Theme.primary
                    font.family: Theme.displayFont
                    font.pixelSize: 18
                    font.weight: Font.Bold
                }

                Rectangle {
                    visible: header.groupPage.currentTab === 2
                    width: Math.min(titleBlock.width - 8, titleMetrics.advanceWidth)
                    height: 2
                    color: Theme.primary
                }

                Label {
                    visible: header.groupPage.dayLine !== ""
                    text: header.groupPage.dayLine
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
                text: header.groupPage.title
            }
        }

        GroupDetailTabButton {
            visible: !header.groupPage.isLoading
            iconName: "checklist"
            text: header.groupPage.recapTabLabel
            selected: header.groupPage.currentTab === 3
            onClicked: header.groupPage.goToPage(3)
        }

        GroupDetailTabButton {
            visible: !header.groupPage.isLoading
            iconName: "chat"
            text: header.groupPage.chatTabLabel
            selected: header.groupPage.currentTab === 1
            count: header.groupPage.unreadChatCount
            badgeColor: Theme.error
            onClicked: header.groupPage.goToPage(1)
        }

        GroupDetailTabButton {
            visible: !header.groupPage.isLoading
            iconName: "menu_book"
            text: header.groupPage.readingsTabLabel
            selected: header.groupPage.currentTab === 0
            count: header.groupPage.unopenedReadingsCount
            badgeColor: Theme.success
            onClicked: header.groupPage.goToPage(0)
        }
    }
}
