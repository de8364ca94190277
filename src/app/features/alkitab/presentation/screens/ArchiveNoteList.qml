import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The notes tab's list pane: one card per note; a tap selects its id.
ListView {
    id: list

    required property ArchiveScreenState screenState

    objectName: "archiveNotes"
    clip: true
    topMargin: 16
    bottomMargin: 16
    spacing: 16
    model: list.screenState.notes
    ScrollBar.vertical: ScrollBar {}

    delegate: ArchiveNoteCard {
        x: 16
        width: ListView.view.width - 32
        marked: list.screenState.isMarked(noteId, MasterDetailScope.selected, MasterDetailScope.isTwoPane) // qmllint disable unqualified
        onClicked: MasterDetailScope.select(noteId) // qmllint disable unqualified
    }
}
