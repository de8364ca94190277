import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavelin

// A member's picture large over a dimmed window: a white close button, the
// picture (or the initials) in a 260 circle, and the name.
Popup {
    id: dialog

    required property GroupSettingsScreenState screenState

    font.family: Theme.bodyFont

    parent: T.Overlay.overlay
    anchors.centerIn: parent
    width: parent ? Math.min(parent.width - 80, 360) : 360
    modal: true
    focus: true
    padding: 0
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
    onClosed: screenState.closeLargeAvatar()
    background: null

    Connections {
        target: dialog.screenState
        function onLargeAvatarChanged() { if (dialog.screenState.largeAvatarOpen) dialog.open(); else dialog.close() }
    }

    T.Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.8)
    }

    contentItem: ColumnLayout {
        spacing: 12

        ToolButton {
            Layout.alignment: Qt.AlignRight
            icon.source: Theme.iconSource("close")
            icon.color: "white"
            Accessible.name: dialog.screenState.texts.close
            onClicked: dialog.screenState.closeLargeAvatar()
        }
        InitialsAvatar {
            Layout.alignment: Qt.AlignHCenter
            diameter: 260
            source: dialog.screenState.largeAvatarPicture
            initials: dialog.screenState.largeAvatarInitials
            initialsPixelSize: 72
            fillColor: Theme.surfaceContainerLow
            borderColor: Theme.surface
            borderWidth: 4
            ringColor: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.8)
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: dialog.screenState.largeAvatarName
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: "white"
            font.pixelSize: 20
            font.bold: true
        }
    }
}
