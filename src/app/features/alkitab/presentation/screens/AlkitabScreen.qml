import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The scripture reader: the three choosers above the chapter text, shown as
// paragraphs or one verse per row, the chapter buttons and the menu. Below
// 400 wide the title names the chapter and a bottom bar holds the chapter
// buttons.
AdaptiveScaffold {
    id: page

    required property AlkitabScreenState screenState

    currentRoute: "/alkitab"
    backgroundColor: Theme.surface
    focus: true

    Binding {
        target: page.screenState
        property: "coverScreen"
        value: LayoutRules.isCoverScreen(page.width)
    }

    Component.onCompleted: readerHeader.focusFirst()

    Connections {
        target: AppShortcutsBus

        function onSearchRequested() { page.screenState.openSearch() }
    }

    Connections {
        target: page.screenState

        function onReferenceDialogRequested() { referenceDialog.open() }
    }

    appBar: Item {
        objectName: "alkitabTitleBar"
        implicitHeight: page.screenState.titleBarHeight

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 16
            anchors.rightMargin: 4

            Label {
                objectName: "alkitabTitle"
                Layout.fillWidth: true
                text: page.screenState.titleText
                elide: Text.ElideRight
                color: page.shellState.brandTitleBar ? Theme.onBrand : Theme.primary
                font.family: Theme.displayFont
                font.pixelSize: page.screenState.titleSize
                font.bold: true
            }

            AlkitabMenuButton {
                screenState: page.screenState
                icon.color: page.shellState.brandTitleBar ? Theme.onBrand : Theme.primary
            }
        }
    }

    bottomNavigationBar: ToolBar {
        objectName: "alkitabBottomBar"
        visible: page.screenState.showsBottomBar
        Material.background: Theme.surface

        RowLayout {
            anchors.fill: parent
            spacing: 0

            ToolButton {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                enabled: page.screenState.hasPrevious
                text: page.screenState.previousChapterLabel
                font.capitalization: Font.MixedCase
                icon.source: Theme.iconSource("chevron_left")
                Accessible.name: page.screenState.previousChapterLabel
                onClicked: page.screenState.previousChapter()
            }

            ToolButton {
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                enabled: page.screenState.hasNext
                text: page.screenState.nextChapterLabel
                font.capitalization: Font.MixedCase
                icon.source: Theme.iconSource("chevron_right")
                LayoutMirroring.enabled: true
                Accessible.name: page.screenState.nextChapterLabel
                onClicked: page.screenState.nextChapter()
            }
        }
    }

    // The body the fold layouts arrange: the reader is one item that only
    // moves and resizes, so its scroll position and selection stay.
    Item {
        id: body

        objectName: "alkitabBody"
        anchors.fill: parent
        onWidthChanged: page.screenState.layoutBody(body)
        onHeightChanged: page.screenState.layoutBody(body)
        Component.onCompleted: page.screenState.layoutBody(body)

        Loader {
            x: page.screenState.panelRect.x
            y: page.screenState.panelRect.y
            width: page.screenState.panelRect.width
            height: page.screenState.panelRect.height
            active: page.screenState.showsPanel

            sourceComponent: AlkitabBookPanel {
                screenState: page.screenState // qmllint disable unqualified
            }
        }

        Rectangle {
            objectName: "alkitabFoldDivider"
            x: page.screenState.dividerRect.x
            y: page.screenState.dividerRect.y
            width: page.screenState.dividerRect.width
            height: page.screenState.dividerRect.height
            visible: page.screenState.showsDivider
            color: width > 1 ? "transparent" : Theme.outlineVariant
        }

        ColumnLayout {
            id: reader

            objectName: "alkitabReader"
            x: page.screenState.readerRect.x
            y: page.screenState.readerRect.y
            width: page.screenState.readerRect.width
            height: page.screenState.readerRect.height
            clip: true
            spacing: 0

            AlkitabHeader {
                id: readerHeader

                Layout.fillWidth: true
                screenState: page.screenState
            }

            Item {
                Layout.fillWidth: true
                Layout.fillHeight: true

                AlkitabContent {
                    anchors.fill: parent
                    screenState: page.screenState
                }

                AlkitabChapterButton {
                    objectName: "previousChapterButton"
                    anchors.left: parent.left
                    anchors.bottom: parent.bottom
                    anchors.leftMargin: 16
                    anchors.bottomMargin: 20
                    visible: page.screenState.showsFloatingButtons && page.screenState.hasPrevious
                    iconName: "chevron_left"
                    label: page.screenState.previousChapterLabel
                    onClicked: page.screenState.previousChapter()
                }

                AlkitabChapterButton {
                    objectName: "nextChapterButton"
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.rightMargin: 16
                    anchors.bottomMargin: 20
                    visible: page.screenState.showsFloatingButtons && page.screenState.hasNext
                    iconName: "chevron_right"
                    label: page.screenState.nextChapterLabel
                    onClicked: page.screenState.nextChapter()
                }

                AlkitabSelectionBar {
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    anchors.margins: 16
                    visible: page.screenState.hasSelection
                    screenState: page.screenState
                }
            }
        }

        Loader {
            x: page.screenState.controlsRect.x
            y: page.screenState.controlsRect.y
            width: page.screenState.controlsRect.width
            height: page.screenState.controlsRect.height
            active: page.screenState.foldLayout === AlkitabScreenState.Tabletop

            sourceComponent: AlkitabReaderControls {
                screenState: page.screenState // qmllint disable unqualified
            }
        }
    }

    AlkitabReferenceDialog {
        id: referenceDialog

        screenState: page.screenState
    }

    ReaderSettingsDialog {
        dialog: page.screenState.settingsDialog
    }
}
