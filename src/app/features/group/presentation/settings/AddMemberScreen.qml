import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// Inviting somebody by WhatsApp number: the number and its check, then the
// result card with the invitation message and "Undang".
Page {
    id: page

    required property AddMemberScreenState screenState

    readonly property var texts: screenState.texts
    readonly property color cardColor: page.screenState.isRegistered ? Theme.success : Theme.warning

    background: Rectangle {
        color: Theme.surface

        // A tap outside the fields takes the keyboard focus away.
        MouseArea {
            objectName: "pointerOnlyEndEditing"
            anchors.fill: parent
            onClicked: page.forceActiveFocus()
        }
    }

    header: JoinPageBar {
        title: page.texts.title
        onBackRequested: page.screenState.close()
    }

    TabletPage {
        anchors.fill: parent
        pageWidth: LayoutRules.Content

        ColumnLayout {
            spacing: 16

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.texts.intro
                wrapMode: Text.Wrap
                color: Theme.onSurface
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 4

                    Label {
                        text: page.texts.phoneLabel
                        font.pixelSize: 12
                        color: Theme.onSurfaceVariant
                    }
                    TextField {
                        id: phoneField

                        objectName: "phoneField"
                        focus: true
                        Layout.fillWidth: true
                        placeholderText: page.texts.phoneHint
                        text: page.screenState.phone
                        inputMethodHints: Qt.ImhDialableCharactersOnly
                        leftPadding: 44
                        Accessible.name: page.texts.phoneLabel
                        onTextEdited: page.screenState.phone = text
                        Keys.onReturnPressed: page.screenState.checkPhoneNumber()
                        Keys.onEnterPressed: page.screenState.checkPhoneNumber()

                        IconImage {
                            Accessible.ignored: true
                            anchors.left: parent.left
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            source: Theme.iconSource("phone")
                            sourceSize.width: 20
                            sourceSize.height: 20
                            color: Theme.onSurfaceVariant
                        }
                    }
                }
                Item {
                    Layout.alignment: Qt.AlignBottom
                    implicitWidth: 56
                    implicitHeight: 56

                    RoundButton {
                        objectName: "checkButton"
                        anchors.fill: parent
                        visible: !page.screenState.isChecking
                        padding: 0
                        icon.source: Theme.iconSource("arrow_forward")
                        icon.color: Theme.onBrand
                        Material.background: Theme.brand
                        Accessible.name: page.texts.check
                        onClicked: page.screenState.checkPhoneNumber()
                    }
                    BusyIndicator {
                        anchors.fill: parent
                        visible: page.screenState.isChecking
                        running: visible
                    }
                }
            }

            Rectangle {
                objectName: "resultCard"
                Layout.fillWidth: true
                visible: page.screenState.hasResult
                implicitHeight: card.implicitHeight + 32
                radius: 16
                color: Qt.rgba(page.cardColor.r, page.cardColor.g, page.cardColor.b, 0.12)
                border.width: 1
                border.color: Qt.rgba(page.cardColor.r, page.cardColor.g, page.cardColor.b, 0.5)

                ColumnLayout {
                    id: card

                    anchors { left: parent.left; right: parent.right; top: parent.top; margins: 16 }
                    spacing: 10

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: 8

                        // At the top of the row: the row's height follows the
                        // text's wrapping, and the icon stays on its first line.
                        IconImage {
                            Accessible.ignored: true
                            objectName: "resultIcon"
                            Layout.preferredWidth: 22
                            Layout.preferredHeight: 22
                            Layout.alignment: Qt.AlignTop
                            source: Theme.iconSource(page.screenState.isRegistered ? "check_circle" : "info")
                            sourceSize.width: 22
                            sourceSize.height: 22
                            color: page.cardColor
                        }
                        Label {
                            objectName: "resultText"
                            Layout.fillWidth: true
                            text: page.screenState.resultText
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            font.bold: true
                            color: Theme.onSurface
                        }
                    }
                    Label {
                        text: page.texts.messageCaption
                        font.bold: true
                    }
                    TextArea {
                        id: messageField

                        objectName: "messageField"
                        leftPadding: 12
                        rightPadding: 12
                        Layout.fillWidth: true
                        Layout.maximumHeight: 4 * 22 + 24
                        text: page.screenState.message
                        wrapMode: TextEdit.Wrap
                        Accessible.name: page.texts.messageCaption
                        onTextChanged: if (activeFocus) page.screenState.message = text
                        onActiveFocusChanged: if (activeFocus) selectAll()
                        onReleased: selectAll()
                        background: Rectangle {
                            radius: 8
                            color: Theme.surface
                            border.color: messageField.activeFocus ? Theme.primary : Theme.outline
                        }
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        visible: page.screenState.showsLink
                        spacing: 6

                        Label {
                            Layout.fillWidth: true
                            text: page.texts.linkIntro
                            wrapMode: Text.Wrap
                        }
                        TextEdit {
                            objectName: "inviteLink"
                            Layout.fillWidth: true
                            readOnly: true
                            selectByMouse: true
                            text: page.screenState.inviteLink
                            textFormat: TextEdit.PlainText
                            wrapMode: TextEdit.WrapAnywhere
                            font.underline: true
                            color: Theme.primary
                        }
                        Label {
                            Layout.fillWidth: true
                            text: page.texts.cardWarning
                            wrapMode: Text.Wrap
                            font.bold: true
                        }
                    }
                    BrandButton {
                        objectName: "inviteButton"
                        Layout.fillWidth: true
                        text: page.texts.invite
                        onClicked: page.screenState.sendInvitation()
                    }
                }
            }
        }
    }
}
