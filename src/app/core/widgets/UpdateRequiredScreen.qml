import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The blocking update page: no way back, one button to the update.
Page {
    id: page

    required property UpdateRequiredScreenState screenState

    background: Rectangle {
        color: Theme.surface
    }

    Flickable {
        anchors.fill: parent
        contentHeight: Math.max(height, column.implicitHeight + 64)
        boundsBehavior: Flickable.StopAtBounds

        ColumnLayout {
            id: column

            anchors.centerIn: parent
            width: Math.min(page.width - 64, 560)
            spacing: 24

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 104
                implicitHeight: 104
                radius: 52
                color: Qt.alpha(Theme.primary, 0.08)

                IconImage {
                    anchors.centerIn: parent
                    width: 56
                    height: 56
                    sourceSize.width: 56
                    sourceSize.height: 56
                    source: Theme.iconSource("system_update")
                    color: Theme.primary
                }
            }

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.screenState.title
                font.family: Theme.displayFont
                font.pixelSize: 26
                font.bold: true
                color: Theme.primary
                wrapMode: Text.Wrap
            }

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.screenState.bodyText
                textFormat: Text.PlainText
                font.pixelSize: 15
                lineHeight: 1.4
                color: Theme.onSurface
                wrapMode: Text.Wrap
            }

            BrandButton {
                Layout.fillWidth: true
                implicitHeight: 52
                radius: 14
                labelPixelSize: 16
                text: page.screenState.openStoreLabel
                icon.source: Theme.iconSource("open_in_new")
                onClicked: page.screenState.openStore()
            }
        }
    }
}
