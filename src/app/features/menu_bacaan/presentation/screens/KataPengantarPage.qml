import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The page's texts come as one constant map.
// qmllint disable

// "Kata Pengantar": the introductions as cards (emoji, title, a four-line
// preview, "H-<n> Sebelum Mulai" set into the top edge), a spinner while
// loading, the error text or the empty text. A card (tap, Enter or Space)
// opens the form on it; the plus button opens an empty form.
Page {
    id: page

    required property KataPengantarPageState screenState
    required property QtObject navigator

    background: Rectangle {
        color: Theme.surface
    }

    Shortcut {
        sequence: "Escape"
        onActivated: page.screenState.back()
    }

    header: ToolBar {
        Material.background: Theme.surface
        Material.foreground: Theme.onSurface

        ToolButton {
            objectName: "backButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            icon.source: Theme.iconSource("arrow_back")
            icon.color: Theme.onSurface
            Accessible.name: page.screenState.texts.back
            onClicked: page.screenState.back()
        }
        Label {
            anchors.centerIn: parent
            text: page.screenState.texts.title
            font.family: Theme.displayFont
            font.pixelSize: 20
            font.bold: true
            color: Theme.primary
        }
        ToolButton {
            objectName: "addButton"
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            icon.source: Theme.iconSource("add")
            icon.color: Theme.onSurface
            Accessible.name: page.screenState.texts.add
            ToolTip.visible: hovered
            ToolTip.text: page.screenState.texts.add
            onClicked: page.screenState.add()
        }
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: page.screenState.isLoading
        running: visible
        Material.accent: Theme.primary
    }

    Label {
        objectName: "listMessage"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 600)
        visible: !page.screenState.isLoading && (page.screenState.error !== "" || page.screenState.isEmpty)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: page.screenState.error !== "" ? page.screenState.error : page.screenState.texts.empty
        color: page.screenState.error !== "" ? Theme.error : Theme.onSurfaceVariant
    }

    ScrollView {
        id: scroller

        anchors.fill: parent
        contentWidth: availableWidth
        visible: !page.screenState.isLoading && page.screenState.error === "" && !page.screenState.isEmpty

        ConstrainedContent {
            width: scroller.availableWidth
            implicitHeight: cards.implicitHeight + 32
            maxWidth: 760

            ColumnLayout {
                id: cards

                spacing: 12

                Item {
                    Layout.preferredHeight: 4
                }

                Repeater {
                    model: page.screenState.items

                    delegate: LabeledBox {
                        id: card

                        required property int position
                        required property string emoji
                        required property string title
                        required property bool untitled
                        required property string preview
                        required property string daysLabel

                        objectName: "introductionCard" + position
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        label: daysLabel
                        clickable: true
                        Accessible.name: title + ", " + daysLabel
                        KeyActivation.group: "introductions"
                        onActivated: page.screenState.open(position) // qmllint disable unqualified
                        KeyActivation.onActivated: page.screenState.open(position) // qmllint disable unqualified

                        ColumnLayout {
                            width: parent.width
                            spacing: 8

                            RowLayout {
                                Layout.fillWidth: true
                                spacing: 12

                                Text {
                                    text: card.emoji
                                    font.family: page.screenState.emojiFont // qmllint disable unqualified
                                    font.pixelSize: 24
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: card.title
                                    textFormat: Text.PlainText
                                    wrapMode: Text.Wrap
                                    maximumLineCount: 2
                                    elide: Text.ElideRight
                                    font.family: Theme.displayFont
                                    font.pixelSize: 17
                                    font.bold: true
                                    color: card.untitled ? Theme.onSurfaceVariant : Theme.primary
                                }
                            }
                            Label {
                                Layout.fillWidth: true
                                Layout.preferredHeight: 68
                                verticalAlignment: Text.AlignTop
                                text: card.preview
                                textFormat: Text.PlainText
                                wrapMode: Text.Wrap
                                maximumLineCount: 4
                                elide: Text.ElideRight
                                color: Theme.onSurface
                            }
                        }
                    }
                }
            }
        }
    }
}
