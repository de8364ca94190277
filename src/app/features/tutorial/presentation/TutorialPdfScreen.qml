import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The PDF tutorial: a close button, the pages side by side (one page per
// swipe), and the page row with "previous" and "next". Left and Right turn
// pages, Escape closes.
Page {
    id: page

    required property TutorialPdfScreenState screenState

    background: Rectangle { color: Theme.surfaceContainerHighest }
    focus: true
    Keys.onLeftPressed: previousButton.clicked()
    Keys.onRightPressed: nextButton.clicked()
    Keys.onEscapePressed: page.screenState.close()

    NumberAnimation {
        id: turn
        target: pages
        property: "contentX"
        duration: page.screenState.pageTurnMs
        easing.type: Easing.OutCubic
    }

    ColumnLayout {
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.horizontalCenter: parent.horizontalCenter
        width: Math.min(parent.width, page.screenState.maxWidth)
        spacing: 8

        RoundButton {
            Layout.alignment: Qt.AlignRight
            Layout.topMargin: 8
            Layout.rightMargin: 8
            flat: true
            icon.source: Theme.iconSource("close")
            icon.color: Theme.primary
            Accessible.name: page.screenState.closeLabel
            onClicked: page.screenState.close()
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: pages
                anchors.fill: parent
                visible: !page.screenState.failed && !page.screenState.loading
                orientation: ListView.Horizontal
                snapMode: ListView.SnapOneItem
                highlightRangeMode: ListView.StrictlyEnforceRange
                boundsBehavior: Flickable.StopAtBounds
                clip: true
                model: page.screenState.pages
                onCurrentIndexChanged: page.screenState.showPageIndex(currentIndex)
                delegate: TutorialPdfPage {
                    required property int index
                    width: pages.width // qmllint disable unqualified
                    height: pages.height // qmllint disable unqualified
                    screenState: page.screenState // qmllint disable unqualified
                    pageIndex: index
                }
            }

            BusyIndicator {
                anchors.centerIn: parent
                running: page.screenState.loading
                visible: running
                Material.accent: Theme.primary
            }

            Label {
                anchors.centerIn: parent
                visible: page.screenState.failed
                text: page.screenState.cannotOpenText
                color: Theme.onSurface
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.margins: 16
            spacing: 16

            TutorialPageButton {
                id: previousButton
                iconName: "chevron_left"
                enabled: page.screenState.canPrevious
                Accessible.name: page.screenState.previousLabel
                onClicked: if (enabled) { turn.to = page.screenState.previousIndex(pages.contentX / Math.max(1, pages.width)) * pages.width; turn.restart() }
            }

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.screenState.pageText
                color: Theme.onSurface
            }

            TutorialPageButton {
                id: nextButton
                iconName: "chevron_right"
                filled: true
                enabled: page.screenState.canNext
                Accessible.name: page.screenState.nextLabel
                onClicked: if (enabled) { turn.to = page.screenState.nextIndex(pages.contentX / Math.max(1, pages.width)) * pages.width; turn.restart() }
            }
        }
    }
}
