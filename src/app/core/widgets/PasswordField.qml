import QtQuick
import QtQuick.Controls.Material
import Tavelin

// A password entry with an eye button at its end. The screen state owns the
// hiding flag: `obscured` shows it, `toggleRequested` asks to flip it. While
// hidden the characters show as "•"; the eye is crossed out while hidden
// and open while shown.
TextField {
    id: field

    property bool obscured: true
    signal toggleRequested()

    echoMode: obscured ? TextInput.Password : TextInput.Normal
    passwordCharacter: "\u2022"
    rightPadding: eye.width + 8
    selectByMouse: true
    inputMethodHints: Qt.ImhSensitiveData | Qt.ImhNoPredictiveText | Qt.ImhNoAutoUppercase

    ToolButton {
        id: eye

        anchors.right: parent.right
        anchors.verticalCenter: parent.verticalCenter
        focusPolicy: Qt.NoFocus
        enabled: field.enabled
        icon.source: Theme.iconSource(field.obscured ? "visibility_off" : "visibility")
        icon.color: Qt.alpha(Theme.primary, 0.6)
        onClicked: field.toggleRequested()
    }
}
