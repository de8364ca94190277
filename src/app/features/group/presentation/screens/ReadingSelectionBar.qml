import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The bar over the passage while verses are selected: the reference with a
// close button; copy, share and note; the highlight remover and the palette.
Pane {
    id: bar

    required property ReadingDetailScreenState screenState

    padding: 12
    Material.elevation: 6
    Material.background: Theme.surfaceContainerHigh

    ColumnLayout {
        width: parent.width
        spacing: 8

        RowLayout {
            Layout.fillWidth: true

            Label {
                Layout.fillWidth: true
                text: bar.screenState.referenceText
                elide: Text.ElideRight
                font.bold: true
                font.pixelSize: 15
                color: Theme.onSurface
            }

            ToolButton {
                icon.source: Theme.iconSource("close")
                icon.color: Theme.onSurface
                display: AbstractButton.IconOnly
                text: bar.screenState.closeSelectionLabel
                Accessible.name: text
                onClicked: bar.screenState.clearSelection()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            AlkitabActionButton {
                Layout.fillWidth: true
                iconName: "content_copy"
                label: bar.screenState.copyLabel
                onClicked: bar.screenState.copySelection()
            }

            AlkitabActionButton {
                Layout.fillWidth: true
                iconName: "share"
                label: bar.screenState.shareLabel
                onClicked: bar.screenState.shareSelection()
            }

            AlkitabActionButton {
                Layout.fillWidth: true
                iconName: "edit"
                label: bar.screenState.noteLabel
                onClicked: bar.screenState.openNote()
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            RoundButton {
                implicitWidth: 36
                implicitHeight: 36
                padding: 0
                icon.source: Theme.iconSource("close")
                icon.width: 18
                icon.height: 18
                display: AbstractButton.IconOnly
                text: bar.screenState.removeHighlightLabel
                Accessible.name: text
                onClicked: bar.screenState.removeHighlight()
            }

            ListView {
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: bar.screenState.palette
                boundsBehavior: Flickable.StopAtBounds

                delegate: AbstractButton {
                    id: swatch

                    required property color modelData
                    required property int index

                    width: 32
                    height: 32
                    y: 2
                    KeyActivation.group: "highlightColours"
                    Accessible.name: modelData.toString()
                    onClicked: bar.screenState.applyColor(index) // qmllint disable unqualified

                    background: Rectangle {
                        radius: width / 2
                        color: swatch.modelData
                        border.width: 1
                        border.color: Theme.outlineVariant
                    }
                }
            }
        }
    }
}
