import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One row of a navigation drawer: an icon and a label. Selected, both are
// in the primary colour, the label bold, on a light tint of the primary
// colour; otherwise the icon is muted and the label plain. `contentColor`
// colours an action row (sign-out) instead.
ItemDelegate {
    id: item

    property bool selected: false
    property string iconName: ""
    property var contentColor: null
    property bool bold: false

    readonly property color labelColor: contentColor !== null ? contentColor : (selected ? Theme.primary : Theme.onSurface)
    readonly property color glyphColor: contentColor !== null ? contentColor : (selected ? Theme.primary : Theme.onSurfaceVariant)

    implicitHeight: 48
    leftPadding: 16
    rightPadding: 16

    contentItem: RowLayout {
        spacing: 16

        IconImage {
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            source: item.iconName !== "" ? Theme.iconSource(item.iconName) : ""
            sourceSize.width: 24
            sourceSize.height: 24
            color: item.glyphColor
        }

        Label {
            Layout.fillWidth: true
            text: item.text
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.bodyFont
            font.pixelSize: 14
            font.bold: item.selected || item.bold
            color: item.labelColor
        }
    }

    background: Rectangle {
        radius: 8
        color: item.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.06)
                             : (item.hovered ? Theme.surfaceContainerHigh : "transparent")
    }
}
