import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The one-time code: "Kirim OTP" until a code was sent, then the code
// input, "Verifikasi" and the resend button with its countdown.
Page {
    id: page

    required property OtpScreenState screenState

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
                visible: !page.screenState.sent
                text: page.screenState.sendLabel
                busy: page.screenState.isLoading
                onClicked: page.screenState.send()
            }

            Loader {
                Layout.fillWidth: true
                active: page.screenState.sent
                visible: active
                sourceComponent: OtpCodeSection {
                    code: page.screenState.code // qmllint disable unqualified
                    busy: page.screenState.isLoading // qmllint disable unqualified
                    markFilled: true
                    helpText: page.screenState.codeHelp // qmllint disable unqualified
                    verifyLabel: page.screenState.verifyLabel // qmllint disable unqualified
                    resendText: page.screenState.resendText // qmllint disable unqualified
                    waiting: page.screenState.cooldownSeconds > 0 // qmllint disable unqualified
                    onCodeEdited: value => page.screenState.code = value // qmllint disable unqualified
                    onVerifyRequested: page.screenState.verify() // qmllint disable unqualified
                    onResendRequested: page.screenState.send() // qmllint disable unqualified
                }
            }
        }
    }
}
