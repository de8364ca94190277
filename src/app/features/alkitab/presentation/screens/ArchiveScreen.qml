import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// "Arsip Pribadi": highlights, notes and reading history in three tabs, a
// spinner while there is nothing to show yet, a thin bar while entries are
// shown and the archive reloads.
Page {
    id: page

    required property ArchiveScreenState screenState
    required property QtObject navigator

    background: Rectangle {
        color: Theme.surface
    }

    Shortcut {
        sequence: "Escape"
        enabled: page.visible
        onActivated: page.screenState.back()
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
                Layout.leftMargin: 4
                Layout.rightMargin: 16
                spacing: 4

                ToolButton {
                    objectName: "archiveBack"
                    icon.source: Theme.iconSource("arrow_back")
                    icon.color: Theme.primary
                    Accessible.name: page.screenState.backLabel
                    onClicked: page.screenState.back()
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
            }

            TabBar {
                id: tabs

                objectName: "archiveTabs"
                Layout.fillWidth: true
                currentIndex: page.screenState.currentTab
                Material.accent: Theme.primary
                Material.background: Theme.surface
                onCurrentIndexChanged: page.screenState.currentTab = currentIndex

                Repeater {
                    model: page.screenState.tabLabels

                    delegate: TabButton {
                        required property string modelData
                        required property int index

                        text: modelData
                        display: AbstractButton.TextUnderIcon
                        icon.source: Theme.iconSource(page.screenState.tabIcons[index]) // qmllint disable unqualified
                        icon.color: TabBar.tabBar.currentIndex === index ? Theme.primary : Theme.onSurfaceVariant
                        Material.foreground: TabBar.tabBar.currentIndex === index ? Theme.primary : Theme.onSurfaceVariant
                        font.capitalization: Font.MixedCase
                        Accessible.name: modelData
                        Accessible.checkable: true
                        Accessible.checked: checked
                        KeyActivation.group: "archiveTabs"
                    }
                }
            }
        }
    }

    BusyIndicator {
        objectName: "archiveSpinner"
        anchors.centerIn: parent
        visible: page.screenState.showsSpinner
        running: visible
    }

    ColumnLayout {
        anchors.fill: parent
        visible: !page.screenState.showsSpinner
        spacing: 0

        ProgressBar {
            objectName: "archiveProgress"
            Layout.fillWidth: true
            Layout.preferredHeight: 2
            indeterminate: true
            visible: page.screenState.showsProgressBar
        }

        StackLayout {
            Layout.fillWidth: true
            Layout.fillHeight: true
            currentIndex: page.screenState.currentTab

            ArchiveHighlightsTab {
                screenState: page.screenState
            }

            Item {
                ArchiveEmptyState {
                    anchors.centerIn: parent
                    width: parent.width
                    visible: !page.screenState.hasNotes
                    iconName: "description"
                    text: page.screenState.notesEmptyText
                }

                MasterDetailLayout {
                    anchors.fill: parent
                    visible: page.screenState.hasNotes
                    navigator: page.navigator
                    controller: page.screenState.selection
                    placeholder: page.screenState.pickNote
                    masterBuilder: Component {
                        ArchiveNoteList {
                            screenState: page.screenState // qmllint disable unqualified
                        }
                    }
                    detailBuilder: Component {
                        RoutePane {
                            id: pane

                            property var item

                            navigator: page.navigator // qmllint disable unqualified
                            route: page.screenState.detailRoute(pane.item, MasterDetailScope.isTwoPane) // qmllint disable unqualified
                        }
                    }
                    onDetailClosed: result => page.screenState.pushedDetailClosed(result)
                }
            }

            ArchiveHistoryTab {
                screenState: page.screenState
            }
        }
    }

    BottomSheet {
        objectName: "archiveHighlightSheet"
        host: page.screenState.sheets
        name: "highlight"
        accessibleName: page.screenState.openVerseLabel

        ColumnLayout {
            width: parent.width
            spacing: 0

            ItemDelegate {
                objectName: "archiveOpenVerse"
                Layout.fillWidth: true
                text: page.screenState.openVerseLabel
                icon.source: Theme.iconSource("menu_book")
                icon.color: Theme.primary
                onClicked: page.screenState.sheets.finish("open")
            }

            ItemDelegate {
                objectName: "archiveDeleteHighlight"
                Layout.fillWidth: true
                text: page.screenState.deleteHighlightLabel
                icon.source: Theme.iconSource("delete")
                icon.color: Theme.error
                Material.foreground: Theme.error
                onClicked: page.screenState.sheets.finish("delete")
            }
        }
    }

    ConfirmDialog {
        host: page.screenState.confirm
    }
}
