import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// One of the reader's drop-down choosers in an outlined box with 8-pixel
// corners; shows its hint while nothing is chosen.
ComboBox {
    id: chooser

    property string hint

    implicitHeight: 40
    Layout.minimumWidth: 0
    displayText: currentIndex < 0 ? hint : currentText
    Accessible.name: hint
    font.pixelSize: 14
    topInset: 0
    bottomInset: 0

    background: Rectangle {
        radius: 8
        color: "transparent"
        border.width: 1
        border.color: Theme.outline
    }

    contentItem: Label {
        leftPadding: 8
        rightPadding: chooser.indicator.width - 8
        text: chooser.displayText
        font: chooser.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
        color: chooser.currentIndex < 0 ? Theme.onSurfaceVariant : Theme.onSurface
    }
}
