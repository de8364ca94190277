import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The members offered for the "@" being typed: rows of 52, three shown and a
// scrollbar from four on; `nav` (the mention navigation) stands beside the
// list when given, and the panel is then at least 140 high.
Rectangle {
    id: panel

    required property ListModelBase suggestions
    property Component nav: null

    signal selected(int row)

    readonly property int count: suggestions.count

    implicitHeight: ChatMentionRules.panelHeight(count, nav !== null)
    color: Theme.surface

    // A soft shadow above the panel.
    Rectangle {
        anchors.bottom: parent.top
        width: parent.width
        height: 6
        gradient: Gradient {
            GradientStop { position: 0; color: "transparent" }
            GradientStop { position: 1; color: Qt.rgba(0, 0, 0, Theme.dark ? 0.35 : 0.10) }
        }
    }

    Rectangle {
        width: parent.width
        height: 1
        color: Theme.outlineVariant
        z: 1
    }

    RowLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            ListView {
                id: list

                anchors.bottom: parent.bottom
                width: parent.width
                height: ChatMentionRules.listHeight(panel.count)
                clip: true
                model: panel.suggestions
                boundsBehavior: Flickable.StopAtBounds
                // The rows are the Tab stops and move among themselves with
                // the arrows.
                keyNavigationEnabled: false
                Accessible.role: Accessible.List

                ScrollBar.vertical: ScrollBar {
                    policy: ChatMentionRules.scrolls(panel.count) ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
                }

                delegate: ItemDelegate {
                    id: row

                    required property int index
                    required property string name
                    required property string avatarUrl
                    required property string avatarInitial

                    width: ListView.view.width
                    height: 52
                    leftPadding: 16
                    rightPadding: 16
                    Accessible.name: name
                    KeyActivation.group: "mentionSuggestions"
                    onClicked: panel.selected(index) // qmllint disable unqualified
                    Keys.onReturnPressed: clicked()
                    Keys.onEnterPressed: clicked()

                    contentItem: RowLayout {
                        spacing: 16

                        ChatAvatar {
                            radius: 16
                            url: row.avatarUrl
                            initial: row.avatarInitial
                        }

                        Label {
                            Layout.fillWidth: true
                            text: row.name
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            font.pixelSize: 14
                            font.weight: Font.DemiBold
                            color: Theme.onSurface
                        }
                    }
                }
            }

        }

        Rectangle {
            visible: panel.nav !== null
            Layout.fillHeight: true
            implicitWidth: 1
            color: Theme.outlineVariant
        }

        // The navigation is centred with 12 at its sides; at 140 it fills
        // the panel's minimum height and may reach into its 4-pixel margins.
        Item {
            visible: panel.nav !== null
            Layout.fillHeight: true
            implicitWidth: navLoader.implicitWidth + 24

            Loader {
                id: navLoader

                anchors.centerIn: parent
                active: panel.nav !== null
                sourceComponent: panel.nav
            }
        }
    }
}
