import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// A row of connected segments, exactly one selected. `segments` holds
// {label, icon, value}; choosing a segment emits `chosen(value)`.
Rectangle {
    id: control

    property var segments: []
    property var selectedValue

    signal chosen(var value)

    implicitWidth: row.implicitWidth
    implicitHeight: 40
    radius: height / 2
    color: "transparent"
    border.width: 1
    border.color: Theme.outline
    clip: true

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
                onClicked: control.chosen(modelData.value) // qmllint disable unqualified

                background: Rectangle {
                    color: segment.selected ? Theme.secondaryContainer : (segment.hovered ? Theme.surfaceContainerHigh : "transparent")

                    Rectangle {
                        visible: segment.index > 0
                        width: 1
                        height: parent.height
                        color: Theme.outline
                    }
                }
            }
        }
    }
}
