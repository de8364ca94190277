import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavelin

// "Pengaturan Membaca": layout, font size, font family and text colour of
// the scripture text, edited on `dialog`'s copy and saved on "Simpan". A tap
// outside, Escape, the close button and "Batal" save nothing.
Dialog {
    id: root

    required property ReaderSettingsDialogState dialog

    font.family: Theme.bodyFont

    objectName: "readerSettingsDialog"
    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.foreground: Theme.onSurface
    Material.background: Theme.surfaceContainerHigh
    T.Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.4)
    }

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 48, 440) : 440
    height: parent ? Math.min(implicitHeight, parent.height - 48) : implicitHeight
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    Connections {
        target: root.dialog
        function onOpenChanged() { if (root.dialog.open) root.open(); else root.close() }
    }
    Component.onCompleted: if (dialog.open) open()
    onOpened: saveButton.forceActiveFocus(Qt.PopupFocusReason)
    onClosed: root.dialog.cancel()

    contentItem: ColumnLayout {
        spacing: 0
        Accessible.role: Accessible.Dialog
        Accessible.name: root.dialog.title

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 8
            Layout.topMargin: 12

            Label {
                Layout.fillWidth: true
                text: root.dialog.title
                font.pixelSize: 20
                font.bold: true
                color: Theme.onSurface
            }

            ToolButton {
                objectName: "readerSettingsClose"
                icon.source: Theme.iconSource("close")
                icon.color: Theme.onSurfaceVariant
                Accessible.name: root.dialog.closeTooltip
                ToolTip.visible: hovered
                ToolTip.text: root.dialog.closeTooltip
                onClicked: root.dialog.cancel()
            }
        }

        Flickable {
            id: flick

            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: body.implicitHeight
            contentHeight: body.implicitHeight
            clip: true
            boundsBehavior: Flickable.StopAtBounds
            ScrollBar.vertical: ScrollBar {}

            ColumnLayout {
                id: body

                width: flick.width
                spacing: 8

                Label {
                    Layout.leftMargin: 24
                    Layout.topMargin: 8
                    text: root.dialog.modeLabel
                    font.bold: true
                }

                SegmentedButton {
                    objectName: "readerModeSegments"
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.fillWidth: true
                    segments: root.dialog.segments
                    selectedValue: root.dialog.readingMode
                    onChosen: value => root.dialog.chooseMode(value)
                }

                RowLayout {
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.topMargin: 12

                    Label {
                        Layout.fillWidth: true
                        text: root.dialog.fontSizeLabel
                        font.bold: true
                    }

                    Label {
                        objectName: "readerSizeText"
                        text: root.dialog.sizeText
                        color: Theme.primary
                        font.bold: true
                    }
                }

                Slider {
                    objectName: "readerSizeSlider"
                    Layout.leftMargin: 12
                    Layout.rightMargin: 12
                    Layout.fillWidth: true
                    from: root.dialog.sliderMin
                    to: root.dialog.sliderMax
                    stepSize: root.dialog.sliderStep
                    snapMode: Slider.SnapAlways
                    value: root.dialog.sliderValue
                    Accessible.name: root.dialog.fontSizeLabel
                    onMoved: root.dialog.setFontSize(value)
                }

                Label {
                    Layout.leftMargin: 24
                    text: root.dialog.fontFamilyLabel
                    font.bold: true
                }

                ComboBox {
                    id: familyBox

                    objectName: "readerFamilyBox"
                    Layout.leftMargin: 24
                    Layout.rightMargin: 24
                    Layout.fillWidth: true
                    model: root.dialog.families
                    currentIndex: root.dialog.familyIndex
                    displayText: root.dialog.fontFamily
                    font.family: root.dialog.fontFamily
                    font.pixelSize: 15
                    // The style's list font is medium weight, which faces
                    // with a medium cut (Open Sans, Roboto) draw nearly bold:
                    // each face shows in its regular cut.
                    font.weight: Font.Normal
                    Accessible.name: root.dialog.fontFamilyLabel
                    onActivated: index => root.dialog.chooseFamily(textAt(index))

                    delegate: ItemDelegate {
                        required property string modelData
                        required property int index

                        width: ListView.view.width
                        text: modelData
                        font.family: modelData
                        font.pixelSize: 15
                        font.weight: Font.Normal
                        highlighted: familyBox.highlightedIndex === index // qmllint disable unqualified
                    }
                }

                Label {
                    Layout.leftMargin: 24
                    Layout.topMargin: 12
                    text: root.dialog.fontColorLabel
                    font.bold: true
                }

                Row {
                    Layout.leftMargin: 24
                    Layout.bottomMargin: 8
                    spacing: 14

                    Repeater {
                        model: root.dialog.swatches

                        delegate: AbstractButton {
                            id: swatch

                            required property var modelData
                            required property int index

                            // The focus ring's corners.
                            readonly property real radius: width / 2

                            objectName: "readerSwatch" + index
                            width: 40
                            height: 40
                            checkable: false
                            checked: modelData.marked
                            Accessible.role: Accessible.RadioButton
                            Accessible.name: root.dialog.fontColorLabel + " " + (index + 1) // qmllint disable unqualified
                            Accessible.checkable: true
                            Accessible.checked: modelData.marked
                            KeyActivation.group: "readerSwatches"
                            onClicked: root.dialog.chooseColor(index) // qmllint disable unqualified

                            background: Item {
                                Rectangle {
                                    anchors.centerIn: parent
                                    width: parent.width + 8
                                    height: width
                                    radius: width / 2
                                    visible: swatch.modelData.marked
                                    color: Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.25)
                                }

                                Rectangle {
                                    anchors.fill: parent
                                    radius: width / 2
                                    color: swatch.modelData.color
                                    border.width: swatch.modelData.marked ? 3 : 1
                                    border.color: swatch.modelData.marked ? Theme.primary : Theme.outlineVariant
                                }
                            }

                            contentItem: Item {
                                Text {
                                    anchors.centerIn: parent
                                    visible: swatch.modelData.marked
                                    text: "\u2713"
                                    font.pixelSize: 20
                                    font.bold: true
                                    color: swatch.modelData.checkColor
                                }
                            }

                            focusPolicy: Qt.StrongFocus
                            Keys.onSpacePressed: clicked()
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 12
            Layout.rightMargin: 12
            Layout.bottomMargin: 8
            Layout.topMargin: 4

            Button {
                objectName: "readerSettingsReset"
                flat: true
                text: root.dialog.resetLabel
                font.capitalization: Font.MixedCase
                Material.foreground: Theme.error
                onClicked: root.dialog.reset()
            }

            Item { Layout.fillWidth: true }

            Button {
                objectName: "readerSettingsCancel"
                flat: true
                text: root.dialog.cancelLabel
                font.capitalization: Font.MixedCase
                onClicked: root.dialog.cancel()
            }

            Button {
                id: saveButton

                objectName: "readerSettingsSave"
                flat: true
                text: root.dialog.saveLabel
                font.capitalization: Font.MixedCase
                Material.foreground: Theme.primary
                Keys.onReturnPressed: clicked()
                Keys.onEnterPressed: clicked()
                onClicked: root.dialog.save()
            }
        }
    }
}
