import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The list pane of the feedback tickets: the search field and the filter
// button, the summary chips, then the cards (or the progress circle, the
// failure with "Coba Lagi", or the empty text).
Item {
    id: pane

    required property FeedbackListScreenState screenState

    Connections {
        target: AppShortcutsBus

        function onSearchRequested() { search.forceActiveFocus(Qt.ShortcutFocusReason) }
    }

    Component.onCompleted: search.forceActiveFocus()

    ColumnLayout {
        anchors.fill: parent
        anchors.topMargin: 8
        spacing: 8

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 8
            spacing: 4

            TextField {
                id: search

                Layout.fillWidth: true
                placeholderText: pane.screenState.searchHint
                text: pane.screenState.query
                leftPadding: 40
                rightPadding: clearButton.visible ? 40 : 12
                Accessible.name: pane.screenState.searchHint
                onTextEdited: pane.screenState.query = text

                IconImage {
                    Accessible.ignored: true
                    x: 10
                    anchors.verticalCenter: parent.verticalCenter
                    width: 22
                    height: 22
                    source: Theme.iconSource("search")
                    color: Theme.onSurfaceVariant
                }

                ToolButton {
                    id: clearButton

                    anchors.right: parent.right
                    anchors.verticalCenter: parent.verticalCenter
                    visible: pane.screenState.query.length > 0
                    icon.source: Theme.iconSource("close")
                    Accessible.name: pane.screenState.clearSearchLabel
                    onClicked: pane.screenState.query = ""
                }
            }

            ToolButton {
                icon.source: Theme.iconSource("tune")
                Accessible.name: pane.screenState.filterTooltip
                ToolTip.text: pane.screenState.filterTooltip
                ToolTip.visible: hovered
                onClicked: pane.screenState.openFilterSheet()

                Rectangle {
                    visible: pane.screenState.activeCount > 0
                    anchors.right: parent.right
                    anchors.top: parent.top
                    anchors.margins: 4
                    width: 16
                    height: 16
                    radius: 8
                    color: Theme.error

                    Label {
                        anchors.centerIn: parent
                        text: pane.screenState.activeCount
                        color: Theme.onError
                        font.pixelSize: 10
                        font.bold: true
                    }
                }
            }
        }

        ChipRow {
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            visible: pane.screenState.chips.length > 0
            scrolling: true

            Repeater {
                model: pane.screenState.chips

                ChoiceChip {
                    id: summaryChip

                    required property var modelData

                    text: modelData.label
                    selected: true
                    removable: true
                    onRemoveRequested: pane.screenState.removeChip(summaryChip.modelData.key) // qmllint disable unqualified
                }
            }
        }

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list

                anchors.fill: parent
                visible: !pane.screenState.loading
                clip: true
                spacing: 12
                topMargin: 4
                bottomMargin: 96
                model: pane.screenState.hasError ? null : pane.screenState.items
                boundsBehavior: Flickable.DragAndOvershootBounds

                delegate: FeedbackCardView {
                    width: ListView.view.width - 32
                    x: 16
                    screenState: pane.screenState // qmllint disable unqualified
                }

                // The cards a search keeps stay in place; a new query shows
                // its results from the top, above the top margin as a new
                // list does.
                Connections {
                    target: pane.screenState
                    function onQueryChanged() {
                        list.forceLayout()
                        list.contentY = list.originY - list.topMargin
                    }
                }
            }

            PullToRefresh {
                anchors.fill: parent
                flickable: list
                controller: pane.screenState.refresher
            }

            BusyIndicator {
                anchors.centerIn: parent
                visible: pane.screenState.loading
                running: visible
                Material.accent: Theme.primary
            }

            ColumnLayout {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 360)
                visible: !pane.screenState.loading && pane.screenState.hasError
                spacing: 12

                Label {
                    Layout.fillWidth: true
                    text: pane.screenState.error
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                }

                Button {
                    Layout.alignment: Qt.AlignHCenter
                    text: pane.screenState.retryLabel
                    onClicked: pane.screenState.reload()
                }
            }

            ColumnLayout {
                anchors.top: parent.top
                anchors.topMargin: pane.screenState.hasTickets ? 100 : 120
                anchors.horizontalCenter: parent.horizontalCenter
                width: Math.min(parent.width - 48, 360)
                visible: !pane.screenState.loading && !pane.screenState.hasError && list.count === 0
                spacing: 12

                IconImage {
                    Accessible.ignored: true
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: pane.screenState.hasTickets ? 48 : 56
                    Layout.preferredHeight: Layout.preferredWidth
                    source: Theme.iconSource(pane.screenState.emptyIcon)
                    color: Theme.onSurfaceVariant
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
