import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// A system notice: a card at the start edge with an info mark, the notice's
// text in italics and its clock time.
Item {
    id: badge

    property string content: ""
    property string clockText: ""

    implicitHeight: card.height + 8

    Rectangle {
        id: card

        x: 16
        y: 4
        width: Math.min(row.implicitWidth + 24, badge.width - 32)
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

            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: 22
                implicitHeight: 22
                radius: 11
                color: Theme.brand

                IconImage {
                    anchors.centerIn: parent
                    width: 14
                    height: 14
                    sourceSize.width: 14
                    sourceSize.height: 14
                    source: Theme.iconSource("info")
                    color: Theme.onBrand
                }
            }

            Label {
                Layout.fillWidth: true
                Layout.maximumWidth: badge.width - 32 - 24 - 30 - (clock.visible ? clock.implicitWidth + 8 : 0)
                text: badge.content
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.pixelSize: 13
                font.italic: true
                color: Theme.onSurface
            }

            Label {
                id: clock

                Layout.alignment: Qt.AlignBottom
                visible: badge.clockText !== ""
                text: badge.clockText
                font.pixelSize: 10
                color: Theme.onSurfaceVariant
            }
        }
    }
}
