import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import Tavelin

// A floating chapter button: a 38 circle on the brand fill inside a 16 touch
// margin.
AbstractButton {
    id: button

    property string iconName: "chevron_right"
    property string label

    implicitWidth: 38 + 32
    implicitHeight: 38 + 32
    padding: 16
    Accessible.name: button.label
    ToolTip.visible: hovered
    ToolTip.text: button.label

    background: null
    contentItem: Item {
        Rectangle {
            anchors.fill: parent
            anchors.topMargin: 2
            radius: width / 2
            color: Theme.shadow
            opacity: 0.25
        }

        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: button.down || button.visualFocus ? Qt.darker(Theme.brand, 1.15) : Theme.brand

            IconImage {
                Accessible.ignored: true
                anchors.centerIn: parent
                width: 20
                height: 20
                source: Theme.iconSource(button.iconName)
                color: Theme.onBrand
            }
        }
    }
}
