import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// A member joined: a card at the start edge with the member's avatar, the
// line "<name> bergabung sebagai anggota." and the clock time.
Item {
    id: notice

    property string text: ""
    property string clockText: ""
    property string avatarUrl: ""
    property string avatarInitial: "?"

    implicitHeight: card.height + 8

    Rectangle {
        id: card

        x: 16
        y: 4
        width: Math.min(row.implicitWidth + 24, notice.width - 32)
        height: row.implicitHeight + 16
        radius: 12
        color: Theme.surfaceContainerHigh

        RowLayout {
            id: row

            anchors.fill: parent
            anchors.margins: 8
            anchors.leftMargin: 12
            anchors.rightMargin: 12
            spacing: 8

            ChatAvatar {
                Layout.alignment: Qt.AlignTop
                radius: 12
                url: notice.avatarUrl
                initial: notice.avatarInitial
                ringColor: Theme.surfaceContainerHigh
            }

            Label {
                Layout.fillWidth: true
                Layout.maximumWidth: notice.width - 32 - 24 - 32 - clock.implicitWidth - 8
                text: notice.text
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                font.italic: true
                color: Theme.onSurface
            }

            Label {
                id: clock

                Layout.alignment: Qt.AlignBottom
                text: notice.clockText
                font.pixelSize: 10
                color: Theme.onSurfaceVariant
            }
        }
    }
}
