import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The round search button over the chat (42 by 42).
RoundButton {
    id: button

    implicitWidth: 42
    implicitHeight: 42
    padding: 0
    icon.source: Theme.iconSource("search")
    icon.width: 24
    icon.height: 24
    icon.color: Theme.primary
    display: AbstractButton.IconOnly
    text: ChatMentionRules.searchButtonLabel
    Accessible.name: text

    background: Rectangle {
        radius: width / 2
        color: Theme.surface
        border.width: 1
        border.color: Theme.outlineVariant
    }
}
