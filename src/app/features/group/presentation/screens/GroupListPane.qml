import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The list pane of the group list: the search field and filter button, the
// row of active filters, then the cards (or the progress circle, or the
// empty text).
FocusScope {
    id: pane

    required property GroupListScreenState screenState

    // The pane is placed in its page after it is made.
    Component.onCompleted: Qt.callLater(() => pane.forceActiveFocus()) // qmllint disable type

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 8
            spacing: 4

            TextField {
                id: search

                Layout.fillWidth: true
                placeholderText: pane.screenState.searchHint
                text: pane.screenState.searchQuery
                leftPadding: 40
                rightPadding: clearButton.visible ? 40 : 12
                Accessible.name: pane.screenState.searchHint
                onTextEdited: pane.screenState.searchQuery = text

                IconImage {
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    source: Theme.iconSource("search")
                    color: Theme.onSurfaceVariant
                    Accessible.ignored: true
                }

                ToolButton {
                    id: clearButton

                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: search.text.length > 0
                    icon.source: Theme.iconSource("close")
                    Accessible.name: pane.screenState.clearSearchLabel
                    onClicked: pane.screenState.searchQuery = ""
                }
            }

            ToolButton {
                id: filterButton

                icon.source: Theme.iconSource("tune")
                Accessible.name: pane.screenState.filterTooltip
                ToolTip.text: pane.screenState.filterTooltip
                ToolTip.visible: hovered
                onClicked: pane.screenState.openFilterSheet()

                Rectangle {
                    visible: pane.screenState.activeFilterCount > 0
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 4
                    width: 16
                    height: 16
                    radius: 8
                    color: Theme.error

                    Label {
                        anchors.centerIn: parent
                        text: pane.screenState.activeFilterCount
                        color: Theme.onError
                        font.pixelSize: 10
                        font.bold: true
                    }
                }
            }
        }

        ChipRow {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            visible: pane.screenState.activeFilterChips.length > 0
            scrolling: true

            Repeater {
                model: pane.screenState.activeFilterChips

                ChoiceChip {
                    id: activeChip

                    required property var modelData

                    text: modelData.label
                    selected: true
                    removable: true
                    onRemoveRequested: pane.screenState.removeFilterChip(activeChip.modelData.key) // qmllint disable unqualified
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            BusyIndicator {
                anchors.centerIn: parent
                visible: pane.screenState.isLoading
                running: visible
            }

            ListView {
                id: list

                anchors.fill: parent
                visible: !pane.screenState.isLoading && list.count > 0
                clip: true
                spacing: 8
                topMargin: 4
                bottomMargin: 88
                model: pane.screenState.items
                // The cards are the Tab stops and move among themselves with
                // the arrows; the list holds the focus when the page opens,
                // which gives it to its current (first) card.
                keyNavigationEnabled: false
                focus: true
                onActiveFocusChanged: focusCurrent()
                onCountChanged: focusCurrent()
                onCurrentItemChanged: focusCurrent()

                // Only while the list itself holds the focus, not one of its
                // cards.
                function focusCurrent() {
                    if (Window.activeFocusItem !== list)
                        return
                    if (currentIndex < 0 && count > 0)
                        currentIndex = 0
                    currentItem?.forceActiveFocus()
                }


                delegate: GroupCardView {
                    width: ListView.view.width - 24
                    x: 12
                    screenState: pane.screenState // qmllint disable unqualified
                }
            }

            PullToRefresh {
                anchors.fill: parent
                flickable: list
                controller: pane.screenState.refresher
            }

            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 320)
                visible: !pane.screenState.isLoading && list.count === 0
                spacing: 12

                IconImage {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 64
                    Layout.preferredHeight: 64
                    source: Theme.iconSource("group")
                    color: Theme.outline
                    Accessible.ignored: true
                }

                Label {
                    Layout.fillWidth: true
                    text: pane.screenState.emptyText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }
}
