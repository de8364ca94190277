import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The reactions under a bubble: a pill with the distinct emojis and, from
// two reactions on, their count. A tap (or Enter) opens the details.
Rectangle {
    id: badge

    property list<string> emojis
    property int count: 0

    signal tapped()

    implicitWidth: row.implicitWidth + 16
    implicitHeight: row.implicitHeight + 6
    radius: 16
    color: Theme.surfaceContainerHigh
    border.width: 2
    border.color: Theme.surface
    Accessible.role: Accessible.Button
    Accessible.name: ChatMentionRules.reactionBadgeLabel + " " + badge.count
    KeyActivation.onActivated: badge.tapped()

    RowLayout {
        id: row

        anchors.centerIn: parent
        spacing: 0

        Repeater {
            model: badge.emojis

            Text {
                required property string modelData
                text: modelData
                font.family: ChatMentionRules.emojiFont
                font.pixelSize: 14
            }
        }

        Label {
            visible: badge.count > 1
            Layout.leftMargin: 4
            text: badge.count
            font.pixelSize: 12
            font.bold: true
            color: Theme.onSurfaceVariant
        }
    }

    TapHandler {
        onTapped: badge.tapped()
    }
}
