import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The greeting: "Selamat Datang," over the user's name, with the phone
// number below it (narrow) or at the right (wide).
Rectangle {
    id: card

    required property DashboardScreenState screenState
    property bool wide: false

    implicitHeight: layout.implicitHeight + 40
    radius: 16
    color: Theme.brand

    GridLayout {
        id: layout

        anchors.fill: parent
        anchors.margins: 20
        columns: card.wide ? 2 : 1
        columnSpacing: 16
        rowSpacing: 8

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                text: card.screenState.welcome
                color: Theme.onBrand
                opacity: 0.85
                font.pixelSize: 15
            }

            Label {
                objectName: "userName"
                Layout.fillWidth: true
                text: card.screenState.userName
                textFormat: Text.PlainText
                color: Theme.onBrand
                font.family: Theme.displayFont
                font.pixelSize: 26
                font.bold: true
                elide: Text.ElideRight
                maximumLineCount: card.wide ? 1 : 2
                wrapMode: card.wide ? Text.NoWrap : Text.Wrap
            }
        }

        RowLayout {
            Layout.alignment: card.wide ? Qt.AlignRight | Qt.AlignVCenter : Qt.AlignLeft
            spacing: 6

            IconImage {
                Accessible.ignored: true
                Layout.preferredWidth: 18
                Layout.preferredHeight: 18
                source: Theme.iconSource("phone")
                color: Theme.gold
            }

            Label {
                objectName: "userPhone"
                text: card.screenState.userPhone
                textFormat: Text.PlainText
                color: Theme.onBrand
                font.pixelSize: 15
            }
        }
    }
}
