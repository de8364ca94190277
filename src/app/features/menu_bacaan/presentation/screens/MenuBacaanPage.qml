import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The page's texts come as one constant map.
// qmllint disable

// "Menu Bacaan & Prolog": the days of the reading menu as cards in day
// order. Drag a card by its handle (or Ctrl+Up/Down on a focused card) to
// move it; its emoji changes the icon; a tap (Enter) opens the card menu.
// The title bar's menu opens the introductions and the card-size setting.
AdaptiveScaffold {
    id: page

    required property MenuBacaanPageState screenState
    readonly property cardMetrics metrics: page.screenState.metricsFor(page.screenState.ukuran, page.Window.width > 0 ? page.Window.width : page.width)

    currentRoute: "/admin/menu-readings"
    backgroundColor: Theme.surface

    appBar: Item {
        implicitHeight: 56

        Label {
            anchors.centerIn: parent
            text: page.screenState.texts.title
            font.family: Theme.displayFont
            font.pixelSize: 20
            font.bold: true
            color: Theme.primary
        }

        ToolButton {
            id: moreButton

            objectName: "titleMenuButton"
            anchors.right: parent.right
            anchors.rightMargin: 4
            anchors.verticalCenter: parent.verticalCenter
            icon.source: Theme.iconSource("more_vert")
            icon.color: Theme.onSurface
            Accessible.name: page.screenState.texts.more
            ToolTip.visible: hovered
            ToolTip.text: page.screenState.texts.more
            onClicked: titleMenu.popup(moreButton, 0, moreButton.height)
        }
    }

    Menu {
        id: titleMenu

        font.family: Theme.bodyFont

        // A popup stands in the window's overlay: it takes the theme itself.
        Material.theme: Theme.dark ? Material.Dark : Material.Light
        Material.background: Theme.surfaceContainer
        Material.foreground: Theme.onSurface

        MenuItem {
            height: 48
            text: page.screenState.texts.kataPengantar
            onTriggered: page.screenState.titleMenuChosen(page.screenState.texts.kataPengantarValue)
        }
        MenuItem {
            height: 48
            text: page.screenState.texts.pengaturanTampilan
            onTriggered: page.screenState.titleMenuChosen(page.screenState.texts.pengaturanTampilanValue)
        }
    }

    Menu {
        id: cardMenu

        font.family: Theme.bodyFont

        // A popup stands in the window's overlay: it takes the theme itself.
        Material.theme: Theme.dark ? Material.Dark : Material.Light
        Material.background: Theme.surfaceContainer
        Material.foreground: Theme.onSurface

        property int cardIndex: -1
        property string prologueLabel: ""

        MenuItem {
            height: 48
            text: page.screenState.texts.editReading
            onTriggered: page.screenState.cardMenuChosen(cardMenu.cardIndex, page.screenState.texts.editReadingValue)
        }
        MenuItem {
            height: 48
            text: cardMenu.prologueLabel
            onTriggered: page.screenState.cardMenuChosen(cardMenu.cardIndex, page.screenState.texts.editPrologueValue)
        }
    }

    Item {
        anchors.fill: parent

        BusyIndicator {
            anchors.centerIn: parent
            visible: page.screenState.isLoading
            running: visible
            Material.accent: Theme.primary
        }

        Label {
            objectName: "menuMessage"
            anchors.centerIn: parent
            width: Math.min(parent.width - 32, 600)
            visible: !page.screenState.isLoading && (page.screenState.error !== "" || page.screenState.isEmpty)
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.screenState.error !== "" ? page.screenState.error : page.screenState.texts.empty
            color: page.screenState.error !== "" ? Theme.error : Theme.onSurfaceVariant
        }

        ConstrainedContent {
            anchors.fill: parent
            maxWidth: 760
            visible: !page.screenState.isLoading && page.screenState.error === "" && !page.screenState.isEmpty

            ListView {
                id: list

                objectName: "menuList"
                clip: true
                focus: true
                topMargin: 12
                bottomMargin: 24
                leftMargin: 16
                rightMargin: 16
                boundsBehavior: Flickable.StopAtBounds
                model: page.screenState.items
                Accessible.role: Accessible.List
                Accessible.name: page.screenState.texts.title
                ScrollBar.vertical: ScrollBar {}

                delegate: Item {
                    id: cardItem

                    required property int index
                    required property string dayLabel
                    required property string emoji
                    required property string menuText
                    required property bool hasPrologue
                    required property string prologueLabel

                    width: ListView.view.width - 32
                    height: card.implicitHeight
                    z: card.z

                    MenuReadingCard {
                        id: card

                        width: parent.width
                        dayLabel: cardItem.dayLabel
                        emoji: cardItem.emoji
                        menuText: cardItem.menuText
                        hasPrologue: cardItem.hasPrologue
                        metrics: page.metrics // qmllint disable unqualified
                        emojiFont: page.screenState.iconPicker.emojiFont // qmllint disable unqualified
                        iconLabel: page.screenState.texts.icon // qmllint disable unqualified
                        dragLabel: page.screenState.texts.drag // qmllint disable unqualified
                        onIconRequested: page.screenState.pickIcon(cardItem.index) // qmllint disable unqualified
                        onMoveRequested: step => page.screenState.stepCard(cardItem.index, step) // qmllint disable unqualified
                        onDropped: offset => page.screenState.dropCard(cardItem.index, list.indexAt(list.width / 2, Math.max(0, Math.min(list.contentHeight - 1, cardItem.y + cardItem.height / 2 + offset)))) // qmllint disable unqualified
                        onMenuRequested: (x, y) => { cardMenu.cardIndex = cardItem.index; cardMenu.prologueLabel = cardItem.prologueLabel; cardMenu.popup(card, x, y) } // qmllint disable unqualified
                    }
                }
            }
        }
    }

    ConfirmDialog {
        host: page.screenState.confirm
    }

    IconPickerSheet {
        sheet: page.screenState.iconPicker
    }
}
