import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// A line of the session history (a DeviceSessionRow): a day heading or a
// session with its times, device and duration.
Item {
    id: line

    required property bool heading
    required property string dayLabel
    required property string icon
    required property string timeText
    required property string detail
    required property string duration

    implicitHeight: heading ? dayText.implicitHeight + 20 : row.implicitHeight + 16

    Label {
        id: dayText

        visible: line.heading
        anchors.left: parent.left
        anchors.leftMargin: 16
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 4
        text: line.dayLabel
        font.pixelSize: 12
        font.bold: true
        color: Theme.primary
    }

    RowLayout {
        id: row

        visible: !line.heading
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        spacing: 12

        IconImage {
            Layout.preferredWidth: 20
            Layout.preferredHeight: 20
            source: Theme.iconSource(line.icon)
            sourceSize.width: 20
            sourceSize.height: 20
            color: Theme.onSurfaceVariant
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 0
            Label {
                text: line.timeText
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                visible: text !== ""
                text: line.detail
                font.pixelSize: 12
                elide: Text.ElideRight
                color: Theme.onSurfaceVariant
            }
        }
        Label {
            text: line.duration
            font.pixelSize: 13
            color: Theme.onSurfaceVariant
        }
    }
}
