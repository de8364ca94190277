import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// "Statistik Anggota": the member's header, the six overall figures (rows
// in a box on narrow windows, tiles from 600 on) and a card per group; the
// list is pulled down to load again. A tap on a total or a day opens its sheet.
Page {
    id: page

    required property MemberStatisticsScreenState screenState
    readonly property statisticsLayout layout: screenState.layoutFor(width)

    background: Rectangle { color: Theme.surface }

    // Builds the calendar blocks of the open cards that lie within half a
    // view above or below what the list shows.
    function revealCalendars() {
        for (let i = 0; i < cardRepeater.count; ++i) {
            const card = cardRepeater.itemAt(i)
            if (card)
                card.revealBlocks(list.contentItem, list.contentY - list.height / 2, list.contentY + 1.5 * list.height)
        }
    }

    // Scrolls the list so that `item` shows whole.
    function bringIntoView(item) {
        const top = item.mapToItem(list.contentItem, 0, 0).y
        if (top < list.contentY)
            list.contentY = Math.max(0, top - 8)
        else if (top + item.height > list.contentY + list.height)
            list.contentY = top + item.height - list.height + 8
    }

    header: JoinPageBar {
        title: page.screenState.title
        onBackRequested: page.screenState.close()
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: page.screenState.isLoading
        running: visible
        Material.accent: Theme.primary
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        visible: !page.screenState.isLoading && page.screenState.hasError
        spacing: 12

        IconImage {
            Layout.alignment: Qt.AlignHCenter
            source: Theme.iconSource("error")
            sourceSize.width: 48
            sourceSize.height: 48
            color: Theme.error
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.screenState.error
            textFormat: Text.PlainText
            color: Theme.onSurface
        }
        Button {
            objectName: "retryButton"
            Layout.alignment: Qt.AlignHCenter
            text: page.screenState.retryLabel
            highlighted: true
            Material.accent: Theme.brand
            Material.foreground: Theme.onBrand
            onClicked: page.screenState.retry()
        }
    }

    Label {
        anchors.centerIn: parent
        visible: !page.screenState.isLoading && !page.screenState.hasError && !page.screenState.hasData
        text: page.screenState.noDataText
        color: Theme.onSurfaceVariant
    }

    Flickable {
        id: list

        objectName: "statisticsList"
        anchors.fill: parent
        visible: !page.screenState.isLoading && !page.screenState.hasError && page.screenState.hasData
        clip: true
        focus: true
        contentWidth: width
        contentHeight: body.height + page.layout.topMargin + page.layout.bottomMargin
        ScrollBar.vertical: ScrollBar {}
        Accessible.role: Accessible.List
        Accessible.name: page.screenState.title
        onContentYChanged: page.revealCalendars()
        onHeightChanged: page.revealCalendars()

        Column {
            id: body

            x: page.layout.sideMargin
            y: page.layout.topMargin
            width: page.layout.contentWidth
            spacing: 16

            RowLayout {
                width: parent.width
                spacing: 16

                InitialsAvatar {
                    objectName: "memberAvatar"
                    diameter: 64
                    source: page.screenState.pictureUrl
                    initials: page.screenState.initial
                    fillColor: showsPicture ? Theme.surfaceContainerHighest : Theme.brand
                    borderWidth: 0
                    ringColor: Theme.surface
                    initialsColor: Theme.onBrand
                    initialsPixelSize: 28
                    Accessible.ignored: true
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    Label {
                        Layout.fillWidth: true
                        text: page.screenState.name
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.family: Theme.displayFont
                        font.pixelSize: 24
                        font.bold: true
                        color: Theme.onSurface
                    }
                    Label {
                        Layout.fillWidth: true
                        text: page.screenState.headerLine
                        wrapMode: Text.Wrap
                        color: Theme.onSurfaceVariant
                    }
                }
            }

            // Narrow windows: the figures as rows in one bordered box.
            Rectangle {
                objectName: "figureBox"
                visible: !page.layout.tablet
                width: parent.width
                height: visible ? figureRows.implicitHeight + 16 : 0
                radius: 12
                color: Theme.surfaceContainerLow
                border.width: 1
                border.color: Theme.outlineVariant

                Column {
                    id: figureRows

                    x: 16
                    y: 8
                    width: parent.width - 32

                    Repeater {
                        model: page.layout.tablet ? null : page.screenState.figures

                        RowLayout {
                            id: figureRow

                            required property string label
                            required property string value
                            required property string icon
                            required property int tone
                            readonly property color toneColor: StatisticsTones.colors[tone]

                            objectName: "figureRow"
                            width: figureRows.width // qmllint disable unqualified
                            height: 40
                            spacing: 12

                            IconImage {
                                source: Theme.iconSource(figureRow.icon)
                                sourceSize.width: 20
                                sourceSize.height: 20
                                color: figureRow.toneColor
                            }
                            Label {
                                Layout.fillWidth: true
                                text: figureRow.label
                                elide: Text.ElideRight
                                color: Theme.onSurface
                            }
                            Label {
                                text: figureRow.value
                                font.bold: true
                                color: figureRow.toneColor
                            }
                        }
                    }
                }
            }

            // Wide windows: the figures as tiles, two or three per row.
            Flow {
                objectName: "figureTiles"
                visible: page.layout.tablet
                width: parent.width
                spacing: page.layout.spacing

                Repeater {
                    model: page.layout.tablet ? page.screenState.figures : null

                    Rectangle {
                        id: figureTile

                        required property string label
                        required property string value
                        required property string icon
                        required property int tone
                        readonly property color toneColor: StatisticsTones.colors[tone]

                        objectName: "figureTile"
                        width: page.layout.tileWidth // qmllint disable unqualified
                        height: 64
                        radius: 12
                        color: Theme.surfaceContainerLow
                        border.width: 1
                        border.color: Theme.outlineVariant

                        RowLayout {
                            anchors.fill: parent
                            anchors.leftMargin: 12
                            anchors.rightMargin: 12
                            spacing: 12

                            Rectangle {
                                width: 40
                                height: 40
                                radius: 20
                                color: Qt.rgba(figureTile.toneColor.r, figureTile.toneColor.g, figureTile.toneColor.b, 0.12)

                                IconImage {
                                    anchors.centerIn: parent
                                    source: Theme.iconSource(figureTile.icon)
                                    sourceSize.width: 22
                                    sourceSize.height: 22
                                    color: figureTile.toneColor
                                }
                            }
                            ColumnLayout {
                                Layout.fillWidth: true
                                spacing: 2

                                Label {
                                    Layout.fillWidth: true
                                    text: figureTile.label
                                    elide: Text.ElideRight
                                    maximumLineCount: 1
                                    font.pixelSize: 13
                                    color: Theme.onSurfaceVariant
                                }
                                Label {
                                    Layout.fillWidth: true
                                    text: figureTile.value
                                    font.bold: true
                                    font.pixelSize: 18
                                    color: figureTile.toneColor
                                }
                            }
                        }
                    }
                }
            }

            Flow {
                objectName: "groupCards"
                width: parent.width
                spacing: 12
                // The cards have their places (a card opened or closed, a
                // new width): the calendars now in view are built.
                onPositioningComplete: page.revealCalendars()

                Repeater {
                    id: cardRepeater

                    model: page.screenState.cards

                    MemberGroupCard {
                        objectName: "groupCard"
                        width: page.layout.cardColumns === 2 ? (page.layout.contentWidth - 12) / 2 : page.layout.contentWidth // qmllint disable unqualified
                        screenState: page.screenState // qmllint disable unqualified
                        layout: page.layout // qmllint disable unqualified
                        onFocusedDay: day => page.bringIntoView(day) // qmllint disable unqualified
                    }
                }
            }
        }
    }

    PullToRefresh {
        anchors.fill: list
        flickable: list
        controller: page.screenState.refresher
    }

    StatisticsSheets {
        screenState: page.screenState
    }
}
