import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The heading of an account page: a serif title in the primary colour and
// a line under it, both centred.
ColumnLayout {
    id: heading

    property string title: ""
    property string line: ""
    property int linePixelSize: 16

    spacing: 8

    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: heading.title
        wrapMode: Text.Wrap
        font.family: Theme.displayFont
        font.pixelSize: 28
        font.bold: true
        color: Theme.primary
    }

    Label {
        Layout.fillWidth: true
        visible: heading.line !== ""
        horizontalAlignment: Text.AlignHCenter
        text: heading.line
        wrapMode: Text.Wrap
        lineHeight: 1.4
        font.pixelSize: heading.linePixelSize
        color: Theme.onSurface
    }
}
