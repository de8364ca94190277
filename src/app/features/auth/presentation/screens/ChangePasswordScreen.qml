import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The password change in two steps: the current password first, then the
// new one twice. Only the buttons submit; the back arrow always works.
Page {
    id: page

    required property ChangePasswordScreenState screenState
    readonly property bool busy: screenState.loading

    background: Rectangle {
        color: Theme.surface
    }

    header: AuthAppBar {
        title: page.screenState.title
        onBackRequested: page.screenState.goBack()
    }

    component FieldLabel: Label {
        Layout.bottomMargin: -8
        font.pixelSize: 14
        font.weight: Font.Medium
        color: Theme.primary
    }

    component LockedField: PasswordField {
        id: lockedField

        property string iconName: "lock"

        Layout.fillWidth: true
        leftPadding: 44
        topPadding: 14
        bottomPadding: 14
        background: OutlinedFieldBackground { field: lockedField }

        IconImage {
            Accessible.ignored: true
            x: 12
            anchors.verticalCenter: parent.verticalCenter
            width: 20
            height: 20
            sourceSize.width: 20
            sourceSize.height: 20
            source: Theme.iconSource(lockedField.iconName)
            color: Theme.onSurfaceVariant
        }
    }

    TabletPage {
        anchors.fill: parent
        pageWidth: LayoutRules.Form

        ColumnLayout {
            spacing: 0

            // First step: the current password.
            ColumnLayout {
                objectName: "currentStep"
                Layout.fillWidth: true
                visible: !page.screenState.currentVerified
                spacing: 16

                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: page.screenState.currentTitle
                    wrapMode: Text.Wrap
                    font.family: Theme.displayFont
                    font.pixelSize: 24
                    font.bold: true
                    color: Theme.onSurface
                }

                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: page.screenState.currentText
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                }

                FieldLabel {
                    text: page.screenState.currentLabel
                }

                LockedField {
                    objectName: "currentField"
                    enabled: !page.busy
                    focus: true
                    obscured: page.screenState.obscureCurrent
                    text: page.screenState.currentPassword
                    onTextEdited: page.screenState.currentPassword = text
                    onToggleRequested: page.screenState.toggleObscureCurrent()
                    Accessible.name: page.screenState.currentLabel
                }

                Button {
                    Layout.alignment: Qt.AlignRight
                    Layout.topMargin: -12
                    flat: true
                    enabled: !page.busy
                    text: page.screenState.forgotLabel
                    font.bold: true
                    font.capitalization: Font.MixedCase
                    Material.foreground: Theme.primary
                    onClicked: page.screenState.forgotPassword()
                }

                BrandButton {
                    objectName: "verifyButton"
                    Layout.fillWidth: true
                    text: page.screenState.verifyLabel
                    busy: page.busy
                    onClicked: page.screenState.verify()
                }
            }

            // Second step: the new password twice.
            ColumnLayout {
                objectName: "newStep"
                Layout.fillWidth: true
                visible: page.screenState.currentVerified
                spacing: 16

                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: page.screenState.newTitle
                    wrapMode: Text.Wrap
                    font.family: Theme.displayFont
                    font.pixelSize: 24
                    font.bold: true
                    color: Theme.onSurface
                }

                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: page.screenState.newText
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                }

                FieldLabel {
                    text: page.screenState.newLabel
                }

                LockedField {
                    objectName: "newField"
                    enabled: !page.busy
                    obscured: page.screenState.obscureNew
                    text: page.screenState.newPassword
                    onTextEdited: page.screenState.newPassword = text
                    onToggleRequested: page.screenState.toggleObscureNew()
                    Accessible.name: page.screenState.newLabel
                }

                FieldLabel {
                    text: page.screenState.confirmLabel
                }

                LockedField {
                    objectName: "confirmField"
                    enabled: !page.busy
                    iconName: "lock_reset"
                    obscured: page.screenState.obscureConfirm
                    text: page.screenState.confirmation
                    onTextEdited: page.screenState.confirmation = text
                    onToggleRequested: page.screenState.toggleObscureConfirm()
                    Accessible.name: page.screenState.confirmLabel
                }

                BrandButton {
                    objectName: "saveButton"
                    Layout.fillWidth: true
                    text: page.screenState.saveLabel
                    busy: page.busy
                    onClicked: page.screenState.save()
                }
            }
        }
    }
}
