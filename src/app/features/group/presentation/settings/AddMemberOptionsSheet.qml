import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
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

    // One entry: an icon, a title and an optional line under it.
    component Option: ItemDelegate {
        id: option

        property string iconName
        property string title
        property string subtitle

        Layout.fillWidth: true
        leftPadding: 24
        rightPadding: 24
        Accessible.name: title
        Accessible.description: subtitle

        contentItem: RowLayout {
            spacing: 16

            IconImage {
                Accessible.ignored: true
                Layout.preferredWidth: 24
                Layout.preferredHeight: 24
                sourceSize.width: 24
                sourceSize.height: 24
                source: Theme.iconSource(option.iconName)
                color: Theme.onSurfaceVariant
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 2

                Label {
                    text: option.title
                    font.pixelSize: 15
                    color: Theme.onSurface
                }
                Label {
                    visible: option.subtitle !== ""
                    text: option.subtitle
                    font.pixelSize: 12
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }

    ColumnLayout {
        width: parent.width
        spacing: 0

        Option {
            objectName: "addByPhone"
            iconName: "chat"
            title: sheet.screenState.texts.viaPhone
            onClicked: sheet.screenState.finishSheet("phone")
        }
        Option {
            objectName: "addByCode"
            iconName: "qr_code"
            title: sheet.screenState.texts.viaCode
            subtitle: sheet.screenState.texts.viaCodeSubtitle
            onClicked: sheet.screenState.finishSheet("code")
        }
    }
}
