import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The notification settings of the profile. Controls show the server's
// values only: a tap asks the card state to send the change, and the
// control moves when the reply has been applied.
Rectangle {
    id: card

    required property QtObject navigator

    readonly property NotificationSettingsCardState cardState: NotificationSettingsCardState {
        navigator: card.navigator
    }
    readonly property var texts: cardState.texts

    Layout.fillWidth: true
    implicitHeight: content.implicitHeight + 32
    radius: 20
    color: Theme.surfaceContainerLow
    border.color: Theme.outlineVariant

    Connections {
        target: card.cardState
        function onTimePickerRequested(picker) { timePicker.createObject(card, { picker: picker }).open() } // qmllint disable
    }

    Component {
        id: timePicker

        TimePickerDialog {
            onClosed: destroy()
        }
    }

    ConfirmDialog {
        host: card.cardState.confirm
    }

    ColumnLayout {
        id: content

        anchors.fill: parent
        anchors.margins: 16
        spacing: 4

        RowLayout {
            spacing: 10
            IconImage {
                Accessible.ignored: true
                Layout.preferredWidth: 22
                Layout.preferredHeight: 22
                source: Theme.iconSource("notifications")
                sourceSize.width: 22
                sourceSize.height: 22
                color: Theme.goldOnSurface
            }
            Label {
                text: card.texts.title
                font.pixelSize: 17
                font.bold: true
                color: Theme.onSurface
            }
            BusyIndicator {
                objectName: "savingIndicator"
                visible: card.cardState.saving
                running: visible
                Layout.preferredWidth: 14
                Layout.preferredHeight: 14
                padding: 0
            }
            Item { Layout.fillWidth: true }
        }

        BusyIndicator {
            objectName: "loadingIndicator"
            Layout.alignment: Qt.AlignHCenter
            visible: card.cardState.loading
            running: visible
        }

        ColumnLayout {
            visible: !card.cardState.loading
            Layout.fillWidth: true
            spacing: 0

            ItemDelegate {
                objectName: "readingTimeRow"
                Layout.fillWidth: true
                focusPolicy: Qt.StrongFocus
                enabled: !card.cardState.saving
                Accessible.name: card.texts.readingTitle + " " + card.cardState.readingTime
                onClicked: card.cardState.pickReadingTime()
                contentItem: RowLayout {
                    spacing: 8
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 0
                        Label { text: card.texts.readingTitle; color: Theme.onSurface }
                        Label {
                            Layout.fillWidth: true
                            text: card.texts.readingLine
                            font.pixelSize: 12
                            wrapMode: Text.Wrap
                            color: Theme.onSurfaceVariant
                        }
                    }
                    TimeChip { text: card.cardState.readingTime; interactive: false }
                    IconImage {
                        Accessible.ignored: true
                        Layout.preferredWidth: 20
                        Layout.preferredHeight: 20
                        source: Theme.iconSource("chevron_right")
                        sourceSize.width: 20
                        sourceSize.height: 20
                        color: Theme.onSurfaceVariant
                    }
                }
            }

            Divider {}

            SwitchRow {
                objectName: "chatSwitch"
                title: card.texts.chatTitle
                line: card.texts.chatLine
                on: card.cardState.chatEnabled
                onToggledTo: value => card.cardState.setChat(value)
            }
            SwitchRow {
                objectName: "mentionSwitch"
                title: card.texts.mentionTitle
                line: card.texts.mentionLine
                on: card.cardState.mentionEnabled
                onToggledTo: value => card.cardState.setMention(value)
            }

            Divider {}

            SwitchRow {
                objectName: "quietSwitch"
                title: card.texts.quietTitle
                line: card.texts.quietLine
                on: card.cardState.quietEnabled
                onToggledTo: value => card.cardState.setQuiet(value)
            }

            // The quiet section grows and shrinks from the top.
            Item {
                Layout.fillWidth: true
                implicitHeight: card.cardState.quietEnabled ? quiet.implicitHeight : 0
                clip: true
                Behavior on implicitHeight { NumberAnimation { duration: 200 } }

                ColumnLayout {
                    id: quiet

                    objectName: "quietSection"
                    visible: card.cardState.quietEnabled
                    anchors.left: parent.left
                    anchors.right: parent.right
                    anchors.top: parent.top
                    spacing: 8

                    RowLayout {
                        Layout.leftMargin: 16
                        spacing: 8
                        Label { text: card.texts.quietHours; color: Theme.onSurface }
                        TimeChip {
                            objectName: "quietStartChip"
                            text: card.cardState.quietStart
                            enabled: !card.cardState.saving
                            onClicked: card.cardState.pickQuiet(true)
                        }
                        Label { text: "–"; color: Theme.onSurface }
                        TimeChip {
                            objectName: "quietEndChip"
                            text: card.cardState.quietEnd
                            enabled: !card.cardState.saving
                            onClicked: card.cardState.pickQuiet(false)
                        }
                    }
                    Label {
                        Layout.leftMargin: 16
                        text: card.texts.quietAlso
                        font.pixelSize: 12
                        color: Theme.onSurfaceVariant
                    }
                    ChipRow {
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        FilterChip {
                            objectName: "saturdayChip"
                            text: card.texts.saturday
                            selected: card.cardState.quietSaturday
                            enabled: !card.cardState.saving
                            onClicked: card.cardState.setSaturday(!card.cardState.quietSaturday)
                        }
                        FilterChip {
                            objectName: "sundayChip"
                            text: card.texts.sunday
                            selected: card.cardState.quietSunday
                            enabled: !card.cardState.saving
                            onClicked: card.cardState.setSunday(!card.cardState.quietSunday)
                        }
                    }
                    Label {
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.bottomMargin: 8
                        text: card.texts.quietNote
                        font.pixelSize: 12
                        wrapMode: Text.Wrap
                        color: Theme.onSurfaceVariant
                    }
                }
            }

            Divider {}

            RowLayout {
                Layout.fillWidth: true
                Layout.leftMargin: 16
                Layout.topMargin: 4
                spacing: 8
                IconImage {
                    Accessible.ignored: true
                    Layout.preferredWidth: 18
                    Layout.preferredHeight: 18
                    source: Theme.iconSource(card.cardState.followsSystemDefaults ? "public" : "person")
                    sourceSize.width: 18
                    sourceSize.height: 18
                    color: Theme.onSurfaceVariant
                }
                Label {
                    Layout.fillWidth: true
                    text: card.cardState.followsSystemDefaults ? card.texts.followsDefaults : card.texts.personal
                    font.pixelSize: 13
                    color: Theme.onSurfaceVariant
                }
                Button {
                    objectName: "resetButton"
                    visible: !card.cardState.followsSystemDefaults
                    enabled: !card.cardState.saving
                    flat: true
                    text: card.texts.reset
                    icon.source: Theme.iconSource("restart_alt")
                    font.capitalization: Font.MixedCase
                    Material.foreground: Theme.primary
                    onClicked: card.cardState.confirmReset()
                }
            }
        }
    }

    component Divider: Rectangle {
        Layout.fillWidth: true
        Layout.topMargin: 4
        Layout.bottomMargin: 4
        implicitHeight: 1
        color: Theme.outlineVariant
    }

    component SwitchRow: ItemDelegate {
        id: row

        property string title
        property string line
        property bool on
        signal toggledTo(bool value)

        Layout.fillWidth: true
        enabled: !card.cardState.saving // qmllint disable unqualified
        focusPolicy: Qt.StrongFocus
        Accessible.role: Accessible.CheckBox
        Accessible.name: title
        Accessible.checked: on
        onClicked: row.toggledTo(!row.on)
        contentItem: RowLayout {
            spacing: 8
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label { text: row.title; color: Theme.onSurface }
                Label {
                    Layout.fillWidth: true
                    text: row.line
                    font.pixelSize: 12
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                }
            }
            Switch {
                checkable: false
                checked: row.on
                enabled: row.enabled
                focusPolicy: Qt.NoFocus
                onClicked: row.toggledTo(!row.on)
            }
        }
    }

    component TimeChip: Button {
        id: chip

        property bool interactive: true

        flat: false
        padding: 6
        leftPadding: 12
        rightPadding: 12
        font.pixelSize: 14
        font.bold: true
        font.capitalization: Font.MixedCase
        hoverEnabled: interactive
        focusPolicy: interactive ? Qt.StrongFocus : Qt.NoFocus
        Material.foreground: Theme.primary
        // A light tint of the primary colour in both themes (the style's
        // own button colour turns a translucent fill grey on a light theme).
        background: Rectangle {
            implicitHeight: 32
            radius: 6
            color: Qt.alpha(Theme.primary, chip.down ? 0.2 : chip.hovered ? 0.16 : 0.12)
            border.width: chip.visualFocus ? 2 : 0
            border.color: Theme.primary
            opacity: chip.enabled ? 1 : 0.5
        }
    }
}
