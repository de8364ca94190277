import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The title bar of the join-code and invitation pages: a back arrow and the
// centred title on the surface colour.
ToolBar {
    id: bar

    property string title: ""
    signal backRequested()

    Material.background: Theme.surface
    Material.foreground: Theme.onSurface
    Material.elevation: 0

    // Escape goes back as the arrow does (a popup above the page takes it
    // first).
    Shortcut {
        sequence: "Escape"
        enabled: bar.visible
        onActivated: bar.backRequested()
    }

    ToolButton {
        id: back

        anchors.left: parent.left
        anchors.verticalCenter: parent.verticalCenter
        icon.source: Theme.iconSource("arrow_back")
        icon.color: Theme.onSurface
        Accessible.name: "Kembali"
        onClicked: bar.backRequested()
    }

    Label {
        anchors.centerIn: parent
        width: Math.min(implicitWidth, parent.width - 2 * back.width - 16)
        text: bar.title
        elide: Text.ElideRight
        font.pixelSize: 20
        font.weight: Font.Medium
        color: Theme.onSurface
    }
}
