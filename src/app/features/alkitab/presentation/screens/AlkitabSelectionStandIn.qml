import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// Shows the selected verses until the selection bar's actions exist.
Rectangle {
    id: bar

    required property AlkitabScreenState screenState

    objectName: "alkitabSelection"
    implicitHeight: 52
    radius: 16
    color: Theme.inverseSurface

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 4

        Label {
            Layout.fillWidth: true
            text: bar.screenState.selectionText
            color: Theme.inverseOnSurface
            font.bold: true
            elide: Text.ElideRight
        }

        ToolButton {
            icon.source: Theme.iconSource("close")
            icon.color: Theme.inverseOnSurface
            Accessible.name: bar.screenState.closeLabel
            onClicked: bar.screenState.clearSelection()
        }
    }
}
