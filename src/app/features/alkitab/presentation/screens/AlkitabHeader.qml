import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The version, book and chapter choosers (4 : 5 : 4) and the button that
// loads the chosen chapter.
Rectangle {
    id: header

    required property AlkitabScreenState screenState

    implicitHeight: row.implicitHeight + 16
    color: Theme.surface

    // The keyboard starts at the first chooser.
    function focusFirst() { versionChooser.forceActiveFocus() }

    Rectangle {
        anchors.top: parent.bottom
        width: parent.width
        height: 3
        gradient: Gradient {
            GradientStop { position: 0; color: Qt.rgba(0, 0, 0, 0.08) }
            GradientStop { position: 1; color: "transparent" }
        }
    }

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.margins: 8
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        spacing: 6

        AlkitabChooser {
            id: versionChooser

            objectName: "versionChooser"
            Layout.fillWidth: true
            Layout.preferredWidth: 4
            model: header.screenState.types
            textRole: "name"
            hint: header.screenState.versionHint
            currentIndex: header.screenState.typeIndex
            onActivated: index => header.screenState.chooseType(index)
        }

        AlkitabChooser {
            objectName: "bookChooser"
            Layout.fillWidth: true
            Layout.preferredWidth: 5
            model: header.screenState.books
            textRole: "name"
            hint: header.screenState.bookHint
            currentIndex: header.screenState.bookIndex
            onActivated: index => header.screenState.chooseBook(index)
        }

        AlkitabChooser {
            objectName: "chapterChooser"
            Layout.fillWidth: true
            Layout.preferredWidth: 4
            model: header.screenState.chapterLabels
            hint: header.screenState.chapterHint
            currentIndex: header.screenState.chapterIndex
            onActivated: index => header.screenState.chooseChapter(index)
        }

        ToolButton {
            objectName: "showVersesButton"
            Layout.preferredWidth: 40
            Layout.preferredHeight: 40
            icon.source: Theme.iconSource("arrow_forward")
            icon.color: Theme.onBrand
            icon.width: 20
            icon.height: 20
            Accessible.name: header.screenState.showVersesTooltip
            ToolTip.visible: hovered
            ToolTip.text: header.screenState.showVersesTooltip
            background: Rectangle {
                radius: 8
                color: Theme.brand
            }
            onClicked: header.screenState.showVerses()
        }
    }
}
