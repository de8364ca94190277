import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavelin

// One personal invitation: who invites to which group, "Lihat Grup", and
// "Tolak" (with a written reason) / "Terima". While a request runs the body
// is a spinner.
Page {
    id: page

    required property InvitationDetailBlankScreenState screenState

    background: Rectangle {
        color: Theme.surface
    }

    header: JoinPageBar {
        title: page.screenState.title
        onBackRequested: page.screenState.close()
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: page.screenState.isLoading
        running: visible
    }

    TabletPage {
        objectName: "invitationView"
        anchors.fill: parent
        visible: !page.screenState.isLoading
        pageWidth: LayoutRules.Content

        ColumnLayout {
            spacing: 16

            InvitationHeader {
                Layout.fillWidth: true
                inviterHeading: page.screenState.inviterHeading
                inviterName: page.screenState.invitedByName
                groupHeading: page.screenState.groupHeading
                groupName: page.screenState.groupName
                description: page.screenState.description
                showDescription: page.screenState.showDescription
            }

            BrandButton {
                objectName: "viewGroupButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: page.screenState.viewGroupLabel
                icon.source: Theme.iconSource("group")
                Accessible.name: page.screenState.viewGroupLabel
                onClicked: page.screenState.viewGroup()
            }

            AnswerButtons {
                Layout.fillWidth: true
                rejectLabel: page.screenState.rejectLabel
                acceptLabel: page.screenState.acceptLabel
                acceptLabelColor: page.screenState.onFill(Theme.success)
                onRejectRequested: page.screenState.showRejectionDialog()
                onAcceptRequested: page.screenState.acceptInvitation()
            }
        }
    }

    Connections {
        target: page.screenState
        function onRejectionDialogChanged() { if (page.screenState.rejectionDialogOpen) rejection.open(); else rejection.close() }
    }

    Dialog {
        id: rejection

        font.family: Theme.bodyFont

        objectName: "rejectionDialog"
        // A popup stands in the window's overlay: it takes the theme itself.
        Material.theme: Theme.dark ? Material.Dark : Material.Light
        Material.primary: Theme.primary
        Material.accent: Theme.primary
        Material.foreground: Theme.onSurface
        Material.background: Theme.surfaceContainerHigh
        T.Overlay.modal: Rectangle {
            color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.4)
        }

        parent: T.Overlay.overlay
        modal: true
        focus: true
        anchors.centerIn: parent
        width: parent ? Math.min(parent.width - 48, Theme.dialogMaxWidth) : Theme.dialogMaxWidth
        closePolicy: Popup.CloseOnEscape
        title: page.screenState.dialogTitle
        onClosed: page.screenState.cancelRejection()
        onOpened: reasonField.area.forceActiveFocus(Qt.PopupFocusReason)

        ScrollingTextArea {
            id: reasonField

            objectName: "reasonField"
            anchors.left: parent.left
            anchors.right: parent.right
            placeholderText: page.screenState.reasonHint
            text: page.screenState.reason
            accessibleName: page.screenState.dialogTitle
            onTextChanged: page.screenState.reason = text
        }

        footer: DialogButtonBox {
            alignment: Qt.AlignRight

            Button {
                flat: true
                font.capitalization: Font.MixedCase
                text: page.screenState.cancelLabel
                onClicked: page.screenState.cancelRejection()
            }
            Button {
                id: sendReject

                objectName: "sendRejectButton"
                flat: true
                text: page.screenState.sendRejectLabel
                Accessible.name: page.screenState.sendRejectLabel
                // A label of its own: the "&" of the text is no shortcut mark.
                contentItem: Label {
                    text: sendReject.text
                    font.bold: true
                    color: Theme.error
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                onClicked: page.screenState.submitRejection()
            }
        }
    }
}
