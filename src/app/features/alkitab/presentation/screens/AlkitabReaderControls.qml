import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The tabletop posture's lower half: chapter moves, the archive, the menu
// and the font size.
Rectangle {
    id: controls

    required property AlkitabScreenState screenState

    objectName: "alkitabReaderControls"
    color: Theme.surfaceContainer

    Flickable {
        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 24

        ColumnLayout {
            id: column

            x: 16
            y: 12
            width: parent.width - 32
            spacing: 8

            RowLayout {
                Layout.fillWidth: true

                RoundButton {
                    objectName: "tabletopPrevious"
                    enabled: controls.screenState.hasPrevious
                    icon.source: Theme.iconSource("chevron_left")
                    Material.background: Theme.secondaryContainer
                    Accessible.name: controls.screenState.previousChapterLabel
                    ToolTip.visible: hovered
                    ToolTip.text: controls.screenState.previousChapterLabel
                    onClicked: controls.screenState.previousChapter()
                }

                Item { Layout.fillWidth: true }

                ToolButton {
                    objectName: "tabletopArchive"
                    icon.source: Theme.iconSource("edit")
                    icon.color: Theme.primary
                    Accessible.name: controls.screenState.notesTooltip
                    ToolTip.visible: hovered
                    ToolTip.text: controls.screenState.notesTooltip
                    onClicked: controls.screenState.openArchive()
                }

                AlkitabMenuButton {
                    screenState: controls.screenState
                    icon.color: Theme.primary
                }

                Item { Layout.fillWidth: true }

                RoundButton {
                    objectName: "tabletopNext"
                    enabled: controls.screenState.hasNext
                    icon.source: Theme.iconSource("chevron_right")
                    Material.background: Theme.secondaryContainer
                    Accessible.name: controls.screenState.nextChapterLabel
                    ToolTip.visible: hovered
                    ToolTip.text: controls.screenState.nextChapterLabel
                    onClicked: controls.screenState.nextChapter()
                }
            }

            RowLayout {
                Layout.fillWidth: true

                Label {
                    text: controls.screenState.fontGlyph
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 13
                }

                Slider {
                    id: slider

                    objectName: "tabletopFontSlider"
                    Layout.fillWidth: true
                    from: controls.screenState.sliderMin
                    to: controls.screenState.sliderMax
                    stepSize: 1
                    snapMode: Slider.SnapAlways
                    value: controls.screenState.sliderValue
                    Accessible.name: controls.screenState.fontSizeLabel
                    onMoved: controls.screenState.setFontSizeFromSlider(value)
                }

                Label {
                    objectName: "tabletopFontLabel"
                    text: controls.screenState.sliderLabel
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 13
                }

                Label {
                    text: controls.screenState.fontGlyph
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 20
                }
            }
        }
    }
}
