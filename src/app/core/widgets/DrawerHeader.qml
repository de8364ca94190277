import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The drawer's header on the brand fill: the user's avatar, the theme-mode
// button at the top right, the name and under it the phone number.
Rectangle {
    id: header

    property string name: ""
    property string phone: ""
    property string initials: ""
    property string pictureUrl: ""

    color: Theme.brand
    implicitHeight: column.implicitHeight + 40

    ThemeModeCycleButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.margins: 4
        iconColor: Theme.onBrand
    }

    ColumnLayout {
        id: column

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        anchors.leftMargin: 20
        anchors.rightMargin: 20
        anchors.bottomMargin: 16
        spacing: 4

        InitialsAvatar {
            Layout.bottomMargin: 8
            diameter: 64
            source: header.pictureUrl
            initials: header.initials
            ringColor: Theme.brand
        }

        Label {
            Layout.fillWidth: true
            text: header.name
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.displayFont
            font.pixelSize: 18
            font.bold: true
            color: Theme.onBrand
        }

        Label {
            Layout.fillWidth: true
            text: header.phone
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.family: Theme.bodyFont
            font.pixelSize: 14
            color: Theme.onBrand
            opacity: 0.8
        }
    }
}
