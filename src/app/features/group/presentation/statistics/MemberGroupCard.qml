import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One group of the member statistics: an expandable card with the group's
// four totals (a tap explains one) and its calendar of weeks (a tap on a day
// shows its detail). The current group starts expanded with a primary border.
Item {
    id: card

    required property MemberStatisticsScreenState screenState
    property statisticsLayout layout
    required property int cardIndex
    required property bool current
    required property var tiles
    required property var weekdays
    required property var weeks
    required property bool hasWeeks
    required property string title
    required property string subtitle

    // How many weeks a block of the calendar holds, and a week's height.
    readonly property int blockWeeks: 4
    readonly property real weekHeight: layout.tablet ? 34
        : Math.ceil(7 / Math.max(1, Math.floor((width - 32 - layout.weekLabelWidth) / (layout.emojiSize + 8))))
          * (layout.emojiSize + 6)

    // A day took the keyboard focus: the page brings it into view.
    signal focusedDay(Item day)

    implicitHeight: frame.implicitHeight
    height: implicitHeight

    // Builds the blocks of the calendar that lie between `top` and `bottom`
    // of `viewport`'s coordinates; those built stay.
    function revealBlocks(viewport: Item, top: real, bottom: real) {
        if (!frame.expanded)
            return
        for (let i = 0; i < blocks.count; ++i) {
            const block = blocks.itemAt(i)
            if (!block || block.active)
                continue
            const y = block.mapToItem(viewport, 0, 0).y
            if (y < bottom && y + block.height > top)
                block.active = true
        }
    }

    ExpandableCard {
        id: frame

        width: parent.width
        title: card.title
        subtitle: card.subtitle
        initiallyExpanded: card.current
        borderColor: card.current ? Theme.primary : Theme.outlineVariant

        Column {
            width: parent.width
            spacing: 12

            RowLayout {
                width: parent.width
                spacing: 8

                Repeater {
                    model: card.tiles

                    ItemDelegate {
                        id: tile

                        required property var modelData
                        required property int index
                        readonly property color toneColor: StatisticsTones.colors[modelData.tone]

                        objectName: "summaryTile"
                        Layout.fillWidth: true
                        Layout.preferredWidth: 1
                        padding: 8
                        Accessible.role: Accessible.Button
                        Accessible.name: modelData.title + " " + modelData.value
                        onClicked: card.screenState.showStatInfo(card.cardIndex, tile.index) // qmllint disable unqualified

                        background: Rectangle {
                            radius: 12
                            color: Theme.surface
                            border.width: tile.activeFocus ? 2 : 1
                            border.color: tile.activeFocus ? Theme.primary : Theme.outlineVariant
                        }

                        contentItem: Column {
                            spacing: 4

                            Rectangle {
                                anchors.horizontalCenter: parent.horizontalCenter
                                width: 32
                                height: 32
                                radius: 16
                                color: Qt.rgba(tile.toneColor.r, tile.toneColor.g, tile.toneColor.b, 0.12)

                                IconImage {
                                    anchors.centerIn: parent
                                    source: Theme.iconSource(tile.modelData.icon)
                                    sourceSize.width: 18
                                    sourceSize.height: 18
                                    color: tile.toneColor
                                }
                            }
                            Label {
                                anchors.horizontalCenter: parent.horizontalCenter
                                text: tile.modelData.value
                                font.bold: true
                                font.pixelSize: 16
                                color: tile.toneColor
                            }
                        }
                    }
                }
            }

            Label {
                visible: !card.hasWeeks
                text: card.screenState.noWeeksText
                color: Theme.onSurfaceVariant
            }

            // The weekday header, on wide windows.
            Row {
                visible: card.layout.tablet && card.weekdays.length > 0
                spacing: 4

                Item { width: card.layout.weekLabelWidth - 4; height: 1 }
                Repeater {
                    model: card.weekdays

                    Label {
                        required property string modelData
                        width: 34
                        horizontalAlignment: Text.AlignHCenter
                        text: modelData
                        font.pixelSize: 12
                        color: Theme.onSurfaceVariant
                    }
                }
            }

            // The calendar in blocks of weeks. A block is built when it comes
            // near the list's view (revealBlocks) and then stays; until then
            // it only takes the height its weeks will have.
            Column {
                id: calendar

                objectName: "calendar"
                visible: card.hasWeeks
                width: parent.width
                spacing: 12

                Repeater {
                    id: blocks

                    model: Math.ceil(card.weeks.length / card.blockWeeks)

                    Loader {
                        id: block

                        required property int index
                        readonly property int firstWeek: index * card.blockWeeks // qmllint disable unqualified
                        readonly property var blockWeeks: card.weeks.slice(firstWeek, firstWeek + card.blockWeeks) // qmllint disable unqualified

                        width: calendar.width // qmllint disable unqualified
                        // Built, the block's implicit height is its weeks'.
                        height: item ? implicitHeight : blockWeeks.length * (card.weekHeight + 12) - 12 // qmllint disable unqualified
                        active: false

                        sourceComponent: Column {
                            spacing: 12

                            Repeater {
                                model: block.blockWeeks // qmllint disable unqualified

                                Item {
                                    id: week

                                    required property var modelData
                                    required property int index
                                    readonly property int weekIndex: block.firstWeek + index // qmllint disable unqualified

                                    width: block.width // qmllint disable unqualified
                                    implicitHeight: Math.max(weekLabel.implicitHeight, days.implicitHeight)
                                    height: implicitHeight

                                    Label {
                                        id: weekLabel

                                        width: card.layout.weekLabelWidth // qmllint disable unqualified
                                        height: card.layout.tablet ? 34 : implicitHeight // qmllint disable unqualified
                                        verticalAlignment: Text.AlignVCenter
                                        text: week.modelData.label
                                        font.pixelSize: 12
                                        color: Theme.onSurfaceVariant
                                        elide: Text.ElideRight
                                    }

                                    Flow {
                                        id: days

                                        x: card.layout.weekLabelWidth // qmllint disable unqualified
                                        width: parent.width - x
                                        spacing: card.layout.tablet ? 4 : 0 // qmllint disable unqualified
                                        flow: Flow.LeftToRight

                                        Repeater {
                                            model: week.modelData.days

                                            // The day's cell; its border is the keyboard focus ring.
                                            Rectangle {
                                                id: day

                                                required property var modelData
                                                required property int index

                                                // Narrow: 8 apart and 6 between lines, as cell padding.
                                                width: card.layout.tablet ? 34 : card.layout.emojiSize + 8 // qmllint disable unqualified
                                                height: card.layout.tablet ? 34 : card.layout.emojiSize + 6 // qmllint disable unqualified
                                                color: "transparent"
                                                radius: 6
                                                border.width: activeFocus ? 2 : 0
                                                border.color: Theme.primary
                                                activeFocusOnTab: true
                                                Accessible.role: Accessible.Button
                                                Accessible.name: week.modelData.label + " " + (day.index + 1) // qmllint disable unqualified
                                                Keys.onReturnPressed: card.screenState.showDayDetail(card.cardIndex, week.weekIndex, day.index) // qmllint disable unqualified
                                                Keys.onSpacePressed: card.screenState.showDayDetail(card.cardIndex, week.weekIndex, day.index) // qmllint disable unqualified
                                                onActiveFocusChanged: if (activeFocus) card.focusedDay(day) // qmllint disable unqualified

                                                StatusEmoji {
                                                    anchors.centerIn: parent
                                                    size: card.layout.emojiSize // qmllint disable unqualified
                                                    emoji: day.modelData.emoji
                                                    dayStyle: day.modelData.style
                                                    dotColor: StatisticsTones.colors[day.modelData.dotTone]
                                                }
                                            }
                                        }
                                    }

                                    // One pointer area for the week: a tap opens the day under it.
                                    MouseArea {
                                        x: days.x
                                        width: days.width
                                        height: days.height
                                        cursorShape: Qt.PointingHandCursor
                                        onClicked: mouse => {
                                            const cell = days.childAt(mouse.x, mouse.y)
                                            if (cell && cell.index !== undefined)
                                                card.screenState.showDayDetail(card.cardIndex, week.weekIndex, cell.index) // qmllint disable unqualified
                                        }
                                    }
                                }
                            }
                        }
                    }
                }
            }
        }
    }
}
