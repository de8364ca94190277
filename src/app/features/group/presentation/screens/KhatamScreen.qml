import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The completion page: the celebration, the group, the last reading, which
// completion this is, and "Amin, Terima Kasih", which closes it.
Page {
    id: page

    required property KhatamScreenState screenState

    background: Rectangle {
        color: Theme.surface
    }

    Shortcut {
        sequence: "Escape"
        onActivated: page.screenState.close()
    }

    ColumnLayout {
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        anchors.bottom: parent.bottom
        anchors.margins: 24
        width: Math.min(page.width - 48, 520)
        spacing: 12

        Item {
            Layout.fillHeight: true
        }

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: page.screenState.emojiLine
            font.pixelSize: 72
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: page.screenState.symbolsLine
            font.pixelSize: 32
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 8
            text: page.screenState.heading
            font.family: Theme.displayFont
            font.pixelSize: 32
            font.bold: true
            color: Theme.primary
        }
        Label {
            objectName: "finishedText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: page.screenState.finishedText
            font.pixelSize: 16
            color: Theme.onSurface
        }
        Rectangle {
            objectName: "lastReadingBox"
            Layout.fillWidth: true
            Layout.topMargin: 4
            visible: page.screenState.hasLastReading
            implicitHeight: lastReading.implicitHeight + 24
            radius: 12
            color: Theme.surfaceContainerHigh
            border.color: Theme.outlineVariant

            Label {
                id: lastReading

                anchors.fill: parent
                anchors.margins: 12
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                text: page.screenState.lastReadingText
                font.pixelSize: 15
                color: Theme.onSurface
            }
        }
        Label {
            objectName: "countText"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: 12
            text: page.screenState.countText
            font.family: Theme.displayFont
            font.pixelSize: 36
            font.bold: true
            color: Theme.goldOnSurface
        }
        Label {
            Layout.alignment: Qt.AlignHCenter
            text: page.screenState.countCaption
            font.pixelSize: 14
            color: Theme.onSurfaceVariant
        }

        Item {
            Layout.fillHeight: true
        }

        BrandButton {
            objectName: "closeButton"
            Layout.fillWidth: true
            text: page.screenState.closeLabel
            Accessible.name: text
            focus: true
            onClicked: page.screenState.close()
        }
    }
}
