import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The page's texts come as one constant map.
// qmllint disable

// "Prolog Bacaan": the day's menu text, the formatter toolbar, the rich
// prologue field and "Simpan" / "Batalkan". While a save runs a dimmed layer
// with a spinner covers the whole page, title bar included, and takes its
// input. Escape or the back button closes the page without a result (during
// a save, once the save has its answer).
Page {
    id: page

    required property PrologBacaanPageState screenState
    required property QtObject navigator
    readonly property bool saving: screenState.isSaving

    // The keys go to the layer while it stands, and back to "Simpan" after.
    onSavingChanged: saving ? savingScrim.forceActiveFocus() : saveButton.forceActiveFocus()

    background: Rectangle {
        color: Theme.surface
    }

    Component.onCompleted: prologueField.textArea.forceActiveFocus()

    Shortcut {
        sequence: "Escape"
        enabled: !page.screenState.colorPicker.open
        onActivated: page.screenState.cancel()
    }

    header: ToolBar {
        Material.background: Theme.surface
        Material.foreground: Theme.onSurface

        ToolButton {
            objectName: "backButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            icon.source: Theme.iconSource("arrow_back")
            icon.color: Theme.onSurface
            Accessible.name: page.screenState.texts.back
            onClicked: page.screenState.cancel()
        }
        Label {
            anchors.centerIn: parent
            text: page.screenState.texts.title
            font.family: Theme.displayFont
            font.pixelSize: 20
            font.bold: true
            color: Theme.primary
        }
    }

    ScrollView {
        id: scroller

        anchors.fill: parent
        contentWidth: availableWidth

        ConstrainedContent {
            width: scroller.availableWidth
            implicitHeight: form.implicitHeight + 48
            maxWidth: 760

            ColumnLayout {
                id: form

                spacing: 16

                Item {
                    Layout.preferredHeight: 8
                }

                LabeledBox {
                    objectName: "menuTextBox"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    label: page.screenState.texts.box

                    Label {
                        width: parent.width
                        text: page.screenState.menuText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font.bold: true
                        color: Theme.onSurface
                    }
                }

                HtmlFormatterToolbar {
                    objectName: "formatterToolbar"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    controller: page.screenState.controller
                    onColorRequested: page.screenState.showColorPicker()
                }

                RichTextField {
                    id: prologueField

                    objectName: "prologueField"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    label: page.screenState.texts.box
                    placeholder: page.screenState.texts.hint
                    controller: page.screenState.controller
                }

                BrandButton {
                    id: saveButton

                    objectName: "saveButton"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    text: page.screenState.texts.save
                    onClicked: page.screenState.save()
                }

                Button {
                    objectName: "cancelButton"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.preferredHeight: 52
                    text: page.screenState.texts.cancel
                    font.capitalization: Font.MixedCase
                    Material.background: Theme.surface
                    Material.foreground: Theme.onSurface
                    Accessible.name: text
                    onClicked: page.screenState.cancel()
                }
            }
        }
    }

    // The dimmed layer while a save runs; over the title bar too, it takes
    // the page's input.
    Rectangle {
        id: savingScrim

        objectName: "savingScrim"
        parent: page
        z: 100
        anchors.fill: parent
        visible: page.screenState.isSaving
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.1)
        Keys.onPressed: event => event.accepted = true

        MouseArea {
            anchors.fill: parent
            acceptedButtons: Qt.AllButtons
            hoverEnabled: true
            onWheel: wheel => wheel.accepted = true
        }
        BusyIndicator {
            anchors.centerIn: parent
            running: parent.visible
            Material.accent: Theme.primary
        }
    }

    TextColorPickerDialog {
        host: page.screenState.colorPicker
    }
}
