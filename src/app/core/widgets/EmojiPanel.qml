import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The emoji panel: the category tabs (recent emojis first) or the search
// field, the grid of emojis, and a bottom bar with the search button, the
// skin tones and, when asked for, backspace. What it shows and the pick are
// its EmojiPanelState's. Typing on the grid searches, the arrows move,
// Enter picks, Escape leaves the search or asks the owner to close.
FocusScope {
    id: root

    required property EmojiPanelState panel
    property int columns: 8
    property int emojiSize: 28
    property bool showBackspace: false

    implicitWidth: columns * (emojiSize + 16)
    implicitHeight: 300

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        ListView {
            id: tabs
            objectName: "emojiTabs"
            visible: !root.panel.searching
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            orientation: ListView.Horizontal
            clip: true
            activeFocusOnTab: true
            model: root.panel.categories
            currentIndex: root.panel.currentCategory
            Accessible.role: Accessible.PageTabList
            Accessible.name: root.panel.categoriesLabel
            Keys.onLeftPressed: root.panel.selectCategory(currentIndex - 1)
            Keys.onRightPressed: root.panel.selectCategory(currentIndex + 1)
            Keys.onDownPressed: grid.forceActiveFocus()
            Keys.onEscapePressed: root.panel.escape()
            delegate: ItemDelegate {
                id: tab
                required property string emoji
                required property string label
                required property int index
                width: 44
                height: 44
                padding: 0
                focusPolicy: Qt.NoFocus
                Accessible.role: Accessible.PageTab
                Accessible.name: tab.label
                ToolTip.visible: hovered
                ToolTip.text: tab.label
                contentItem: Text {
                    text: tab.emoji
                    font.family: root.panel.emojiFont // qmllint disable unqualified
                    font.pixelSize: 20
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                    opacity: tab.ListView.isCurrentItem ? 1 : 0.55
                }
                onClicked: root.panel.selectCategory(tab.index) // qmllint disable unqualified
                Rectangle {
                    anchors.bottom: parent.bottom
                    width: parent.width
                    height: 2
                    visible: tab.ListView.isCurrentItem
                    color: Theme.primary
                }
            }
        }

        TextField {
            id: searchField
            visible: root.panel.searching
            Layout.fillWidth: true
            Layout.leftMargin: 8
            Layout.rightMargin: 8
            placeholderText: root.panel.searchHint
            text: root.panel.query
            Accessible.name: root.panel.searchHint
            onTextEdited: root.panel.query = text
            onVisibleChanged: if (visible) forceActiveFocus()
            Keys.onEscapePressed: root.panel.escape()
            Keys.onDownPressed: grid.forceActiveFocus()
            Keys.onReturnPressed: root.panel.pick(grid.currentIndex)
            Keys.onEnterPressed: root.panel.pick(grid.currentIndex)
        }

        GridView {
            id: grid
            objectName: "emojiGrid"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            focus: true
            activeFocusOnTab: true
            keyNavigationEnabled: true
            boundsBehavior: Flickable.StopAtBounds
            cellWidth: Math.floor(width / root.columns)
            cellHeight: root.emojiSize + 16
            model: root.panel.items
            Accessible.role: Accessible.List
            Accessible.name: root.panel.gridLabel
            ScrollBar.vertical: ScrollBar {}
            highlightMoveDuration: 0
            highlight: Rectangle {
                color: Theme.primaryContainer
                radius: 8
                visible: grid.activeFocus // qmllint disable unqualified
            }
            // The arrows move the current emoji, Enter and Space pick it.
            Keys.onPressed: event => event.accepted = root.panel.typeToSearch(event.text)
            Keys.onReturnPressed: root.panel.pick(currentIndex)
            Keys.onEnterPressed: root.panel.pick(currentIndex)
            Keys.onSpacePressed: root.panel.pick(currentIndex)
            Keys.onEscapePressed: root.panel.escape()
            // Each new list, and each new query of a search, starts at the
            // top on its first emoji, so Enter picks it.
            Connections {
                target: root.panel
                function onViewChanged() {
                    grid.currentIndex = 0
                    grid.positionViewAtBeginning()
                }
            }
            // A cell is its emoji alone; one tap handler for the grid
            // picks the cell under the tap.
            delegate: Text {
                id: cell
                required property string emoji
                required property string label
                required property int index
                width: grid.cellWidth // qmllint disable unqualified
                height: grid.cellHeight // qmllint disable unqualified
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                text: cell.emoji
                font.family: root.panel.emojiFont // qmllint disable unqualified
                font.pixelSize: root.emojiSize // qmllint disable unqualified
                Accessible.role: Accessible.Button
                Accessible.name: cell.label
            }

            TapHandler {
                onTapped: eventPoint => {
                    const at = grid.contentItem.mapFromItem(null, eventPoint.scenePosition)
                    const row = grid.indexAt(at.x, at.y)
                    if (row >= 0)
                        root.panel.pick(row)
                }
            }

            Label {
                anchors.centerIn: parent
                visible: text !== ""
                text: root.panel.emptyText
                color: Theme.onSurfaceVariant
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.outlineVariant
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.preferredHeight: 44
            Layout.leftMargin: 4
            Layout.rightMargin: 4
            spacing: 0

            ToolButton {
                icon.source: Theme.iconSource(root.panel.searching ? "emoji_close" : "emoji_search")
                icon.color: Theme.onSurfaceVariant
                Accessible.name: root.panel.searching ? root.panel.closeSearchLabel : root.panel.searchLabel
                onClicked: root.panel.searching ? root.panel.closeSearch() : root.panel.openSearch()
            }

            Repeater {
                model: root.panel.skinToneChoices
                delegate: ToolButton {
                    id: tone
                    required property string emoji
                    required property string label
                    required property int index
                    text: tone.emoji
                    font.family: root.panel.emojiFont // qmllint disable unqualified
                    font.pixelSize: 18
                    checkable: true
                    checked: root.panel.skinTone === tone.index // qmllint disable unqualified
                    Accessible.name: tone.label
                    onClicked: root.panel.skinTone = tone.index // qmllint disable unqualified
                }
            }

            Item {
                Layout.fillWidth: true
            }

            ToolButton {
                visible: root.showBackspace
                icon.source: Theme.iconSource("emoji_backspace")
                icon.color: Theme.onSurfaceVariant
                Accessible.name: root.panel.backspaceLabel
                onClicked: root.panel.backspace()
                autoRepeat: true
            }
        }
    }
}
