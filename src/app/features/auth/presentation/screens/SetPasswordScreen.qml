import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The new password and its confirmation. After a temporary password the
// page has no way back.
Page {
    id: page

    required property SetPasswordScreenState screenState

    background: Rectangle { color: Theme.surface }

    header: AccountAppBar {
        title: page.screenState.pageTitle
        canGoBack: page.screenState.canGoBack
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
                title: page.screenState.heading
                line: page.screenState.line
            }

            Item { implicitHeight: 32 }

            AccountPasswordField {
                id: passwordField

                objectName: "passwordField"
                Layout.fillWidth: true
                enabled: !page.screenState.isLoading
                label: page.screenState.passwordLabel
                hint: page.screenState.passwordHint
                text: page.screenState.password
                obscured: page.screenState.obscurePassword
                onEdited: value => page.screenState.password = value
                onToggleRequested: page.screenState.toggleObscurePassword()
                onAccepted: confirmField.field.forceActiveFocus()
                Component.onCompleted: field.forceActiveFocus()
            }

            Item { implicitHeight: 20 }

            AccountPasswordField {
                id: confirmField

                objectName: "confirmField"
                Layout.fillWidth: true
                enabled: !page.screenState.isLoading
                label: page.screenState.confirmLabel
                hint: page.screenState.confirmHint
                text: page.screenState.confirmation
                obscured: page.screenState.obscureConfirmation
                onEdited: value => page.screenState.confirmation = value
                onToggleRequested: page.screenState.toggleObscureConfirmation()
                onAccepted: page.screenState.submit()
            }

            Item { implicitHeight: 32 }

            BrandButton {
                objectName: "saveButton"
                Layout.fillWidth: true
                text: page.screenState.saveLabel
                busy: page.screenState.isLoading
                onClicked: page.screenState.submit()
            }
        }
    }
}
