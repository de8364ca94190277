import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavelin

// The page's texts come as one constant map.
// qmllint disable

// "Edit Informasi Pengguna": device activity, the reset button, name,
// number, the WhatsApp button (developers), role, block state and reason,
// and the save button. Escape or the back button closes the page.
Page {
    id: page

    required property AdminEditUserScreenState screenState
    required property QtObject navigator

    background: Rectangle {
        color: Theme.surface
    }

    Component.onCompleted: nameField.forceActiveFocus()

    Shortcut {
        sequence: "Escape"
        enabled: !passwordDialog.visible
        onActivated: page.screenState.back()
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
            onClicked: page.screenState.back()
        }
        Label {
            anchors.centerIn: parent
            text: page.screenState.title
            font.pixelSize: 18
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

                DeviceActivityCard {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    navigator: page.navigator
                    path: page.screenState.devicePath
                    title: page.screenState.deviceTitle
                }

                Button {
                    objectName: "resetPasswordButton"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    visible: page.screenState.canResetPassword
                    text: page.screenState.texts.resetPassword
                    icon.source: Theme.iconSource("lock_reset")
                    flat: true
                    font.capitalization: Font.MixedCase
                    Material.foreground: Theme.primary
                    Accessible.name: text
                    onClicked: page.screenState.startPasswordReset()
                    background: Rectangle {
                        radius: 12
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.primary
                    }
                }

                TextField {
                    id: nameField

                    objectName: "nameField"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    placeholderText: page.screenState.texts.name
                    text: page.screenState.name
                    leftPadding: 44
                    Accessible.name: page.screenState.texts.name
                    onTextEdited: page.screenState.name = text

                    IconImage {
                        Accessible.ignored: true
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 22
                        height: 22
                        sourceSize.width: 22; sourceSize.height: 22
                        source: Theme.iconSource("person")
                        color: Theme.onSurfaceVariant
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    spacing: 4

                    TextField {
                        objectName: "phoneField"
                        Layout.fillWidth: true
                        placeholderText: page.screenState.texts.phone
                        text: page.screenState.phone
                        inputMethodHints: Qt.ImhDialableCharactersOnly
                        leftPadding: 44
                        Accessible.name: page.screenState.texts.phone
                        onTextEdited: page.screenState.phone = text

                        IconImage {
                            Accessible.ignored: true
                            anchors.left: parent.left
                            anchors.leftMargin: 12
                            anchors.verticalCenter: parent.verticalCenter
                            width: 22
                            height: 22
                            sourceSize.width: 22; sourceSize.height: 22
                            source: Theme.iconSource("phone")
                            color: Theme.onSurfaceVariant
                        }
                    }
                    Label {
                        text: page.screenState.texts.phoneExample
                        font.pixelSize: 12
                        color: Theme.onSurfaceVariant
                    }
                }

                Button {
                    objectName: "whatsAppButton"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    visible: page.screenState.isCurrentUserDeveloper
                    text: page.screenState.texts.whatsApp
                    icon.source: Theme.iconSource("chat")
                    flat: true
                    font.bold: true
                    font.capitalization: Font.MixedCase
                    Material.foreground: Theme.success
                    Accessible.name: text
                    onClicked: page.screenState.openWhatsAppChat()
                    background: Rectangle {
                        radius: 12
                        color: "transparent"
                        border.width: 1.5
                        border.color: "#25D366"
                    }
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    spacing: 4

                    RowLayout {
                        spacing: 6

                        IconImage {
                            Accessible.ignored: true
                            Layout.preferredWidth: 18
                            Layout.preferredHeight: 18
                            sourceSize.width: 18; sourceSize.height: 18
                            source: Theme.iconSource("security")
                            color: Theme.onSurfaceVariant
                        }
                        Label {
                            text: page.screenState.texts.role
                            font.pixelSize: 12
                            color: Theme.onSurfaceVariant
                        }
                    }
                    ComboBox {
                        objectName: "roleBox"
                        Layout.fillWidth: true
                        model: page.screenState.roleChoices
                        textRole: "label"
                        valueRole: "value"
                        currentIndex: page.screenState.selectedRoleIndex
                        Accessible.name: page.screenState.texts.role
                        onActivated: index => page.screenState.selectedRole = valueAt(index)
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    implicitHeight: blockRow.implicitHeight + 24
                    radius: 12
                    color: page.screenState.isBlocked ? Theme.errorContainer : Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.12)
                    border.width: 1
                    border.color: page.screenState.isBlocked ? Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.3) : Qt.rgba(Theme.success.r, Theme.success.g, Theme.success.b, 0.3)

                    RowLayout {
                        id: blockRow

                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 8

                        IconImage {
                            Accessible.ignored: true
                            Layout.preferredWidth: 22
                            Layout.preferredHeight: 22
                            sourceSize.width: 22; sourceSize.height: 22
                            source: Theme.iconSource(page.screenState.isBlocked ? "block" : "check_circle")
                            color: page.screenState.isBlocked ? Theme.onErrorContainer : Theme.success
                        }
                        Label {
                            Layout.fillWidth: true
                            text: page.screenState.isBlocked ? page.screenState.texts.blocked : page.screenState.texts.active
                            font.bold: true
                            color: page.screenState.isBlocked ? Theme.onErrorContainer : Theme.success
                        }
                        Switch {
                            id: blockSwitch

                            objectName: "blockSwitch"
                            checked: page.screenState.isBlocked
                            enabled: !page.screenState.isEditingSelf
                            Material.accent: Theme.error
                            Accessible.name: page.screenState.texts.blocked
                            onToggled: page.screenState.isBlocked = checked

                            // An open account's thumb is in the success colour.
                            Binding {
                                target: blockSwitch.indicator.handle
                                property: "color"
                                value: Theme.success
                                when: blockSwitch.enabled && !blockSwitch.checked
                            }
                        }
                    }
                }

                Label {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    visible: page.screenState.isEditingSelf
                    text: page.screenState.texts.selfBlockHint
                    wrapMode: Text.Wrap
                    font.italic: true
                    font.pixelSize: 12
                    color: Theme.error
                }

                ScrollingTextArea {
                    objectName: "reasonField"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    visible: page.screenState.isBlocked
                    area.leftPadding: 44
                    placeholderText: page.screenState.texts.reason
                    text: page.screenState.reason
                    accessibleName: page.screenState.texts.reason
                    onTextChanged: page.screenState.reason = text

                    IconImage {
                        Accessible.ignored: true
                        x: 12
                        y: 14
                        width: 20
                        height: 20
                        sourceSize.width: 20
                        sourceSize.height: 20
                        source: Theme.iconSource("warning")
                        color: Theme.onSurfaceVariant
                    }
                }

                BrandButton {
                    objectName: "saveButton"
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    text: page.screenState.texts.save
                    busy: page.screenState.isSaving
                    enabled: !page.screenState.isSaving
                    onClicked: page.screenState.submit()
                }
            }
        }
    }

    ConfirmDialog {
        host: page.screenState.confirm
    }

    Dialog {
        id: passwordDialog

        font.family: Theme.bodyFont

        objectName: "passwordDialog"
        Material.theme: Theme.dark ? Material.Dark : Material.Light
        Material.background: Theme.surfaceContainerHigh
        Material.foreground: Theme.onSurface
        Material.accent: Theme.primary
        T.Overlay.modal: Rectangle {
            color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.4)
        }
        parent: T.Overlay.overlay
        anchors.centerIn: parent
        width: parent ? Math.min(parent.width - 48, Theme.dialogMaxWidth) : Theme.dialogMaxWidth
        modal: true
        visible: page.screenState.passwordShown
        closePolicy: Popup.CloseOnEscape
        onClosed: page.screenState.closePasswordDialog()

        contentItem: ColumnLayout {
            spacing: 16
            Accessible.role: Accessible.Dialog
            Accessible.name: page.screenState.texts.resultTitle

            Label {
                Layout.fillWidth: true
                text: page.screenState.texts.resultTitle
                font.pixelSize: 20
                font.bold: true
            }
            Label {
                Layout.fillWidth: true
                text: page.screenState.texts.resultText
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
            TextEdit {
                objectName: "temporaryPassword"
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                readOnly: true
                selectByMouse: true
                text: page.screenState.temporaryPassword
                font.family: "monospace"
                font.bold: true
                font.pixelSize: 26
                font.letterSpacing: 2
                color: Theme.onSurface
            }
        }

        footer: DialogButtonBox {
            Button {
                objectName: "copyButton"
                text: page.screenState.texts.copy
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: page.screenState.copyPassword()
            }
            Button {
                objectName: "sendButton"
                visible: page.screenState.canSendPassword
                text: page.screenState.texts.send
                flat: true
                font.capitalization: Font.MixedCase
                onClicked: page.screenState.sendPasswordViaWhatsApp()
            }
            Button {
                objectName: "doneButton"
                text: page.screenState.texts.done
                font.capitalization: Font.MixedCase
                Material.background: Theme.primary
                Material.foreground: Theme.onPrimary
                onClicked: page.screenState.closePasswordDialog()
            }
        }
    }
}
