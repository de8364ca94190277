import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The page's texts come as one constant map.
// qmllint disable

// The introduction form: icon, title (150 characters), days before the
// start (empty or 1 to 30), the formatter toolbar and the rich content field,
// then "Simpan" / "Simpan Perubahan", "Hapus" (editing only) and
// "Batalkan". Escape or the back button closes it without a result.
Page {
    id: page

    required property TambahKataPengantarPageState screenState
    required property QtObject navigator

    background: Rectangle {
        color: Theme.surface
    }

    Component.onCompleted: titleField.forceActiveFocus()

    Shortcut {
        sequence: "Escape"
        enabled: !page.screenState.colorPicker.open && !page.screenState.confirm.open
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
                    objectName: "iconBox"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    label: page.screenState.texts.iconBox
                    clickable: true
                    onActivated: page.screenState.changeIcon()
                    KeyActivation.onActivated: page.screenState.changeIcon()

                    RowLayout {
                        width: parent.width
                        spacing: 12

                        Text {
                            text: page.screenState.shownIcon
                            font.family: page.screenState.iconPicker.emojiFont
                            font.pixelSize: 32
                        }
                        Label {
                            Layout.fillWidth: true
                            text: page.screenState.texts.iconHint
                            color: Theme.onSurfaceVariant
                        }
                    }
                }

                LabeledBox {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    label: page.screenState.texts.titleBox

                    TextField {
                        id: titleField

                        objectName: "titleField"
                        width: parent.width
                        text: page.screenState.title
                        placeholderText: page.screenState.texts.titleHint
                        maximumLength: page.screenState.titleMaxLength
                        inputMethodHints: Qt.ImhNoPredictiveText
                        background: null
                        leftPadding: 0
                        rightPadding: 0
                        Accessible.name: page.screenState.texts.titleBox
                        onTextEdited: page.screenState.title = text
                    }
                }

                LabeledBox {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    label: page.screenState.texts.daysBox

                    TextField {
                        objectName: "daysField"
                        width: parent.width
                        text: page.screenState.daysBefore
                        placeholderText: page.screenState.texts.daysHint
                        inputMethodHints: Qt.ImhDigitsOnly
                        background: null
                        leftPadding: 0
                        rightPadding: 0
                        Accessible.name: page.screenState.texts.daysBox
                        onTextEdited: page.screenState.daysBefore = text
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
                    objectName: "contentField"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    label: page.screenState.texts.contentBox
                    placeholder: page.screenState.texts.contentHint
                    controller: page.screenState.controller
                }

                BrandButton {
                    objectName: "saveButton"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    text: page.screenState.texts.save
                    busy: page.screenState.isSaving
                    onClicked: page.screenState.save()
                }

                Button {
                    objectName: "deleteButton"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.preferredHeight: 52
                    visible: page.screenState.isEditMode
                    text: page.screenState.texts.delete
                    font.capitalization: Font.MixedCase
                    Material.background: Theme.error
                    Material.foreground: Theme.onError
                    Accessible.name: text
                    onClicked: page.screenState.remove()
                }

                Button {
                    objectName: "cancelButton"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.preferredHeight: 52
                    text: page.screenState.texts.cancel
                    font.capitalization: Font.MixedCase
                    Material.background: Theme.surfaceContainerHigh
                    Material.foreground: Theme.onSurface
                    Accessible.name: text
                    onClicked: page.screenState.cancel()
                }
            }
        }
    }

    IconPickerSheet {
        sheet: page.screenState.iconPicker
    }

    ConfirmDialog {
        host: page.screenState.confirm
    }

    TextColorPickerDialog {
        host: page.screenState.colorPicker
    }
}
