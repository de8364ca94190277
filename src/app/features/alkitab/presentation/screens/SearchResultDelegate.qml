import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Tavelin

// One found verse: its label in bold with a chevron, the verse text below,
// a divider under it; the whole row opens it.
ItemDelegate {
    id: row

    required property int index
    required property string label
    required property string verseText

    signal opened(int index)

    padding: 16
    topPadding: 12
    bottomPadding: 12
    Accessible.name: row.label
    onClicked: row.opened(row.index)

    // A search fills the list with rows at once: the style's ripple costs
    // each row a texture of its own, so the row shows the ripple's colour
    // as a plain fill while it is hovered, focused or pressed.
    background: Rectangle {
        implicitHeight: row.Material.delegateHeight
        color: row.down || row.hovered || row.visualFocus ? row.Material.rippleColor : "transparent"
    }

    // Plain positioning rather than layouts, for the same reason.
    contentItem: Item {
        implicitHeight: top.height + 4 + body.implicitHeight

        Item {
            id: top

            width: parent.width
            height: Math.max(heading.implicitHeight, chevron.height)

            Label {
                id: heading

                anchors.left: parent.left
                anchors.right: chevron.left
                anchors.rightMargin: 5
                anchors.verticalCenter: parent.verticalCenter
                text: row.label
                textFormat: Text.PlainText
                elide: Text.ElideRight
                color: Theme.primary
                font.bold: true
            }

            IconImage {
                id: chevron

                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                source: Theme.iconSource("chevron_right")
                color: Theme.onSurfaceVariant
                sourceSize.width: 20
                sourceSize.height: 20
            }
        }

        Label {
            id: body

            y: top.height + 4
            width: parent.width
            text: row.verseText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: 1
        color: Theme.outlineVariant
    }
}
