import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One day of the reading menu: a bordered box with the drag handle, the
// day's emoji (a button of its own), the menu text and the prologue mark,
// with "Hari ke-N" set into its top edge. Sized by `metrics`. A tap on the
// box (or Enter/Space on the focused card) asks for the card menu at that
// point; dragging the handle reports where the card was let go.
FocusScope {
    id: card

    property string dayLabel: ""
    property string emoji: ""
    property string menuText: ""
    property bool hasPrologue: false
    property string emojiFont: ""
    property string iconLabel: ""
    property string dragLabel: ""
    property cardMetrics metrics
    // The handle's vertical drag, while it lasts.
    readonly property real dragOffset: handleDrag.active ? handleDrag.translation.y : 0

    signal iconRequested()
    signal menuRequested(real x, real y)
    // The handle was let go `offset` pixels below (negative: above) its start.
    signal dropped(real offset)
    signal moveRequested(int step)

    // The focus ring's corners.
    readonly property real radius: 10

    implicitHeight: box.y + box.height + metrics.cardGap
    z: handleDrag.active ? 2 : 0
    Accessible.role: Accessible.Button
    Accessible.name: card.dayLabel + ", " + card.menuText
    KeyActivation.group: "menuCards"
    KeyActivation.onActivated: card.menuRequested(box.width / 2, box.y + box.height / 2)
    KeyActivation.onMenuRequested: card.menuRequested(box.width / 2, box.y + box.height / 2)
    Keys.onPressed: event => {
        if ((event.modifiers & Qt.ControlModifier) && (event.key === Qt.Key_Up || event.key === Qt.Key_Down)) {
            card.moveRequested(event.key === Qt.Key_Up ? -1 : 1)
            event.accepted = true
        }
    }

    Rectangle {
        id: box

        y: 8
        width: parent.width
        height: row.implicitHeight + 2 * card.metrics.verticalPadding
        radius: 10
        color: Theme.surface
        border.width: 1.2
        border.color: Theme.onSurface
        transform: Translate { y: card.dragOffset }

        TapHandler {
            onTapped: (eventPoint, button) => card.menuRequested(eventPoint.position.x, eventPoint.position.y + box.y)
        }

        RowLayout {
            id: row

            anchors.fill: parent
            anchors.leftMargin: card.metrics.horizontalPadding
            anchors.rightMargin: card.metrics.horizontalPadding
            anchors.topMargin: card.metrics.verticalPadding
            anchors.bottomMargin: card.metrics.verticalPadding
            spacing: 10

            IconImage {
                objectName: "dragHandle"
                Layout.preferredWidth: card.metrics.handleSize
                Layout.preferredHeight: card.metrics.handleSize
                sourceSize.width: card.metrics.handleSize
                sourceSize.height: card.metrics.handleSize
                source: Theme.iconSource("drag_handle")
                color: Theme.onSurfaceVariant
                Accessible.name: card.dragLabel

                DragHandler {
                    id: handleDrag

                    target: null
                    xAxis.enabled: false
                    property real lastOffset: 0
                    onTranslationChanged: if (active) lastOffset = translation.y
                    onActiveChanged: if (!active) card.dropped(lastOffset)
                }
                HoverHandler {
                    cursorShape: Qt.OpenHandCursor
                }
            }

            AbstractButton {
                id: emojiButton

                objectName: "cardEmoji"
                Layout.preferredWidth: card.metrics.emojiSize + 12
                Layout.preferredHeight: card.metrics.emojiSize + 12
                focusPolicy: Qt.StrongFocus
                Accessible.name: card.iconLabel
                ToolTip.visible: hovered
                ToolTip.text: card.iconLabel
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: card.iconRequested()
                background: Rectangle {
                    radius: 8
                    color: emojiButton.hovered || emojiButton.activeFocus ? Theme.surfaceContainerHighest : "transparent"
                }
                contentItem: Text {
                    text: card.emoji
                    font.family: card.emojiFont
                    font.pixelSize: card.metrics.emojiSize
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
            }

            Label {
                Layout.fillWidth: true
                text: card.menuText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: card.metrics.textSize
                font.weight: Font.DemiBold
                color: Theme.onSurface
            }

            IconImage {
                Accessible.ignored: true
                objectName: "prologueMark"
                visible: card.hasPrologue
                Layout.preferredWidth: card.metrics.prologueMarkSize
                Layout.preferredHeight: card.metrics.prologueMarkSize
                sourceSize.width: card.metrics.prologueMarkSize
                sourceSize.height: card.metrics.prologueMarkSize
                source: Theme.iconSource("open_book")
                color: Theme.primary
            }
        }
    }

    Label {
        x: 12
        y: 0
        leftPadding: 4
        rightPadding: 4
        text: card.dayLabel
        font.pixelSize: card.metrics.dayLabelSize
        font.bold: true
        color: Theme.onSurface
        transform: Translate { y: card.dragOffset }
        background: Rectangle {
            color: Theme.surface
        }
    }
}
