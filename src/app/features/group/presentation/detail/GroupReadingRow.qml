import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One reading of the group: a rounded card with the emoji, the text and the
// prologue picture, the day label over its top edge on the left and the
// "new" chip on the right while the reading is unopened.
FocusScope {
    id: row

    required property string key
    required property string emoji
    required property string text
    required property string label
    required property bool opened
    required property bool attended
    required property bool hasPrologue
    property bool compact: true
    property string newReadingText: ""
    property color newReadingTextColor: "white"

    signal activated

    readonly property color fill: attended ? Theme.surfaceContainerHighest : Theme.surface

    implicitHeight: card.height + 10

    Rectangle {
        id: card

        x: 16
        y: 10
        width: row.width - 32
        height: content.implicitHeight + (row.compact ? 36 : 28)
        radius: 10
        color: row.fill
        border.width: 1.2
        border.color: row.attended ? Theme.outline : Theme.onSurface
        // The card is the row's Tab stop (the ring goes round it, not the
        // day label above it); the row hands it the focus.
        focus: true
        Accessible.role: Accessible.Button
        Accessible.name: row.opened ? row.label + ", " + row.text : row.label + ", " + row.text + ", " + row.newReadingText
        KeyActivation.group: "groupReadings"
        KeyActivation.onActivated: row.activated()

        RowLayout {
            id: content

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 16
            spacing: 12

            Label {
                text: row.emoji
                font.pixelSize: 20
                Accessible.ignored: true
            }

            Label {
                Layout.fillWidth: true
                text: row.text
                visible: row.text !== ""
                wrapMode: Text.Wrap
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.onSurface
            }

            Item {
                Layout.fillWidth: true
                visible: row.text === ""
            }

            IconImage {
                visible: row.hasPrologue
                color: Theme.primary
                source: Theme.iconSource("open_book")
                sourceSize.width: 26
                sourceSize.height: 26
                Layout.preferredWidth: 26
                Layout.preferredHeight: 26
                Accessible.ignored: true
            }
        }

        MouseArea {
            anchors.fill: parent
            cursorShape: Qt.PointingHandCursor
            onClicked: {
                card.forceActiveFocus()
                row.activated()
            }
        }
    }

    Rectangle {
        x: card.x + 14
        y: card.y - height / 2
        width: dayLabel.implicitWidth + 12
        height: dayLabel.implicitHeight + 2
        color: row.attended ? row.fill : Theme.surface

        Label {
            id: dayLabel

            anchors.centerIn: parent
            text: row.label
            font.pixelSize: 12
            font.bold: true
            color: Theme.onSurface
        }
    }

    Rectangle {
        visible: !row.opened
        x: card.x + card.width - width - 14
        y: card.y - height / 2
        width: chipText.implicitWidth + 16
        height: chipText.implicitHeight + 6
        radius: height / 2
        color: Theme.success

        Label {
            id: chipText

            anchors.centerIn: parent
            text: row.newReadingText
            font.pixelSize: 10
            font.bold: true
            color: row.newReadingTextColor
        }
    }
}
