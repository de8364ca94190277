import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// A row of the highlight and history tabs: a leading item, a title and a
// subtitle, a chevron, and a divider under it.
ItemDelegate {
    id: row

    property string title: ""
    property string subtitle: ""
    default property alias leading: leadingBox.data

    padding: 16
    topPadding: 12
    bottomPadding: 12
    Accessible.role: Accessible.ListItem
    Accessible.name: row.subtitle !== "" ? row.title + ", " + row.subtitle : row.title
    KeyActivation.group: "archiveRows"

    contentItem: RowLayout {
        spacing: 16

        Item {
            id: leadingBox

            implicitWidth: 24
            implicitHeight: 24
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: row.title
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 16
                font.weight: Font.DemiBold
                color: Theme.onSurface
            }

            Label {
                Layout.fillWidth: true
                text: row.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.onSurfaceVariant
            }
        }

        IconImage {
            Accessible.ignored: true
            source: Theme.iconSource("chevron_right")
            color: Theme.onSurfaceVariant
            sourceSize.width: 20
            sourceSize.height: 20
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.outlineVariant
    }
}
