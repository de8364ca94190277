import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import QtQuick.Templates as T
import Tavelin

// The welcome dialog: logo, greeting, the two tutorial options and
// "Nanti saja". Escape and a tap outside close it; Tab moves between the
// options, Enter or Space opens one.
Dialog {
    id: dialog

    required property OnboardingDialogState dialogState

    font.family: Theme.bodyFont

    Material.theme: Theme.dark ? Material.Dark : Material.Light
    Material.primary: Theme.primary
    Material.accent: Theme.primary
    Material.foreground: Theme.onSurface
    Material.background: Theme.surfaceContainerHigh
    T.Overlay.modal: Rectangle {
        color: Qt.rgba(Theme.scrim.r, Theme.scrim.g, Theme.scrim.b, 0.4)
    }

    modal: true
    focus: true
    anchors.centerIn: parent
    width: parent ? Math.max(280, Math.min(parent.width - 48, 440)) : 440
    padding: 24
    closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside

    // A rounded card, drawn without the style's shadow: it needs shader
    // effects, which the software scene graph lacks.
    background: Rectangle {
        objectName: "onboardingBackground"
        radius: 28
        color: Theme.surfaceContainerHigh
    }

    Connections {
        target: dialog.dialogState
        function onClosed() { dialog.close() }
    }
    onOpened: textOption.forceActiveFocus(Qt.PopupFocusReason)
    onClosed: dialogState.close()

    contentItem: ColumnLayout {
        spacing: 12
        Accessible.role: Accessible.Dialog
        Accessible.name: dialog.dialogState.title

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 72
            implicitHeight: 72
            radius: 16
            clip: true
            color: "transparent"
            AppLogo { anchors.fill: parent; size: 72 }
        }

        Label {
            Layout.fillWidth: true
            text: dialog.dialogState.title
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            font.family: Theme.displayFont
            font.pixelSize: 22
            font.bold: true
            color: Theme.primary
        }

        Label {
            Layout.fillWidth: true
            Layout.bottomMargin: 8
            text: dialog.dialogState.text
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            color: Theme.onSurfaceVariant
        }

        OnboardingOption {
            id: textOption
            Layout.fillWidth: true
            option: dialog.dialogState.textOption
            KeyNavigation.tab: videoOption
        }

        OnboardingOption {
            id: videoOption
            Layout.fillWidth: true
            option: dialog.dialogState.videoOption
            KeyNavigation.tab: laterButton
        }

        Button {
            id: laterButton
            Layout.alignment: Qt.AlignHCenter
            text: dialog.dialogState.laterLabel
            flat: true
            font.capitalization: Font.MixedCase
            Accessible.name: text
            KeyNavigation.tab: textOption
            Keys.onReturnPressed: clicked()
            Keys.onEnterPressed: clicked()
            onClicked: dialog.dialogState.close()
        }
    }
}
