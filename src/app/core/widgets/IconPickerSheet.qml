import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The icon sheet: "Pilih Ikon" with the current emoji, the recommended row
// (the current emoji's cell marked), the reset button when the item has an
// icon of its own, and the emoji panel filling the rest of 80 % of the
// window. Every choice and the dismissal are the state's.
BottomSheet {
    id: root

    required property IconPickerSheetState sheet

    host: sheet.host
    name: "iconPicker"
    heightShare: 0.8
    accessibleName: sheet.title

    ColumnLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 8

        RowLayout {
            Layout.fillWidth: true

            Label {
                Layout.fillWidth: true
                text: root.sheet.title
                font.pixelSize: 18
                font.bold: true
                color: Theme.primary
            }
            Label {
                objectName: "currentIconLabel"
                text: root.sheet.currentLine
                font.pixelSize: 16
                color: Theme.onSurface
            }
        }

        Label {
            text: root.sheet.recommendedCaption
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
        }

        ListView {
            id: row

            objectName: "recommendedRow"
            Layout.fillWidth: true
            Layout.preferredHeight: 48
            orientation: ListView.Horizontal
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            model: root.sheet.recommended
            Accessible.role: Accessible.List
            Accessible.name: root.sheet.recommendedCaption
            ScrollBar.horizontal: ScrollBar { policy: ScrollBar.AsNeeded }
            delegate: Rectangle {
                id: cell

                required property string emoji
                required property bool marked
                required property int index

                width: 44
                height: 48
                radius: 8
                color: cell.marked ? Theme.secondaryContainer : "transparent"
                Accessible.role: Accessible.Button
                Accessible.name: cell.emoji
                Accessible.selected: cell.marked
                KeyActivation.group: "recommendedIcons"
                KeyActivation.onActivated: root.sheet.chooseRecommended(cell.index) // qmllint disable unqualified
                onActiveFocusChanged: if (activeFocus) row.positionViewAtIndex(cell.index, ListView.Contain) // qmllint disable unqualified

                Text {
                    anchors.centerIn: parent
                    text: cell.emoji
                    font.family: root.sheet.emojiFont // qmllint disable unqualified
                    font.pixelSize: 26
                }
                TapHandler {
                    onTapped: root.sheet.chooseRecommended(cell.index) // qmllint disable unqualified
                }
            }
        }

        Button {
            objectName: "resetIconButton"
            visible: root.sheet.canReset
            Layout.fillWidth: true
            flat: true
            text: root.sheet.resetLabel
            font.capitalization: Font.MixedCase
            Accessible.name: text
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: root.sheet.resetToDefault()
            background: Rectangle {
                implicitHeight: 40
                radius: 20
                color: "transparent"
                border.color: Theme.outline
                border.width: 1
            }
        }

        Label {
            text: root.sheet.allCaption
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
        }

        EmojiPanel {
            objectName: "iconEmojiPanel"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.bottomMargin: 8
            panel: root.sheet.panel
            columns: 8
            emojiSize: 28
            showBackspace: false
        }
    }
}
