import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The password creation after a verified WhatsApp number: two password
// fields sharing one show/hide flag, an inline message and "Simpan".
Page {
    id: page

    required property CreatePasswordScreenState screenState
    readonly property bool busy: screenState.saving

    background: Rectangle {
        color: Theme.surface
    }

    header: AuthAppBar {
        title: page.screenState.title
        backEnabled: !page.busy
        onBackRequested: page.screenState.goBack()
    }

    TabletPage {
        anchors.fill: parent
        pageWidth: LayoutRules.Form

        ColumnLayout {
            spacing: 16

            IconImage {
                Accessible.ignored: true
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 72
                Layout.preferredHeight: 72
                sourceSize.width: 72
                sourceSize.height: 72
                source: Theme.iconSource("verified")
                color: Theme.success
            }

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.screenState.verifiedText
                wrapMode: Text.Wrap
                font.pixelSize: 18
                font.bold: true
                color: Theme.onSurface
            }

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.screenState.subtitle
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }

            Label {
                Layout.bottomMargin: -8
                text: page.screenState.passwordLabel
                font.pixelSize: 14
                font.weight: Font.Medium
                color: Theme.primary
            }

            PasswordField {
                id: passwordField

                objectName: "passwordField"
                Layout.fillWidth: true
                focus: true
                                obscured: page.screenState.obscure
                text: page.screenState.password
                onTextEdited: page.screenState.password = text
                onToggleRequested: page.screenState.toggleObscure()
                onAccepted: confirmField.forceActiveFocus()
                Accessible.name: page.screenState.passwordLabel
                leftPadding: 44
                topPadding: 14
                bottomPadding: 14
                background: OutlinedFieldBackground { field: passwordField }

                IconImage {
                    Accessible.ignored: true
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    sourceSize.width: 20
                    sourceSize.height: 20
                    source: Theme.iconSource("lock")
                    color: Theme.onSurfaceVariant
                }
            }

            Label {
                Layout.bottomMargin: -8
                text: page.screenState.confirmLabel
                font.pixelSize: 14
                font.weight: Font.Medium
                color: Theme.primary
            }

            PasswordField {
                id: confirmField

                objectName: "confirmField"
                Layout.fillWidth: true
                                obscured: page.screenState.obscure
                text: page.screenState.confirmation
                onTextEdited: page.screenState.confirmation = text
                onToggleRequested: page.screenState.toggleObscure()
                onAccepted: page.screenState.submit()
                Accessible.name: page.screenState.confirmLabel
                leftPadding: 44
                topPadding: 14
                bottomPadding: 14
                background: OutlinedFieldBackground { field: confirmField }

                IconImage {
                    Accessible.ignored: true
                    x: 12
                    anchors.verticalCenter: parent.verticalCenter
                    width: 20
                    height: 20
                    sourceSize.width: 20
                    sourceSize.height: 20
                    source: Theme.iconSource("lock")
                    color: Theme.onSurfaceVariant
                }
            }

            Label {
                objectName: "errorLabel"
                Layout.fillWidth: true
                visible: page.screenState.error !== ""
                text: page.screenState.error
                wrapMode: Text.Wrap
                color: Theme.error
            }

            BrandButton {
                objectName: "saveButton"
                Layout.fillWidth: true
                implicitHeight: 50
                text: page.screenState.saveLabel
                busy: page.busy
                onClicked: page.screenState.submit()
            }
        }
    }
}
