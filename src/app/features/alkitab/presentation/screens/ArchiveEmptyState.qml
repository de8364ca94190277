import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// An archive tab with nothing in it: a large icon above its text.
ColumnLayout {
    id: empty

    required property string iconName
    required property string text

    spacing: 16

    IconImage {
        Accessible.ignored: true
        Layout.alignment: Qt.AlignHCenter
        source: Theme.iconSource(empty.iconName)
        color: Theme.outline
        sourceSize.width: 64
        sourceSize.height: 64
    }

    Label {
        objectName: "archiveEmptyText"
        Layout.fillWidth: true
        Layout.leftMargin: 24
        Layout.rightMargin: 24
        text: empty.text
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        color: Theme.onSurfaceVariant
        font.pixelSize: 16
    }
}
