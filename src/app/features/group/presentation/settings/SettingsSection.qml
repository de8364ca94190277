import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// A collapsible section card of the group settings: its icon and title in
// the primary colour, an optional control in the header, and a chevron that
// turns while the body shows.
Rectangle {
    id: section

    property string title: ""
    property string icon: ""
    property bool expanded: false
    property Component headerTrailing: null
    default property alias content: body.data

    signal toggleRequested()

    Layout.fillWidth: true
    implicitHeight: column.implicitHeight
    radius: 12
    color: Theme.surfaceContainerLow
    border.width: 1
    border.color: Theme.outlineVariant
    clip: true

    ColumnLayout {
        id: column

        anchors { left: parent.left; right: parent.right; top: parent.top }
        spacing: 0

        ItemDelegate {
            Layout.fillWidth: true
            focusPolicy: Qt.StrongFocus
            Accessible.role: Accessible.Button
            Accessible.name: section.title
            Accessible.checkable: true
            Accessible.checked: section.expanded
            Keys.onReturnPressed: section.toggleRequested()
            Keys.onEnterPressed: section.toggleRequested()
            onClicked: section.toggleRequested()

            contentItem: RowLayout {
                spacing: 12

                IconImage {
                    Accessible.ignored: true
                    source: Theme.iconSource(section.icon)
                    sourceSize.width: 22
                    sourceSize.height: 22
                    color: Theme.primary
                }
                Label {
                    Layout.fillWidth: true
                    text: section.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font.pixelSize: 16
                    font.bold: true
                    color: Theme.primary
                }
                Loader {
                    sourceComponent: section.headerTrailing
                }
                IconImage {
                    Accessible.ignored: true
                    source: Theme.iconSource("expand_more")
                    sourceSize.width: 24
                    sourceSize.height: 24
                    color: Theme.primary
                    rotation: section.expanded ? 180 : 0
                    Behavior on rotation { NumberAnimation { duration: 200 } }
                }
            }
        }

        Item {
            id: body

            visible: section.expanded
            Layout.fillWidth: true
            Layout.leftMargin: 16
            Layout.rightMargin: 16
            Layout.bottomMargin: 12
            implicitHeight: childrenRect.height
        }
    }
}
