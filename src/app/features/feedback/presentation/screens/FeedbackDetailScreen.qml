import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// One feedback ticket: its details and, when the server offers it, its
// chat on a second tab. Beside the list it has no back arrow.
Page {
    id: page

    required property FeedbackDetailScreenState screenState

    background: Rectangle {
        color: Theme.surface
    }

    // F5 and Ctrl+R reload the ticket wherever the keyboard is on this page
    // (the composer included) or when it is nowhere; a tab's list with the
    // keyboard reloads through its own refresher.
    readonly property Item keyboardItem: Window.activeFocusItem
    readonly property bool keyboardHere: {
        for (let item = page.keyboardItem; item; item = item.parent) {
            if (item === page)
                return true;
        }
        return page.keyboardItem === null || page.keyboardItem === Window.contentItem;
    }

    Shortcut {
        sequences: ["F5", "Ctrl+R"]
        enabled: page.visible && page.keyboardHere && !detailInSwipe.listHasFocus && !chatTab.listHasFocus
                 && !detailAlone.listHasFocus && page.screenState.refresher.enabled
        onActivated: page.screenState.refresher.refresh()
    }

    Shortcut {
        sequence: "Escape"
        enabled: page.visible && !page.screenState.twoPane
        onActivated: page.screenState.goBack()
    }

    component TabLabel: TabButton {
        id: tabButton

        font.bold: true
        font.capitalization: Font.MixedCase
        Accessible.name: text
        KeyActivation.group: "feedbackTabs"
        // A plain label: "&" in the texts is no shortcut mark.
        contentItem: Label {
            text: tabButton.text
            font: tabButton.font
            color: tabButton.checked ? Theme.primary : Theme.onSurfaceVariant
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
        }
    }

    header: Rectangle {
        implicitHeight: headerColumn.implicitHeight
        color: Theme.surface

        ColumnLayout {
            id: headerColumn

            anchors.left: parent.left
            anchors.right: parent.right
            spacing: 0

            RowLayout {
                Layout.fillWidth: true
                Layout.preferredHeight: 56
                Layout.leftMargin: page.screenState.twoPane ? 16 : 4
                Layout.rightMargin: 8
                spacing: 4

                ToolButton {
                    visible: !page.screenState.twoPane
                    icon.source: Theme.iconSource("arrow_back")
                    icon.color: Theme.primary
                    Accessible.name: page.screenState.backLabel
                    onClicked: page.screenState.goBack()
                }

                Label {
                    Layout.fillWidth: true
                    text: page.screenState.title
                    elide: Text.ElideRight
                    color: Theme.primary
                    font.family: Theme.displayFont
                    font.pixelSize: 20
                    font.bold: true
                }

                Button {
                    visible: page.screenState.showToggle
                    enabled: !page.screenState.toggling
                    flat: true
                    font.capitalization: Font.MixedCase
                    text: page.screenState.toggleLabel
                    icon.source: Theme.iconSource(page.screenState.toggleIcon)
                    Material.foreground: Theme.primary
                    onClicked: page.screenState.toggleClosed()
                }
            }

            TabBar {
                id: tabs

                Layout.fillWidth: true
                visible: page.screenState.loaded && page.screenState.showChat
                currentIndex: 0
                Material.accent: Theme.primary
                Material.background: Theme.surface

                TabLabel {
                    text: page.screenState.detailTab
                }

                TabLabel {
                    text: page.screenState.chatTabLabel
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.outlineVariant
            }
        }
    }

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: 760

        Item {
            BusyIndicator {
                anchors.centerIn: parent
                visible: !page.screenState.loaded && page.screenState.error === ""
                running: visible
                Material.accent: Theme.primary
            }

            Label {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 480)
                visible: !page.screenState.loaded && page.screenState.error !== ""
                text: page.screenState.error
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
            }

            SwipeView {
                id: swipe

                anchors.fill: parent
                visible: page.screenState.loaded && page.screenState.showChat
                interactive: visible
                clip: true
                currentIndex: tabs.currentIndex
                onCurrentIndexChanged: tabs.currentIndex = currentIndex

                // Only the tab in view (and both while swiping) stands in
                // the Tab chain.
                FeedbackDetailTab {
                    id: detailInSwipe

                    visible: swipe.currentIndex === 0 || (swipe.contentItem as ListView).moving
                    screenState: page.screenState
                }

                FeedbackChatTab {
                    id: chatTab

                    visible: swipe.currentIndex === 1 || (swipe.contentItem as ListView).moving
                    screenState: page.screenState
                }
            }

            FeedbackDetailTab {
                id: detailAlone

                anchors.fill: parent
                visible: page.screenState.loaded && !page.screenState.showChat
                screenState: page.screenState
            }
        }
    }
}
