import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// "Pengaturan Tampilan": the card size of the reading menu as three radio
// rows; a choice applies at once. Escape or the back button closes it.
Page {
    id: page

    required property PengaturanTampilanPageState screenState
    required property QtObject navigator

    background: Rectangle {
        color: Theme.surface
    }

    Shortcut {
        sequence: "Escape"
        onActivated: page.screenState.back()
    }

    header: ToolBar {
        Material.background: Theme.surface
        Material.foreground: Theme.onSurface

        ToolButton {
            objectName: "backButton"
            anchors.left: parent.left
            anchors.verticalCenter: parent.verticalCenter
            icon.source: Theme.iconSource("arrow_back")
            icon.color: Theme.onSurface
            Accessible.name: page.screenState.backLabel
            onClicked: page.screenState.back()
        }
        Label {
            anchors.centerIn: parent
            text: page.screenState.title
            font.family: Theme.displayFont
            font.pixelSize: 20
            font.bold: true
            color: Theme.primary
        }
    }

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: 760

        ColumnLayout {
            spacing: 8

            Label {
                Layout.fillWidth: true
                Layout.topMargin: 16
                Layout.leftMargin: 16
                Layout.rightMargin: 16
                text: page.screenState.heading
                font.pixelSize: 16
                font.bold: true
                color: Theme.onSurface
            }

            RadioList {
                objectName: "sizeChoices"
                Layout.fillWidth: true
                options: page.screenState.options
                selectedValue: page.screenState.ukuran
                accessibleName: page.screenState.heading
                onChosen: value => page.screenState.choose(value)
            }

            Item {
                Layout.fillHeight: true
            }
        }
    }
}
