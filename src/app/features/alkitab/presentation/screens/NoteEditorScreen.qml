import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// A note on verses of one chapter: its title, the quoted verses with their
// reference, the note itself and the actions. A spinner stands in for the
// form while the archive works.
Page {
    id: page

    required property NoteEditorScreenState screenState

    background: Rectangle {
        color: Theme.surface
    }

    Shortcut {
        sequence: "Escape"
        enabled: page.visible && !page.screenState.embedded
        onActivated: page.screenState.cancel()
    }

    header: Rectangle {
        implicitHeight: 56
        color: Theme.surface

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: page.screenState.embedded ? 16 : 4
            anchors.rightMargin: 16
            spacing: 4

            ToolButton {
                visible: !page.screenState.embedded
                icon.source: Theme.iconSource("arrow_back")
                icon.color: Theme.primary
                Accessible.name: page.screenState.backLabel
                onClicked: page.screenState.cancel()
            }

            Label {
                objectName: "noteEditorTitle"
                Layout.fillWidth: true
                text: page.screenState.pageTitle
                elide: Text.ElideRight
                color: Theme.primary
                font.family: Theme.displayFont
                font.pixelSize: 20
                font.bold: true
            }
        }

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.outlineVariant
        }
    }

    BusyIndicator {
        objectName: "noteEditorBusy"
        anchors.centerIn: parent
        visible: page.screenState.isBusy
        running: visible
    }

    Flickable {
        id: flick

        objectName: "noteEditorForm"
        anchors.fill: parent
        visible: !page.screenState.isBusy
        clip: true
        contentWidth: width
        contentHeight: form.implicitHeight + 40

        ConstrainedContent {
            width: flick.width
            maxWidth: 760

            ColumnLayout {
                id: form

                spacing: 0

                Label {
                    Layout.topMargin: 20
                    Layout.leftMargin: 20
                    text: page.screenState.titleHeading
                    color: Theme.onSurface
                    font.pixelSize: 16
                    font.bold: true
                }

                TextField {
                    id: titleField

                    objectName: "noteTitleField"
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    placeholderText: page.screenState.titleHint
                    text: page.screenState.titleText
                    leftPadding: 14
                    rightPadding: 14
                    Accessible.name: page.screenState.titleHeading
                    KeyNavigation.tab: noteField
                    onTextEdited: page.screenState.titleText = text
                    onAccepted: page.screenState.save()
                    background: OutlinedFieldBackground { field: titleField; radius: 10 }
                    Component.onCompleted: { titleField.selectAll(); titleField.forceActiveFocus() }
                }

                Label {
                    Layout.topMargin: 20
                    Layout.leftMargin: 20
                    visible: page.screenState.showsQuote
                    text: page.screenState.quoteHeading
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 14
                    font.bold: true
                }

                Rectangle {
                    objectName: "noteQuoteBox"
                    Layout.fillWidth: true
                    Layout.topMargin: 6
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.preferredHeight: quoteColumn.implicitHeight + 32
                    visible: page.screenState.showsQuote
                    color: Theme.surfaceContainerHighest
                    border.color: Theme.outlineVariant
                    radius: 10

                    ColumnLayout {
                        id: quoteColumn

                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 10

                        Label {
                            Layout.fillWidth: true
                            text: page.screenState.quoteText
                            wrapMode: Text.Wrap
                            color: Theme.onSurface
                            font.italic: true
                            font.pixelSize: 14
                            lineHeight: 1.4
                        }

                        Label {
                            Layout.alignment: Qt.AlignRight
                            text: page.screenState.referenceLine
                            color: Theme.onSurfaceVariant
                            font.pixelSize: 12
                            font.bold: true
                        }
                    }
                }

                BusyIndicator {
                    objectName: "noteQuoteBusy"
                    Layout.topMargin: 20
                    Layout.alignment: Qt.AlignHCenter
                    visible: !page.screenState.showsQuote && page.screenState.loadingQuote
                    running: visible
                }

                Label {
                    Layout.topMargin: 20
                    Layout.leftMargin: 20
                    text: page.screenState.noteHeading
                    color: Theme.onSurface
                    font.pixelSize: 16
                    font.bold: true
                }

                ScrollView {
                    Layout.fillWidth: true
                    Layout.topMargin: 8
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    Layout.preferredHeight: Math.min(Math.max(noteField.implicitHeight, 3 * noteField.font.pixelSize * 1.4 + 28),
                                                     8 * noteField.font.pixelSize * 1.4 + 28)

                    TextArea {
                        id: noteField

                        objectName: "noteContentField"
                        placeholderText: page.screenState.noteHint
                        text: page.screenState.contentText
                        wrapMode: TextArea.Wrap
                        padding: 14
                        Accessible.name: page.screenState.noteHeading
                        KeyNavigation.priority: KeyNavigation.BeforeItem
                        KeyNavigation.tab: saveButton
                        onTextChanged: page.screenState.contentText = text
                        background: OutlinedFieldBackground { field: noteField; radius: 10 }
                    }
                }

                BrandButton {
                    id: saveButton

                    objectName: "noteSaveButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 30
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    radius: 10
                    labelPixelSize: 16
                    text: page.screenState.saveLabel
                    onClicked: page.screenState.save()
                }

                NoteEditorButton {
                    objectName: "noteOpenButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    visible: !page.screenState.isNew
                    text: page.screenState.openLabel
                    fill: Theme.success
                    textColor: page.screenState.textOn(Theme.success)
                    onClicked: page.screenState.openScripture()
                }

                NoteEditorButton {
                    objectName: "noteCancelButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    visible: !page.screenState.embedded
                    outlined: true
                    text: page.screenState.cancelLabel
                    onClicked: page.screenState.cancel()
                }

                NoteEditorButton {
                    objectName: "noteDeleteButton"
                    Layout.fillWidth: true
                    Layout.topMargin: 12
                    Layout.leftMargin: 20
                    Layout.rightMargin: 20
                    visible: !page.screenState.isNew
                    text: page.screenState.deleteLabel
                    fill: Theme.error
                    textColor: Theme.onError
                    onClicked: page.screenState.remove()
                }
            }
        }
    }

    ConfirmDialog {
        host: page.screenState.confirm
    }
}
