import QtQuick
import QtQuick.Controls.Material
import Tavelin

// Stands in for a page of the group that is built elsewhere (info, recap,
// readings): a muted centred text.
Item {
    id: standIn

    property string text: ""

    Label {
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 480)
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: standIn.text
        color: Theme.onSurfaceVariant
        font.pixelSize: 14
    }
}
