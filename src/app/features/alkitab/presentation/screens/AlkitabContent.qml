import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// What stands under the choosers: a spinner while loading, the failure, the
// hint before a chapter is chosen, or the chapter text. The list stays made
// (hidden) so that its controller keeps its place.
Item {
    id: area

    required property AlkitabScreenState screenState

    readonly property int content: area.screenState.content

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: area.content === AlkitabScreenState.Loading || area.content === AlkitabScreenState.LoadingVerses
        spacing: 16

        BusyIndicator {
            Layout.alignment: Qt.AlignHCenter
            running: parent.visible
            Material.accent: Theme.primary
        }

        Label {
            Layout.fillWidth: true
            visible: area.content === AlkitabScreenState.LoadingVerses
            text: area.screenState.loadingVersesText
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: area.content === AlkitabScreenState.Error
        spacing: 12

        IconImage {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 48
            Layout.preferredHeight: 48
            source: Theme.iconSource("error")
            Accessible.ignored: true
            color: Theme.error
        }

        Label {
            objectName: "alkitabError"
            Layout.fillWidth: true
            text: area.screenState.errorText
            color: Theme.error
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: area.content === AlkitabScreenState.Empty
        spacing: 12

        IconImage {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64
            source: Theme.iconSource("menu_book")
            Accessible.ignored: true
            color: Theme.primary
            opacity: 0.2
        }

        Label {
            Layout.fillWidth: true
            text: area.screenState.emptyTitle
            color: Theme.primary
            font.family: Theme.displayFont
            font.pixelSize: 20
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }

        Label {
            Layout.fillWidth: true
            text: area.screenState.emptyHint
            font.pixelSize: 14
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
        }
    }

    PositionedList {
        id: list

        objectName: "alkitabList"
        anchors.fill: parent
        visible: area.content === AlkitabScreenState.Text
        listController: area.screenState.listController
        model: area.screenState.items
        boundsBehavior: Flickable.DragAndOvershootBounds
        Accessible.name: area.screenState.titleText
        header: Item { height: 8 }
        footer: Item { height: 120 }
        // The keyboard starts at the run shown at the top.
        onActiveFocusChanged: if (activeFocus) currentIndex = area.screenState.anchorIndex

        delegate: VerseRun {
            required title
            required verses

            focus: ListView.isCurrentItem
            // A screen reader hears the verse the keyboard is on.
            Accessible.role: Accessible.ListItem
            Accessible.name: spokenText

            width: ListView.view.width
            height: implicitHeight
            // Runs the list builds ahead of scrolling draw when they arrive.
            inView: y + height > ListView.view.contentY && y < ListView.view.contentY + ListView.view.height
            listMode: area.screenState.listMode // qmllint disable unqualified
            fontFamily: area.screenState.fontFamily // qmllint disable unqualified
            fontSize: area.screenState.fontSize // qmllint disable unqualified
            textColor: area.screenState.textColorFor(Theme.dark) // qmllint disable unqualified
            highlights: area.screenState.highlights // qmllint disable unqualified type
            bookId: area.screenState.bookId // qmllint disable unqualified
            chapter: area.screenState.chapter // qmllint disable unqualified
            selectedVerses: area.screenState.selectedVerses // qmllint disable unqualified
            markerColor: Theme.goldOnSurface
            markerFill: Theme.gold
            onVerseTapped: verse => area.screenState.toggleSelection(verse) // qmllint disable unqualified
            onReferenceTapped: verse => area.screenState.showReference(verse) // qmllint disable unqualified
        }
    }
}
