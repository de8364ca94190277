import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// What the home page shows in place of the groups when there are none.
Item {
    id: empty

    property string text: ""

    implicitHeight: column.implicitHeight + 32

    ColumnLayout {
        id: column

        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 420)
        spacing: 12

        IconImage {
            Accessible.ignored: true
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 64
            Layout.preferredHeight: 64
            source: Theme.iconSource("group_outlined")
            color: Theme.outline
        }

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: empty.text
            color: Theme.onSurfaceVariant
            font.pixelSize: 15
        }
    }
}
