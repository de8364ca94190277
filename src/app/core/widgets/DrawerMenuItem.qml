import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One row of a navigation drawer: an icon and a label. Selected, both are
// in the primary colour, the label bold, on a light tint of the primary
// colour; otherwise the icon is muted and the label plain. A destructive
// row (sign-out) is in the error colour with a bold label.
ItemDelegate {
    id: item

    property bool selected: false
    property string iconName: ""
    property bool destructive: false

    readonly property color labelColor: destructive ? Theme.error : (selected ? Theme.primary : Theme.onSurface)
    readonly property color glyphColor: destructive ? Theme.error : (selected ? Theme.primary : Theme.onSurfaceVariant)

    implicitHeight: 48
    focusPolicy: Qt.StrongFocus
    Accessible.name: text
    Accessible.checkable: selected
    Accessible.checked: selected
    leftPadding: 16
    rightPadding: 16

    contentItem: RowLayout {
        spacing: 16

        IconImage {
            Accessible.ignored: true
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
            font.bold: item.selected || item.destructive
            color: item.labelColor
        }
    }

    background: Rectangle {
        radius: 8
        color: item.selected ? Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.06)
                             : (item.hovered ? Theme.surfaceContainerHigh : "transparent")
    }
}
