import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The reader's menu: the archive, the verse search and the settings.
ToolButton {
    id: button

    required property AlkitabScreenState screenState

    objectName: "alkitabMenuButton"
    icon.source: Theme.iconSource("more_vert")
    Accessible.name: button.screenState.menuTooltip
    ToolTip.visible: hovered
    ToolTip.text: button.screenState.menuTooltip
    onClicked: menu.open()

    Menu {
        id: menu

        font.family: Theme.bodyFont

        y: button.height

        MenuItem {
            text: button.screenState.archiveLabel
            icon.source: Theme.iconSource("archive")
            icon.color: Theme.primary
            icon.width: 20
            icon.height: 20
            onTriggered: button.screenState.openArchive()
        }

        MenuItem {
            text: button.screenState.searchLabel
            icon.source: Theme.iconSource("search")
            icon.color: Theme.primary
            icon.width: 20
            icon.height: 20
            onTriggered: button.screenState.openSearch()
        }

        MenuItem {
            text: button.screenState.settingsLabel
            icon.source: Theme.iconSource("settings")
            icon.color: Theme.primary
            icon.width: 20
            icon.height: 20
            onTriggered: button.screenState.openSettings()
        }
    }
}
