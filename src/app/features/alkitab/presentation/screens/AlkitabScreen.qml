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

    Connections {
        target: AppShortcutsBus

        function onSearchRequested() { page.screenState.openSearch() }
    }

    Connections {
        target: page.screenState

        function onSettingsDialogRequested() { settingsDialog.open() }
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

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        AlkitabHeader {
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

            AlkitabSelectionStandIn {
                anchors.left: parent.left
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                anchors.margins: 16
                visible: page.screenState.hasSelection
                screenState: page.screenState
            }
        }
    }

    AlkitabReferenceDialog {
        id: referenceDialog

        screenState: page.screenState
    }

    AlkitabSettingsStandIn {
        id: settingsDialog

        screenState: page.screenState
    }
}
