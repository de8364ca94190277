import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The root view: the theme around everything, the keyboard shortcuts around
// the root navigation stack, the root notice area above the pages and the
// keyboard focus ring above everything.
Page {
    id: root

    required property AppRoot app

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.background: Theme.surface
    Material.foreground: Theme.bodyText
    font.family: Theme.bodyFont

    // Every colour switches at once on a change of theme; the surface fades.
    background: Rectangle {
        color: Theme.surface

        Behavior on color { ColorAnimation { duration: Theme.changeDuration } }
    }

    AppShortcuts {
        anchors.fill: parent
        focus: true

        PageStackView {
            anchors.fill: parent
            focus: true
            navigator: root.app.navigator
        }
    }

    NoticeHost {
        anchors.fill: parent
        noticeArea: root.app.notices
    }

    // Moves itself above the pages and every popup.
    FocusRing {}
}
