import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One ticket's card; a click (or Enter) selects the ticket.
ItemDelegate {
    id: card

    required property FeedbackListScreenState screenState
    required property var ticketId
    required property string title
    required property string description
    required property bool isClosed
    required property string statusText
    required property bool showSender
    required property string senderName
    required property int imagesCount
    required property int messagesCount
    required property string timeText

    readonly property bool marked: screenState.isMarked(ticketId, MasterDetailScope.selected, MasterDetailScope.isTwoPane)

    padding: 14
    Accessible.role: Accessible.ListItem
    Accessible.name: title + ", " + statusText
    KeyActivation.group: "feedbackCards"
    onClicked: MasterDetailScope.select(ticketId)
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    component Meta: RowLayout {
        id: meta

        property string iconName
        property string text

        spacing: 4
        Layout.rightMargin: 8

        IconImage {
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            Accessible.ignored: true
            source: Theme.iconSource(meta.iconName)
            color: Theme.onSurfaceVariant
        }

        Label {
            text: meta.text
            color: Theme.onSurfaceVariant
            font.pixelSize: 12
        }
    }

    background: Rectangle {
        radius: 12
        color: card.marked ? Theme.primaryContainer : (card.hovered ? Theme.surfaceContainer : Theme.surfaceContainerLow)
        border.width: card.marked ? 1.5 : 1
        border.color: card.marked ? Theme.primary : Theme.outlineVariant
    }

    contentItem: ColumnLayout {
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                Layout.fillWidth: true
                text: card.title
                elide: Text.ElideRight
                maximumLineCount: 1
                color: Theme.primary
                font.pixelSize: 15
                font.bold: true
            }

            FeedbackStatusChip {
                screenState: card.screenState
                closed: card.isClosed
                text: card.statusText
            }
        }

        Label {
            Layout.fillWidth: true
            visible: text !== ""
            text: card.description
            wrapMode: Text.Wrap
            elide: Text.ElideRight
            maximumLineCount: 2
            color: Theme.onSurfaceVariant
            font.pixelSize: 13
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 4

            Meta {
                visible: card.showSender
                iconName: "person"
                text: card.senderName
            }

            Meta {
                visible: card.imagesCount > 0
                iconName: "image"
                text: card.imagesCount
            }

            Meta {
                visible: card.messagesCount > 0
                iconName: "chat_bubble_outline"
                text: card.messagesCount
            }

            Item {
                Layout.fillWidth: true
            }

            Label {
                visible: card.timeText !== ""
                text: card.timeText
                color: Theme.onSurfaceVariant
                font.pixelSize: 11
            }
        }
    }
}
