import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The name and WhatsApp number fields of the profile.
Rectangle {
    id: card

    required property ProfileScreenState screenState

    Layout.fillWidth: true
    implicitHeight: fields.implicitHeight + 32
    radius: 20
    color: Theme.surfaceContainerLow
    border.color: Theme.outlineVariant

    ColumnLayout {
        id: fields

        anchors.fill: parent
        anchors.margins: 16
        spacing: 12

        TextField {
            objectName: "nameField"
            Layout.fillWidth: true
            placeholderText: card.screenState.texts.nameLabel
            Accessible.name: card.screenState.texts.nameLabel
            leftPadding: 44
            text: card.screenState.nameField
            onTextEdited: card.screenState.nameField = text
            onAccepted: card.screenState.save()

            IconImage {
                Accessible.ignored: true
                objectName: "personIcon"
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                source: Theme.iconSource("person")
                sourceSize.width: 20
                sourceSize.height: 20
                color: Theme.onSurfaceVariant
            }
        }
        TextField {
            objectName: "phoneField"
            Layout.fillWidth: true
            placeholderText: card.screenState.texts.phoneLabel
            Accessible.name: card.screenState.texts.phoneLabel
            inputMethodHints: Qt.ImhDialableCharactersOnly
            leftPadding: 44
            text: card.screenState.phoneField
            onTextEdited: card.screenState.phoneField = text
            onAccepted: card.screenState.save()

            IconImage {
                Accessible.ignored: true
                objectName: "phoneIcon"
                anchors.left: parent.left
                anchors.leftMargin: 12
                anchors.verticalCenter: parent.verticalCenter
                width: 20
                height: 20
                source: Theme.iconSource("phone")
                sourceSize.width: 20
                sourceSize.height: 20
                color: Theme.onSurfaceVariant
            }
        }
    }
}
