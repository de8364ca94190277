import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The passage tab: the verses by chapter and paragraph (or one per row in
// list mode), the selection bar floating over them while verses are
// selected.
Item {
    id: view

    required property ReadingDetailScreenState screenState

    BusyIndicator {
        anchors.centerIn: parent
        running: view.screenState.isLoading
        visible: running
    }

    Label {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 560)
        visible: !view.screenState.isLoading && view.screenState.hasError
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: view.screenState.error
        color: Theme.error
    }

    Label {
        anchors.centerIn: parent
        visible: !view.screenState.isLoading && !view.screenState.hasError && !view.screenState.hasVerses
        text: view.screenState.noVersesText
        color: Theme.onSurfaceVariant
    }

    ListView {
        id: list

        anchors.fill: parent
        visible: !view.screenState.isLoading && !view.screenState.hasError && view.screenState.hasVerses
        clip: true
        model: view.screenState.blocks
        boundsBehavior: Flickable.StopAtBounds
        header: Item { height: 8 }
        footer: Item { height: 120 }
        ScrollBar.vertical: ScrollBar {}

        delegate: Column {
            id: block

            required property string title
            required property string chapterHeading
            required property int headingSpace
            required property var verses
            required property int bookId
            required property string chapter

            width: ListView.view.width

            Item {
                width: 1
                height: block.headingSpace
                visible: block.chapterHeading !== ""
            }

            Label {
                x: 20
                width: block.width - 40
                visible: block.chapterHeading !== ""
                text: block.chapterHeading
                wrapMode: Text.Wrap
                font.family: view.screenState.fontFamily // qmllint disable unqualified
                font.pixelSize: view.screenState.fontSize * 1.3 // qmllint disable unqualified
                font.bold: true
                color: Theme.primary
            }

            VerseRun {
                width: block.width
                height: implicitHeight
                title: block.title
                verses: block.verses // qmllint disable type
                bookId: block.bookId
                chapter: block.chapter
                listMode: view.screenState.listMode // qmllint disable unqualified
                fontFamily: view.screenState.fontFamily // qmllint disable unqualified
                fontSize: view.screenState.fontSize // qmllint disable unqualified
                textColor: view.screenState.textColorFor(Theme.dark) // qmllint disable unqualified
                highlights: view.screenState.highlights // qmllint disable unqualified type
                selectedVerses: view.screenState.selectedBookId === block.bookId && view.screenState.selectedChapter === block.chapter ? view.screenState.selectedVerses : [] // qmllint disable unqualified
                markerColor: Theme.goldOnSurface
                markerFill: Theme.gold
                textOnFill: true
                selectionColor: Theme.onSurfaceVariant
                titleSpaceAbove: 12
                onVerseTapped: verse => view.screenState.toggleVerse(block.bookId, block.chapter, verse) // qmllint disable unqualified
            }
        }
    }

    ReadingSelectionBar {
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.margins: 16
        visible: view.screenState.hasSelection
        screenState: view.screenState
    }
}
