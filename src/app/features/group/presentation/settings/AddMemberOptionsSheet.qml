import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The two ways to add members: by WhatsApp number, or by the group's QR and
// join code.
BottomSheet {
    id: sheet

    required property GroupSettingsScreenState screenState

    host: screenState.sheets
    name: "add"
    accessibleName: screenState.texts.addMember

    ColumnLayout {
        width: parent.width
        spacing: 0

        ItemDelegate {
            objectName: "addByPhone"
            Layout.fillWidth: true
            leftPadding: 24
            rightPadding: 24
            text: sheet.screenState.texts.viaPhone
            icon.source: Theme.iconSource("chat")
            icon.color: Theme.onSurfaceVariant
            onClicked: sheet.screenState.finishSheet("phone")
        }
        ItemDelegate {
            id: byCode

            objectName: "addByCode"
            Layout.fillWidth: true
            leftPadding: 24
            rightPadding: 24
            Accessible.name: sheet.screenState.texts.viaCode
            Accessible.description: sheet.screenState.texts.viaCodeSubtitle
            onClicked: sheet.screenState.finishSheet("code")

            contentItem: RowLayout {
                spacing: 16

                ToolButton {
                    enabled: false
                    focusPolicy: Qt.NoFocus
                    background: null
                    padding: 0
                    icon.source: Theme.iconSource("qr_code_scanner")
                    icon.color: Theme.onSurfaceVariant
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Label {
                        text: sheet.screenState.texts.viaCode
                        font.pixelSize: 15
                        color: Theme.onSurface
                    }
                    Label {
                        text: sheet.screenState.texts.viaCodeSubtitle
                        font.pixelSize: 12
                        color: Theme.onSurfaceVariant
                    }
                }
            }
        }
    }
}
