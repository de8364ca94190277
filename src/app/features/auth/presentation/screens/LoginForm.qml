import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The sign-in form: logo, greeting, the two fields, "Lupa Password?", the
// sign-in button and the way to the registration.
ColumnLayout {
    id: form

    required property LoginScreenState screenState
    readonly property bool busy: screenState.isLoading

    spacing: 0

    AppLogo {
        Layout.alignment: Qt.AlignHCenter
        size: 120
    }

    Item { implicitHeight: 24 }

    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: form.screenState.welcomeTitle
        wrapMode: Text.Wrap
        font.family: Theme.displayFont
        font.pixelSize: 32
        font.bold: true
        color: Theme.primary
    }

    Item { implicitHeight: 8 }

    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: form.screenState.welcomeSubtitle
        wrapMode: Text.Wrap
        font.pixelSize: 18
        color: Theme.onSurface
    }

    Item { implicitHeight: 32 }

    Label {
        text: form.screenState.phoneLabel
        font.pixelSize: 16
        font.weight: Font.Medium
        color: Theme.primary
    }

    Item { implicitHeight: 8 }

    TextField {
        id: phoneField

        objectName: "phoneField"
        Layout.fillWidth: true
        enabled: !form.busy
        placeholderText: form.screenState.phoneHint
        inputMethodHints: Qt.ImhDialableCharactersOnly
        selectByMouse: true
        text: form.screenState.phone
        onTextEdited: form.screenState.phone = text
        onAccepted: form.screenState.submit()
        // The page opens with the keyboard in the first field.
        Component.onCompleted: phoneField.forceActiveFocus()
        Accessible.name: form.screenState.phoneLabel
        leftPadding: 16
        topPadding: 14
        bottomPadding: 14
        background: OutlinedFieldBackground { field: phoneField }
    }

    Item { implicitHeight: 20 }

    Label {
        text: form.screenState.passwordLabel
        font.pixelSize: 16
        font.weight: Font.Medium
        color: Theme.primary
    }

    Item { implicitHeight: 8 }

    PasswordField {
        id: passwordField

        objectName: "passwordField"
        Layout.fillWidth: true
        enabled: !form.busy
        placeholderText: form.screenState.passwordHint
        obscured: form.screenState.obscurePassword
        text: form.screenState.password
        onTextEdited: form.screenState.password = text
        onToggleRequested: form.screenState.toggleObscurePassword()
        onAccepted: form.screenState.submit()
        Accessible.name: form.screenState.passwordLabel
        leftPadding: 16
        topPadding: 14
        bottomPadding: 14
        background: OutlinedFieldBackground { field: passwordField }
    }

    Button {
        Layout.alignment: Qt.AlignRight
        flat: true
        text: form.screenState.forgotPasswordLabel
        font.bold: true
        font.capitalization: Font.MixedCase
        Material.foreground: Theme.primary
        onClicked: form.screenState.openForgotPassword()
    }

    Item { implicitHeight: 8 }

    BrandButton {
        objectName: "loginButton"
        Layout.fillWidth: true
        text: form.screenState.loginLabel
        busy: form.busy
        onClicked: form.screenState.submit()
    }

    Item { implicitHeight: 16 }

    RowLayout {
        Layout.alignment: Qt.AlignHCenter
        spacing: 0

        Label {
            text: form.screenState.noAccountText
            color: Theme.onSurface
        }

        Button {
            flat: true
            text: form.screenState.registerLabel
            font.bold: true
            font.capitalization: Font.MixedCase
            Material.foreground: Theme.primary
            onClicked: form.screenState.openRegister()
        }
    }
}
