import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The book posture's left side: every book, the selected one marked, and
// under it the chapters as chips.
Rectangle {
    id: panel

    required property AlkitabScreenState screenState

    objectName: "alkitabBookPanel"
    color: Theme.surfaceContainerLow

    ListView {
        id: bookList

        anchors.fill: parent
        clip: true
        model: panel.screenState.books
        ScrollBar.vertical: ScrollBar {}

        delegate: Column {
            id: bookRow

            required property string name
            required property int index

            width: ListView.view.width

            ItemDelegate {
                width: parent.width
                height: 40
                text: bookRow.name
                font.weight: Font.DemiBold
                Accessible.name: bookRow.name
                Accessible.checkable: true
                Accessible.checked: highlighted
                KeyActivation.group: "books"
                highlighted: bookRow.index === panel.screenState.bookIndex // qmllint disable unqualified
                background: Rectangle {
                    color: bookRow.index === panel.screenState.bookIndex ? Theme.secondaryContainer : "transparent" // qmllint disable unqualified
                }
                onClicked: panel.screenState.chooseBook(bookRow.index) // qmllint disable unqualified
            }

            Flow {
                width: parent.width
                padding: 8
                spacing: 6
                visible: bookRow.index === panel.screenState.bookIndex // qmllint disable unqualified

                Repeater {
                    model: bookRow.index === panel.screenState.bookIndex ? panel.screenState.chapters : [] // qmllint disable unqualified

                    ChoiceChip {
                        id: chip

                        required property string modelData
                        required property int index

                        text: chip.modelData
                        selected: chip.index === panel.screenState.chapterIndex // qmllint disable unqualified
                        KeyActivation.group: "chapters"
                        onClicked: panel.screenState.chooseChapter(chip.index) // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
