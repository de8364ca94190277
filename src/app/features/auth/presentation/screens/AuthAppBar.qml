import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The app bar of the account pages: a back arrow and a centred title.
ToolBar {
    id: bar

    property string title
    property bool backEnabled: true
    signal backRequested()

    Material.foreground: Theme.onBrand

    // Escape goes back as the arrow does (a popup above the page takes it
    // first).
    Shortcut {
        sequence: "Escape"
        enabled: bar.backEnabled && bar.visible
        onActivated: bar.backRequested()
    }

    background: Rectangle {
        implicitHeight: 56
        color: Theme.brand
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        ToolButton {
            id: back

            enabled: bar.backEnabled
            icon.source: Theme.iconSource("arrow_back")
            icon.color: Theme.onBrand
            Accessible.name: "Kembali"
            onClicked: bar.backRequested()
        }

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: bar.title
            elide: Text.ElideRight
            font.family: Theme.displayFont
            font.pixelSize: 20
            font.bold: true
            color: Theme.onBrand
        }

        // Balances the back arrow so the title stays centred.
        Item {
            implicitWidth: back.implicitWidth
        }
    }
}
