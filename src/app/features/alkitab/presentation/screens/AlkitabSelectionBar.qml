import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The floating bar over a verse selection: its reference, copy, share, a
// note on it, and the highlight palette with the remove-highlight button.
Pane {
    id: bar

    required property AlkitabScreenState screenState

    objectName: "alkitabSelection"
    leftPadding: 16
    rightPadding: 16
    topPadding: 12
    bottomPadding: 12
    Material.elevation: 8

    background: Rectangle {
        radius: 16
        color: Theme.surfaceContainerLow
        border.color: Theme.outlineVariant
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 4

        RowLayout {
            Layout.fillWidth: true

            Label {
                objectName: "selectionReference"
                Layout.fillWidth: true
                text: bar.screenState.selectedReference
                color: Theme.primary
                font.pixelSize: 15
                font.bold: true
                elide: Text.ElideRight
            }

            ToolButton {
                objectName: "selectionClose"
                icon.source: Theme.iconSource("close")
                icon.width: 20
                icon.height: 20
                icon.color: Theme.onSurfaceVariant
                Accessible.name: bar.screenState.closeLabel
                onClicked: bar.screenState.clearSelection()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.outlineVariant
        }

        RowLayout {
            Layout.fillWidth: true

            AlkitabActionButton {
                objectName: "copyAction"
                Layout.fillWidth: true
                iconName: "content_copy"
                label: bar.screenState.copyLabel
                onClicked: bar.screenState.copySelection()
            }

            AlkitabActionButton {
                objectName: "shareAction"
                Layout.fillWidth: true
                iconName: "share"
                label: bar.screenState.shareLabel
                onClicked: bar.screenState.shareSelection()
            }

            AlkitabActionButton {
                objectName: "noteAction"
                Layout.fillWidth: true
                iconName: "edit"
                label: bar.screenState.noteLabel
                onClicked: bar.screenState.writeNote()
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.preferredHeight: 1
            color: Theme.outlineVariant
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            AbstractButton {
                objectName: "removeHighlight"
                implicitWidth: 28
                implicitHeight: 28
                focusPolicy: Qt.StrongFocus
                Accessible.name: bar.screenState.removeHighlightLabel
                onClicked: bar.screenState.removeHighlight()
                Keys.onReturnPressed: clicked()

                background: Rectangle {
                    radius: 14
                    color: Theme.surface
                    border.width: 1.5
                    border.color: Theme.onSurface
                }

                contentItem: IconLabel {
                    icon.source: Theme.iconSource("close")
                    icon.width: 16
                    icon.height: 16
                    icon.color: Theme.onSurface
                }
            }

            ListView {
                objectName: "highlightStrip"
                Layout.fillWidth: true
                Layout.preferredHeight: 36
                orientation: ListView.Horizontal
                spacing: 8
                clip: true
                model: bar.screenState.highlightColors

                delegate: AbstractButton {
                    id: swatch

                    required property color modelData
                    required property int index

                    y: 4
                    width: 28
                    height: 28
                    focusPolicy: Qt.StrongFocus
                    Accessible.name: bar.screenState.highlightLabel + " " + (swatch.index + 1) // qmllint disable unqualified
                    onClicked: bar.screenState.highlightSelection(swatch.index) // qmllint disable unqualified
                    Keys.onReturnPressed: clicked()
                    KeyActivation.group: "highlightColors"

                    background: Rectangle {
                        radius: 14
                        color: swatch.modelData
                        border.width: 1
                        border.color: Theme.outline
                    }
                }
            }
        }
    }
}
