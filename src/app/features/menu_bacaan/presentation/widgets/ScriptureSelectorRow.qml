import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// One side of a scripture range: the caption, then the book, chapter and
// verse dropdowns side by side (the book twice as wide), each showing its
// choice or its hint. A choice is reported by index.
ColumnLayout {
    id: row

    property string caption: ""
    property var bookNames: []
    property scriptureSelection selection
    property string bookHint: ""
    property string chapterHint: ""
    property string verseHint: ""

    signal bookChosen(int index)
    signal chapterChosen(int index)
    signal verseChosen(int index)

    spacing: 6

    Label {
        text: row.caption
        font.bold: true
        color: Theme.onSurface
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 2
            Layout.alignment: Qt.AlignBottom
            spacing: 2

            ComboBox {
                objectName: "bookDropdown"
                Layout.fillWidth: true
                model: row.bookNames
                currentIndex: row.selection.bookIndex
                displayText: row.selection.bookText
                Accessible.name: row.caption + " " + row.bookHint
                onActivated: index => row.bookChosen(index)
                background: OutlinedFieldBackground { implicitHeight: 44 }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignBottom
            spacing: 2

            Label {
                text: row.chapterHint
                font.pixelSize: 11
                color: Theme.onSurfaceVariant
            }
            ComboBox {
                objectName: "chapterDropdown"
                Layout.fillWidth: true
                model: row.selection.chapters
                currentIndex: row.selection.chapterIndex
                displayText: row.selection.chapterText
                Accessible.name: row.caption + " " + row.chapterHint
                onActivated: index => row.chapterChosen(index)
                background: OutlinedFieldBackground { implicitHeight: 44 }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.preferredWidth: 1
            Layout.alignment: Qt.AlignBottom
            spacing: 2

            Label {
                text: row.verseHint
                font.pixelSize: 11
                color: Theme.onSurfaceVariant
            }
            ComboBox {
                objectName: "verseDropdown"
                Layout.fillWidth: true
                model: row.selection.verses
                currentIndex: row.selection.verseIndex
                displayText: row.selection.verseText
                Accessible.name: row.caption + " " + row.verseHint
                onActivated: index => row.verseChosen(index)
                background: OutlinedFieldBackground { implicitHeight: 44 }
            }
        }
    }
}
