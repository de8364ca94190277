import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// A row of connected segments, exactly one selected. `segments` holds
// {label, icon, value}; choosing a segment emits `chosen(value)`. The outline
// is drawn above the segments, and the end segments' fills follow its
// rounded ends, so a selected end segment keeps both.
Item {
    id: control

    property var segments: []
    property var selectedValue

    signal chosen(var value)

    implicitWidth: row.implicitWidth
    implicitHeight: 40

    RowLayout {
        id: row

        anchors.fill: parent
        spacing: 0

        Repeater {
            model: control.segments

            delegate: Button {
                id: segment

                required property var modelData
                required property int index
                readonly property bool selected: modelData.value === control.selectedValue
                readonly property bool first: index === 0
                readonly property bool last: index === control.segments.length - 1 // qmllint disable unqualified

                Layout.fillWidth: true
                Layout.fillHeight: true
                topInset: 0
                bottomInset: 0
                leftPadding: 16
                rightPadding: 16
                flat: true
                text: modelData.label
                icon.source: Theme.iconSource(modelData.icon)
                icon.width: 18
                icon.height: 18
                icon.color: selected ? Theme.onSecondaryContainer : Theme.onSurface
                Material.foreground: selected ? Theme.onSecondaryContainer : Theme.onSurface
                font.capitalization: Font.MixedCase
                Accessible.name: text
                Accessible.checkable: true
                Accessible.checked: selected
                onClicked: control.chosen(modelData.value) // qmllint disable unqualified

                background: Item {
                    readonly property color fill: segment.selected ? Theme.secondaryContainer
                                                                   : (segment.hovered ? Theme.surfaceContainerHigh : "transparent")

                    // Rounded where the segment ends the row; the half
                    // towards its neighbours squares the inner corners.
                    Rectangle {
                        anchors.fill: parent
                        radius: (segment.first || segment.last) ? height / 2 : 0
                        color: parent.fill
                    }
                    Rectangle {
                        visible: segment.first !== segment.last
                        x: segment.first ? parent.width / 2 : 0
                        width: parent.width / 2
                        height: parent.height
                        color: parent.fill
                    }
                    Rectangle {
                        visible: !segment.first
                        width: 1
                        height: parent.height
                        color: Theme.outline
                    }
                }
            }
        }
    }

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: "transparent"
        border.width: 1
        border.color: Theme.outline
    }
}
