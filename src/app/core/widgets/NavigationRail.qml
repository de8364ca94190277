import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// A narrow column of icon-only destinations, each with its label as a
// tooltip; the selected one shows its filled icon on an indicator. A
// leading control sits above the entries and trailing controls at the
// bottom. It is at least as tall as its view and scrolls when that is lower.
Flickable {
    id: rail

    // A list model with the roles label, unselectedIcon and selectedIcon.
    property ListModelBase destinations: null
    property int selectedIndex: -1
    default property alias trailing: trailingColumn.data
    property alias leading: leadingHolder.data

    signal chosen(int index)

    implicitWidth: 80
    clip: true
    contentWidth: width
    contentHeight: Math.max(height, content.implicitHeight)
    boundsBehavior: Flickable.StopAtBounds
    interactive: DesktopScrollBehavior.dragToScroll && content.implicitHeight > height

    Rectangle {
        anchors.fill: parent
        color: Theme.surface
        z: -1
    }

    ColumnLayout {
        id: content

        width: rail.width
        height: rail.contentHeight
        spacing: 0

        Item {
            id: leadingHolder

            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            Layout.bottomMargin: 8
            implicitWidth: childrenRect.width
            implicitHeight: childrenRect.height
        }

        Repeater {
            model: rail.destinations

            delegate: ToolButton {
                id: entry

                required property int index
                required property string label
                required property string unselectedIcon
                required property string selectedIcon
                readonly property bool selected: index === rail.selectedIndex // qmllint disable unqualified

                Layout.alignment: Qt.AlignHCenter
                Layout.topMargin: 4
                Layout.bottomMargin: 4
                implicitWidth: 56
                implicitHeight: 32
                icon.source: Theme.iconSource(selected ? selectedIcon : unselectedIcon)
                icon.color: selected ? Theme.onSecondaryContainer : Theme.onSurfaceVariant
                ToolTip.visible: hovered
                ToolTip.text: label
                Accessible.name: label
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: rail.chosen(index) // qmllint disable unqualified

                background: Rectangle {
                    radius: height / 2
                    color: entry.selected ? Theme.secondaryContainer
                                          : (entry.hovered ? Theme.surfaceContainerHigh : "transparent")
                }
            }
        }

        Item {
            Layout.fillHeight: true
        }

        ColumnLayout {
            id: trailingColumn

            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 12
            spacing: 0
        }
    }
}
