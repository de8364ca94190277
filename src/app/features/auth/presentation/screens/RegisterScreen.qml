import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// A new account: name and WhatsApp number, then "Daftar".
Page {
    id: page

    required property RegisterScreenState screenState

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
                title: page.screenState.heading
                line: page.screenState.subtitle
            }

            Item { implicitHeight: 32 }

            AccountTextField {
                id: nameField

                objectName: "nameField"
                Layout.fillWidth: true
                enabled: !page.screenState.isLoading
                label: page.screenState.nameLabel
                hint: page.screenState.nameHint
                text: page.screenState.name
                inputHints: Qt.ImhNoPredictiveText
                onEdited: value => page.screenState.name = value
                onAccepted: phoneField.field.forceActiveFocus()
                Component.onCompleted: field.forceActiveFocus()
            }

            Item { implicitHeight: 20 }

            AccountTextField {
                id: phoneField

                objectName: "phoneField"
                Layout.fillWidth: true
                enabled: !page.screenState.isLoading
                label: page.screenState.phoneLabel
                hint: page.screenState.phoneHint
                text: page.screenState.phone
                inputHints: Qt.ImhDialableCharactersOnly
                onEdited: value => page.screenState.phone = value
                onAccepted: page.screenState.submit()
            }

            Item { implicitHeight: 32 }

            BrandButton {
                objectName: "registerButton"
                Layout.fillWidth: true
                text: page.screenState.submitLabel
                busy: page.screenState.isLoading
                onClicked: page.screenState.submit()
            }
        }
    }
}
