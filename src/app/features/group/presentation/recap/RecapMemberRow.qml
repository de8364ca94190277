import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// One member of the recap: the rank, the name and the emojis of the
// member's current week. A tap (or Enter) emits tapped().
ItemDelegate {
    id: row

    required property int rank
    required property string name
    required property string emojis

    signal tapped()

    padding: 12
    leftPadding: 16
    rightPadding: 16
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: rank + ". " + name
    KeyActivation.group: "recapMembers"
    Keys.onReturnPressed: row.tapped()
    Keys.onEnterPressed: row.tapped()
    onClicked: row.tapped()

    contentItem: RowLayout {
        spacing: 0

        Label {
            Layout.preferredWidth: 28
            text: row.rank + "."
            font.pixelSize: 14
            color: Theme.onSurfaceVariant
        }
        Label {
            Layout.fillWidth: true
            text: row.name
            textFormat: Text.PlainText
            maximumLineCount: 1
            elide: Text.ElideRight
            font.pixelSize: 14
            font.bold: true
            color: Theme.primary
        }
        Label {
            objectName: "weekEmojis"
            Layout.leftMargin: 8
            text: row.emojis
            textFormat: Text.PlainText
            font.pixelSize: 16
        }
    }
}
