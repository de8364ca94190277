import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// A card with a header (title, subtitle, chevron) over content (the
// children) shown while `expanded`. A tap on the header, or Space/Enter on
// it, toggles `expanded` and emits toggled(expanded). `borderColor` and
// `initiallyExpanded` are the caller's.
Rectangle {
    id: card

    property string title: ""
    property string subtitle: ""
    property bool initiallyExpanded: false
    property bool expanded: initiallyExpanded
    property color borderColor: Theme.outlineVariant
    default property alias content: body.data

    signal toggled(bool expanded)

    implicitWidth: 320
    implicitHeight: column.implicitHeight
    radius: 12
    color: Theme.surfaceContainerLow
    border.width: 1
    border.color: borderColor
    clip: true

    function toggle() { expanded = !expanded; toggled(expanded) }

    ColumnLayout {
        id: column

        anchors { left: parent.left; right: parent.right; top: parent.top }
        spacing: 0

        ItemDelegate {
            id: header

            objectName: "cardHeader"
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: card.title
            Accessible.description: card.subtitle
            Accessible.checkable: true
            Accessible.checked: card.expanded
            Keys.onReturnPressed: card.toggle()
            Keys.onEnterPressed: card.toggle()
            onClicked: card.toggle()

            contentItem: RowLayout {
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Label {
                        Layout.fillWidth: true
                        text: card.title
                        textFormat: Text.PlainText
                        elide: Text.ElideRight
                        font.pixelSize: 16
                        font.bold: true
                        color: Theme.onSurface
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: card.subtitle.length > 0
                        text: card.subtitle
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.pixelSize: 13
                        color: Theme.onSurfaceVariant
                    }
                }
                IconImage {
                    source: Theme.iconSource("expand_more")
                    sourceSize.width: 24
                    sourceSize.height: 24
                    color: Theme.onSurfaceVariant
                    rotation: card.expanded ? 180 : 0
                    Behavior on rotation { NumberAnimation { duration: 150 } }
                }
            }
        }

        Item {
            id: body

            objectName: "cardBody"
            visible: card.expanded
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 16
            implicitHeight: childrenRect.height
        }
    }
}
