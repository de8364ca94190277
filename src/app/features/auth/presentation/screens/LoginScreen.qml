import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The sign-in page: on a compact window a scrolling column, on a wider one
// the form-width card of TabletPage.
Page {
    id: page

    required property LoginScreenState screenState
    readonly property bool busy: screenState.isLoading
    readonly property bool wide: LayoutRules.isTablet(width)

    background: Rectangle {
        color: Theme.surface
    }

    Component {
        id: formComponent

        ColumnLayout {
            id: form

            spacing: 0

            AppLogo {
                Layout.alignment: Qt.AlignHCenter
                size: 120
            }

            Item { implicitHeight: 24 }

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.screenState.welcomeTitle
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
                text: page.screenState.welcomeSubtitle
                wrapMode: Text.Wrap
                font.pixelSize: 18
                color: Theme.onSurface
            }

            Item { implicitHeight: 32 }

            Label {
                text: page.screenState.phoneLabel
                font.pixelSize: 16
                font.weight: Font.Medium
                color: Theme.primary
            }

            Item { implicitHeight: 8 }

            TextField {
                id: phoneField

                objectName: "phoneField"
                Layout.fillWidth: true
                enabled: !page.busy
                placeholderText: page.screenState.phoneHint
                inputMethodHints: Qt.ImhDialableCharactersOnly
                selectByMouse: true
                text: page.screenState.phone
                onTextEdited: page.screenState.phone = text
                leftPadding: 16
                topPadding: 14
                bottomPadding: 14
                background: OutlinedFieldBackground { field: phoneField }
            }

            Item { implicitHeight: 20 }

            Label {
                text: page.screenState.passwordLabel
                font.pixelSize: 16
                font.weight: Font.Medium
                color: Theme.primary
            }

            Item { implicitHeight: 8 }

            PasswordField {
                id: passwordField

                objectName: "passwordField"
                Layout.fillWidth: true
                enabled: !page.busy
                placeholderText: page.screenState.passwordHint
                obscured: page.screenState.obscurePassword
                text: page.screenState.password
                onTextEdited: page.screenState.password = text
                onToggleRequested: page.screenState.toggleObscurePassword()
                leftPadding: 16
                topPadding: 14
                bottomPadding: 14
                background: OutlinedFieldBackground { field: passwordField }
            }

            Button {
                Layout.alignment: Qt.AlignRight
                flat: true
                text: page.screenState.forgotPasswordLabel
                font.bold: true
                font.capitalization: Font.MixedCase
                Material.foreground: Theme.primary
                onClicked: page.screenState.openForgotPassword()
            }

            Item { implicitHeight: 8 }

            BrandButton {
                objectName: "loginButton"
                Layout.fillWidth: true
                text: page.screenState.loginLabel
                busy: page.busy
                onClicked: page.screenState.submit()
            }

            Item { implicitHeight: 16 }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 0

                Label {
                    text: page.screenState.noAccountText
                    color: Theme.onSurface
                }

                Button {
                    flat: true
                    text: page.screenState.registerLabel
                    font.bold: true
                    font.capitalization: Font.MixedCase
                    Material.foreground: Theme.primary
                    onClicked: page.screenState.openRegister()
                }
            }
        }
    }

    // Compact: a scrolling column with 32 at the sides and 48 above and
    // below; a short form sits centred.
    Flickable {
        id: compact

        anchors.fill: parent
        visible: !page.wide
        clip: true
        contentWidth: width
        contentHeight: compactHolder.height + 96
        boundsBehavior: Flickable.StopAtBounds
        interactive: DesktopScrollBehavior.dragToScroll && contentHeight > height

        ScrollBar.vertical: ScrollBar {}

        Item {
            id: compactHolder

            x: 32
            y: 48
            width: Math.max(0, compact.width - 64)
            height: Math.max(compact.height - 96, compactForm.item ? compactForm.item.implicitHeight : 0)

            Loader {
                id: compactForm

                active: !page.wide
                anchors.verticalCenter: parent.verticalCenter
                width: parent.width
                sourceComponent: formComponent
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: page.wide
        sourceComponent: TabletPage {
            pageWidth: LayoutRules.Form

            Loader {
                sourceComponent: formComponent
            }
        }
    }
}
