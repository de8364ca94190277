import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The page's texts come as one constant map.
// qmllint disable

// "Ubah Menu Bacaan Harian": the day's icon, its menu text, the start and
// end selectors and the buttons "Buka Bacaan", "Simpan" and "Batalkan".
// While a selector change loads, a translucent layer covers the form.
// Escape or the back button closes the page without a result.
Page {
    id: page

    // "Buka Bacaan" and "Batalkan": full width, rounded like "Simpan" between
    // them, on the surface colour.
    component SurfaceButton: Button {
        id: surfaceButton

        font.capitalization: Font.MixedCase
        Material.background: Theme.surfaceContainerHigh
        Material.foreground: Theme.onSurface
        Accessible.name: text

        background: Rectangle {
            implicitHeight: 40
            radius: 12
            color: Theme.surfaceContainerHigh

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: Theme.onSurface
                opacity: surfaceButton.down ? 0.12 : (surfaceButton.hovered ? 0.06 : 0)
            }
        }
    }

    required property UbahMenuBacaanPageState screenState
    required property QtObject navigator

    background: Rectangle {
        color: Theme.surface
    }

    Component.onCompleted: menuTextField.forceActiveFocus()

    Shortcut {
        sequence: "Escape"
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

    BusyIndicator {
        anchors.centerIn: parent
        visible: page.screenState.showsSpinnerOnly && page.screenState.error === ""
        running: visible
        Material.accent: Theme.primary
    }

    Label {
        objectName: "editError"
        anchors.centerIn: parent
        width: Math.min(parent.width - 32, 600)
        visible: page.screenState.error !== ""
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.Wrap
        text: page.screenState.error
        color: Theme.error
    }

    ScrollView {
        id: scroller

        anchors.fill: parent
        contentWidth: availableWidth
        visible: page.screenState.error === "" && !page.screenState.showsSpinnerOnly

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
                            font.pixelSize: 26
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
                    label: page.screenState.texts.menuText

                    TextField {
                        id: menuTextField

                        objectName: "menuTextField"
                        width: parent.width
                        text: page.screenState.menuText
                        font.bold: true
                        background: null
                        leftPadding: 0
                        rightPadding: 0
                        Accessible.name: page.screenState.texts.menuText
                        onTextEdited: page.screenState.menuText = text
                    }
                }

                ScriptureSelectorRow {
                    objectName: "startSelectors"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    caption: page.screenState.texts.start
                    bookNames: page.screenState.bookNames
                    selection: page.screenState.start
                    bookHint: page.screenState.texts.book
                    chapterHint: page.screenState.texts.chapter
                    verseHint: page.screenState.texts.verse
                    onBookChosen: index => page.screenState.chooseBook(false, index)
                    onChapterChosen: index => page.screenState.chooseChapter(false, index)
                    onVerseChosen: index => page.screenState.chooseVerse(false, index)
                }

                ScriptureSelectorRow {
                    objectName: "endSelectors"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    caption: page.screenState.texts.end
                    bookNames: page.screenState.bookNames
                    selection: page.screenState.end
                    bookHint: page.screenState.texts.book
                    chapterHint: page.screenState.texts.chapter
                    verseHint: page.screenState.texts.verse
                    onBookChosen: index => page.screenState.chooseBook(true, index)
                    onChapterChosen: index => page.screenState.chooseChapter(true, index)
                    onVerseChosen: index => page.screenState.chooseVerse(true, index)
                }

                SurfaceButton {
                    objectName: "openReadingButton"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.preferredHeight: 52
                    text: page.screenState.texts.open
                    onClicked: page.screenState.openReading()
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

                SurfaceButton {
                    objectName: "cancelButton"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.preferredHeight: 52
                    text: page.screenState.texts.cancel
                    onClicked: page.screenState.cancel()
                }
            }
        }
    }

    // The translucent layer over the form while a selector change loads; it
    // takes the taps meant for the form.
    Rectangle {
        objectName: "loadingScrim"
        anchors.fill: parent
        visible: page.screenState.showsScrim && page.screenState.error === ""
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.1)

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

    IconPickerSheet {
        sheet: page.screenState.iconPicker
    }
}
