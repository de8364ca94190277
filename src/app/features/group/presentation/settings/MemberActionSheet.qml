import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// What a tap on a member offers: the member's name, then the entries the
// page computed (statistics, role, removal, blocking, unblocking).
BottomSheet {
    id: sheet

    required property GroupSettingsScreenState screenState

    host: screenState.sheets
    name: "member"
    accessibleName: String(host.arguments.title ?? "") // qmllint disable type

    ColumnLayout {
        width: parent.width
        spacing: 0

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 8
            text: String(sheet.host.arguments.title ?? "") // qmllint disable type
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 18
            font.bold: true
        }

        Repeater {
            model: sheet.host.arguments.entries ?? [] // qmllint disable type

            delegate: ItemDelegate {
                id: entry

                required property var modelData

                Layout.fillWidth: true
                enabled: entry.modelData.action !== ""
                leftPadding: 24
                rightPadding: 24
                Accessible.name: entry.modelData.label
                Accessible.description: entry.modelData.subtitle
                onClicked: sheet.screenState.finishSheet(entry.modelData.action) // qmllint disable unqualified

                contentItem: RowLayout {
                    spacing: 16

                    ToolButton {
                        enabled: false
                        focusPolicy: Qt.NoFocus
                        background: null
                        padding: 0
                        icon.source: Theme.iconSource(entry.modelData.icon)
                        icon.width: 24
                        icon.height: 24
                        icon.color: entry.modelData.tone === "warning" ? Theme.warning
                                  : entry.modelData.tone === "error" ? Theme.error
                                  : entry.modelData.tone === "success" ? Theme.success : Theme.onSurfaceVariant
                    }
                    ColumnLayout {
                        Layout.fillWidth: true
                        spacing: 2

                        Label {
                            Layout.fillWidth: true
                            text: entry.modelData.label
                            font.pixelSize: 15
                            color: Theme.onSurface
                        }
                        Label {
                            Layout.fillWidth: true
                            visible: entry.modelData.subtitle !== ""
                            text: entry.modelData.subtitle
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                            color: Theme.onSurfaceVariant
                        }
                    }
                }
            }
        }
    }
}
