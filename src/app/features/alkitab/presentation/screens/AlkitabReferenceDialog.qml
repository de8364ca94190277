import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavelin

// The cross references of one verse, as stored.
Dialog {
    id: dialog

    required property AlkitabScreenState screenState

    font.family: Theme.bodyFont

    objectName: "referenceDialog"
    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, Theme.dialogMaxWidth) : Theme.dialogMaxWidth
    modal: true
    padding: 24
    Material.background: Theme.surface

    background: Rectangle {
        radius: 16
        color: Theme.surface
    }

    header: RowLayout {
        spacing: 10

        Item { Layout.preferredWidth: 14 }

        IconImage {
            Accessible.ignored: true
            Layout.topMargin: 24
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            source: Theme.iconSource("bookmark")
            color: Theme.goldOnSurface
        }

        Label {
            Layout.topMargin: 24
            Layout.fillWidth: true
            text: dialog.screenState.referenceTitle
            color: Theme.primary
            font.family: Theme.displayFont
            font.pixelSize: 20
            font.bold: true
        }
    }

    ColumnLayout {
        width: parent.width
        spacing: 12

        Label {
            Layout.fillWidth: true
            text: dialog.screenState.referenceHeading
            color: Theme.onSurfaceVariant
            font.pixelSize: 15
            font.bold: true
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: referenceLabel.implicitHeight + 28
            radius: 12
            color: Theme.surfaceContainerHighest
            border.color: Theme.outlineVariant

            Label {
                id: referenceLabel

                anchors.fill: parent
                anchors.margins: 14
                text: dialog.screenState.referenceText
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                color: Theme.onSurface
                font.family: "Merriweather"
                font.pixelSize: 14
                lineHeight: 1.5
            }
        }
    }

    footer: RowLayout {
        Item { Layout.fillWidth: true }

        Button {
            Layout.rightMargin: 16
            Layout.bottomMargin: 8
            flat: true
            text: dialog.screenState.closeLabel
            font.bold: true
            Material.foreground: Theme.primary
            onClicked: dialog.close()
        }
    }
}
