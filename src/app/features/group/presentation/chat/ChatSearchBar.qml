import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The chat's search bar: close, the search field, the result status and the
// older and newer buttons. The field takes the focus when the bar opens;
// Enter submits, Escape closes.
Rectangle {
    id: bar

    property alias text: field.text
    property bool isSearching: false
    property int count: 0
    property int position: 0
    property bool hasQuery: false
    property bool olderEnabled: false
    property bool newerEnabled: false

    // An arrow with nothing in its direction is drawn in Material's
    // disabled colour: the icon's own colour would otherwise stay.
    readonly property color disabledColor: Qt.rgba(Theme.onSurface.r, Theme.onSurface.g, Theme.onSurface.b, 0.38)

    signal closeTapped()
    signal olderTapped()
    signal newerTapped()
    signal submitted(string text)

    implicitHeight: 48
    implicitWidth: 360
    radius: 26
    color: Theme.surface
    border.width: 1
    border.color: Theme.outlineVariant

    Component.onCompleted: field.forceActiveFocus()

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 4
        anchors.rightMargin: 4
        spacing: 0

        ToolButton {
            icon.source: Theme.iconSource("close")
            icon.color: Theme.primary
            display: AbstractButton.IconOnly
            text: ChatMentionRules.closeSearchTooltip
            Accessible.name: text
            ToolTip.text: text
            ToolTip.visible: hovered
            onClicked: bar.closeTapped()
        }

        TextField {
            id: field

            Layout.fillWidth: true
            placeholderText: ChatMentionRules.searchHint
            font.pixelSize: 15
            background: null
            topPadding: 0
            bottomPadding: 0
            Accessible.name: placeholderText
            onAccepted: bar.submitted(text)
            Keys.onEscapePressed: bar.closeTapped()
            // Escape closes the search before the page's Escape goes back.
            Keys.onShortcutOverride: event => event.accepted = event.key === Qt.Key_Escape
        }

        BusyIndicator {
            visible: bar.isSearching
            running: visible
            Layout.preferredWidth: 14
            Layout.preferredHeight: 14
            padding: 0
        }

        Label {
            visible: !bar.isSearching
            text: ChatMentionRules.searchStatus(bar.hasQuery, bar.count, bar.position)
            color: bar.count === 0 ? Theme.error : Theme.onSurfaceVariant
            font.pixelSize: 12
            font.weight: Font.DemiBold
        }

        ToolButton {
            objectName: "olderResult"
            enabled: bar.olderEnabled
            icon.source: Theme.iconSource("expand_more")
            icon.color: enabled ? Theme.primary : bar.disabledColor
            rotation: 180
            display: AbstractButton.IconOnly
            text: ChatMentionRules.olderResultTooltip
            Accessible.name: text
            ToolTip.text: text
            ToolTip.visible: hovered
            onClicked: bar.olderTapped()
        }

        ToolButton {
            objectName: "newerResult"
            enabled: bar.newerEnabled
            icon.source: Theme.iconSource("expand_more")
            icon.color: enabled ? Theme.primary : bar.disabledColor
            display: AbstractButton.IconOnly
            text: ChatMentionRules.newerResultTooltip
            Accessible.name: text
            ToolTip.text: text
            ToolTip.visible: hovered
            onClicked: bar.newerTapped()
        }

        Item {
            implicitWidth: 4
        }
    }
}
