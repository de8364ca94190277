import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// A tab of the reading detail; the passage's tab carries the menu button
// with the archive and the reader settings.
TabButton {
    id: tab

    required property ReadingDetailScreenState screenState
    property string label: ""
    property bool withMenu: false

    width: implicitWidth
    text: label
    Accessible.name: label
    KeyActivation.group: "readingTabs"

    contentItem: RowLayout {
        spacing: 2

        Label {
            Layout.maximumWidth: 320
            text: tab.label
            elide: Text.ElideRight
            font.pixelSize: 14
            font.bold: tab.checked
            color: tab.checked ? Theme.primary : Theme.onSurfaceVariant
        }

        ToolButton {
            objectName: "readingMenuButton"
            visible: tab.withMenu
            implicitWidth: 32
            implicitHeight: 32
            icon.source: Theme.iconSource("more_vert")
            icon.color: tab.checked ? Theme.primary : Theme.onSurfaceVariant
            icon.width: 18
            icon.height: 18
            display: AbstractButton.IconOnly
            text: tab.screenState.menuLabel
            Accessible.name: text
            ToolTip.visible: hovered
            ToolTip.text: text
            onClicked: readerMenu.open()

            Menu {
                id: readerMenu

                font.family: Theme.bodyFont

                MenuItem {
                    text: tab.screenState.archiveLabel
                    onTriggered: tab.screenState.openArchive()
                }
                MenuItem {
                    objectName: "readingSettingsItem"
                    text: tab.screenState.settingsLabel
                    onTriggered: tab.screenState.openSettings()
                }
            }
        }
    }
}
