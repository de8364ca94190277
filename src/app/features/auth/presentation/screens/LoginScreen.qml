import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The sign-in page: on a compact window a scrolling column, on a wider one
// the form-width card of TabletPage.
Page {
    id: page

    property LoginScreenState screenState: null
    readonly property bool busy: screenState ? screenState.isLoading : false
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
                text: "Selamat Datang"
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
                text: "Mari mulai perjalanan membaca firman Anda hari ini."
                wrapMode: Text.Wrap
                font.pixelSize: 18
                color: Theme.onSurface
            }

            Item { implicitHeight: 32 }

            Label {
                text: "Masuk dengan Nomor WhatsApp"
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
                placeholderText: page.screenState ? page.screenState.phoneHint : ""
                inputMethodHints: Qt.ImhDialableCharactersOnly
                selectByMouse: true
                text: page.screenState ? page.screenState.phone : ""
                onTextEdited: if (page.screenState) page.screenState.phone = text
                leftPadding: 16
                topPadding: 14
                bottomPadding: 14
                background: OutlinedFieldBackground { field: phoneField }
            }

            Item { implicitHeight: 20 }

            Label {
                text: "Password"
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
                placeholderText: "Masukkan password Anda"
                obscured: page.screenState ? page.screenState.obscurePassword : true
                text: page.screenState ? page.screenState.password : ""
                onTextEdited: if (page.screenState) page.screenState.password = text
                onToggleRequested: if (page.screenState) page.screenState.toggleObscurePassword()
                leftPadding: 16
                topPadding: 14
                bottomPadding: 14
                background: OutlinedFieldBackground { field: passwordField }
            }

            Button {
                Layout.alignment: Qt.AlignRight
                flat: true
                text: "Lupa Password?"
                font.bold: true
                font.capitalization: Font.MixedCase
                Material.foreground: Theme.primary
                onClicked: if (page.screenState) page.screenState.openForgotPassword()
            }

            Item { implicitHeight: 8 }

            BrandButton {
                objectName: "loginButton"
                Layout.fillWidth: true
                text: "Masuk"
                busy: page.busy
                onClicked: if (page.screenState) page.screenState.submit()
            }

            Item { implicitHeight: 16 }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 0

                Label {
                    text: "Belum punya akun?"
                    color: Theme.onSurface
                }

                Button {
                    flat: true
                    text: "Daftar Baru"
                    font.bold: true
                    font.capitalization: Font.MixedCase
                    Material.foreground: Theme.primary
                    onClicked: if (page.screenState) page.screenState.openRegister()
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
