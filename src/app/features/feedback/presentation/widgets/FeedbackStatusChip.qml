import QtQuick
import QtQuick.Controls.Material
import Tavelin

// "Terbuka" or "Ditutup" on a rounded fill of the status colour.
Rectangle {
    id: chip

    required property FeedbackListScreenState screenState
    required property bool closed
    required property string text

    readonly property color base: closed ? Theme.onSurfaceVariant : Theme.success

    implicitWidth: label.implicitWidth + 16
    implicitHeight: label.implicitHeight + 6
    radius: 10
    color: screenState.chipFill(base)

    Label {
        id: label

        anchors.centerIn: parent
        text: chip.text
        color: chip.screenState.chipForeground(chip.base, Theme.onSurface)
        font.pixelSize: 11
        font.bold: true
    }
}
