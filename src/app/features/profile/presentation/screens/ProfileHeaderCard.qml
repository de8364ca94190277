import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The profile's header: the avatar (a tap opens the picture options), the
// name and the "Verifikasi WhatsApp" pill; stacked and centred on a compact
// window, side by side otherwise.
Rectangle {
    id: card

    required property ProfileScreenState screenState
    required property bool compact

    readonly property real avatarSize: compact ? 100 : 72

    Layout.fillWidth: true
    implicitHeight: layout.implicitHeight + 40
    radius: 20
    color: Theme.brand

    GridLayout {
        id: layout

        anchors.fill: parent
        anchors.margins: 20
        columns: card.compact ? 1 : 2
        columnSpacing: 20
        rowSpacing: 12

        Item {
            Layout.alignment: card.compact ? Qt.AlignHCenter : Qt.AlignVCenter
            implicitWidth: card.avatarSize
            implicitHeight: card.avatarSize

            InitialsAvatar {
                anchors.fill: parent
                diameter: card.avatarSize
                source: card.screenState.pictureUrl
                initials: card.screenState.initials
                initialsPixelSize: card.avatarSize * 0.32
                fillColor: Theme.brand
                initialsColor: Theme.onBrand
                ringColor: Theme.brand
                borderColor: Theme.gold
                borderWidth: 3
            }

            RoundButton {
                objectName: "avatarButton"
                anchors.fill: parent
                flat: true
                background: Item {}
                Accessible.name: card.screenState.texts.changePhoto
                onClicked: card.screenState.showPhotoOptions()
            }

            Rectangle {
                anchors.right: parent.right
                anchors.bottom: parent.bottom
                width: 28
                height: 28
                radius: 14
                color: Theme.gold
                border.color: Theme.brand
                border.width: 2

                IconImage {
                    Accessible.ignored: true
                    anchors.centerIn: parent
                    width: 16
                    height: 16
                    source: Theme.iconSource("photo_camera")
                    sourceSize.width: 16
                    sourceSize.height: 16
                    color: Theme.brand
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                objectName: "shownName"
                Layout.fillWidth: true
                text: card.screenState.shownName
                horizontalAlignment: card.compact ? Text.AlignHCenter : Text.AlignLeft
                wrapMode: Text.Wrap
                font.family: Theme.displayFont
                font.pixelSize: card.compact ? 26 : 22
                font.bold: true
                color: Theme.onBrand
            }
            Label {
                Layout.alignment: card.compact ? Qt.AlignHCenter : Qt.AlignLeft
                text: card.screenState.texts.verifiedPill
                font.pixelSize: 12
                font.bold: true
                color: Theme.brand
                leftPadding: 12
                rightPadding: 12
                topPadding: 4
                bottomPadding: 4
                background: Rectangle {
                    radius: height / 2
                    color: Theme.gold
                }
            }
        }
    }
}
