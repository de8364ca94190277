import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// An account change confirmed by a one-time code: send it (step 0), type it
// (step 1), and for a password reset the new password (step 2).
Page {
    id: page

    required property VerificationOtpFlowScreenState screenState

    background: Rectangle { color: Theme.surface }

    header: AccountAppBar {
        title: page.screenState.pageTitle
        onBackRequested: page.screenState.goBack()
    }

    TabletPage {
        anchors.fill: parent
        pageWidth: LayoutRules.Form
        // Narrow windows: 24 above and below, 32 at the sides.
        padding: LayoutRules.isTablet(width) ? -1 : 24
        sidePadding: LayoutRules.isTablet(width) ? -1 : 32

        ColumnLayout {
            spacing: 0

            AccountHeading {
                Layout.fillWidth: true
                title: page.screenState.title
                line: page.screenState.line
            }

            Item { implicitHeight: 32 }

            BrandButton {
                objectName: "sendButton"
                Layout.fillWidth: true
                visible: page.screenState.step === 0
                text: page.screenState.sendLabel
                busy: page.screenState.isLoading
                onClicked: page.screenState.send()
            }

            Loader {
                Layout.fillWidth: true
                active: page.screenState.step === 1
                visible: active
                sourceComponent: OtpCodeSection {
                    code: page.screenState.code // qmllint disable unqualified
                    busy: page.screenState.isLoading // qmllint disable unqualified
                    helpText: page.screenState.codeHelp // qmllint disable unqualified
                    verifyLabel: page.screenState.verifyLabel // qmllint disable unqualified
                    resendText: page.screenState.resendText // qmllint disable unqualified
                    waiting: page.screenState.cooldownSeconds > 0 // qmllint disable unqualified
                    onCodeEdited: value => page.screenState.code = value // qmllint disable unqualified
                    onVerifyRequested: page.screenState.verify() // qmllint disable unqualified
                    onResendRequested: page.screenState.send() // qmllint disable unqualified
                }
            }

            Loader {
                Layout.fillWidth: true
                active: page.screenState.step === 2
                visible: active
                sourceComponent: ColumnLayout {
                    spacing: 20

                    AccountPasswordField {
                        id: newField

                        objectName: "newPasswordField"
                        Layout.fillWidth: true
                        iconName: "lock"
                        enabled: !page.screenState.isLoading // qmllint disable unqualified
                        label: page.screenState.newPasswordLabel // qmllint disable unqualified
                        text: page.screenState.newPassword // qmllint disable unqualified
                        obscured: page.screenState.obscureNew // qmllint disable unqualified
                        onEdited: value => page.screenState.newPassword = value // qmllint disable unqualified
                        onToggleRequested: page.screenState.toggleObscureNew() // qmllint disable unqualified
                        Component.onCompleted: field.forceActiveFocus()
                    }

                    AccountPasswordField {
                        objectName: "confirmField"
                        Layout.fillWidth: true
                        iconName: "lock_reset"
                        enabled: !page.screenState.isLoading // qmllint disable unqualified
                        label: page.screenState.confirmLabel // qmllint disable unqualified
                        text: page.screenState.confirmation // qmllint disable unqualified
                        obscured: page.screenState.obscureConfirm // qmllint disable unqualified
                        onEdited: value => page.screenState.confirmation = value // qmllint disable unqualified
                        onToggleRequested: page.screenState.toggleObscureConfirm() // qmllint disable unqualified
                    }

                    Item { implicitHeight: 12 }

                    BrandButton {
                        objectName: "saveButton"
                        Layout.fillWidth: true
                        text: page.screenState.saveLabel // qmllint disable unqualified
                        busy: page.screenState.isLoading // qmllint disable unqualified
                        onClicked: page.screenState.submit() // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
