import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One choice of the welcome dialog: icon, title, subtitle or the download
// percentage with its bar, and a chevron or a spinner at the end.
AbstractButton {
    id: row

    required property OnboardingOptionState option
    readonly property color toneColor: option.usesErrorColor ? Theme.error : Theme.primary

    implicitHeight: Math.max(64, content.implicitHeight + 24)
    focusPolicy: Qt.StrongFocus
    Accessible.role: Accessible.Button
    Accessible.name: option.title
    Accessible.description: option.detailText
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()
    onClicked: option.open()

    background: Rectangle {
        radius: 12
        color: row.down ? Qt.rgba(row.toneColor.r, row.toneColor.g, row.toneColor.b, 0.10) : (row.hovered ? Qt.rgba(row.toneColor.r, row.toneColor.g, row.toneColor.b, 0.05) : "transparent")
        border.width: row.activeFocus ? 2 : 1
        border.color: row.activeFocus ? Theme.primary : Theme.outlineVariant
    }

    contentItem: RowLayout {
        id: content
        spacing: 14
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 14

        IconImage {
            Accessible.ignored: true
            source: Theme.iconSource(row.option.iconName)
            sourceSize.width: 32
            sourceSize.height: 32
            color: row.toneColor
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 4
            Label {
                Layout.fillWidth: true
                text: row.option.title
                font.weight: Font.DemiBold
                color: Theme.primary
                elide: Text.ElideRight
            }
            Label {
                Layout.fillWidth: true
                text: row.option.detailText
                font.pixelSize: 13
                color: Theme.onSurfaceVariant
                elide: Text.ElideRight
            }
            ProgressBar {
                Layout.fillWidth: true
                visible: row.option.showsProgress
                value: row.option.fraction
                Material.accent: row.toneColor
                implicitHeight: 4
            }
        }

        BusyIndicator {
            visible: row.option.busy
            running: row.option.busy
            implicitWidth: 24
            implicitHeight: 24
            Material.accent: row.toneColor
        }

        IconImage {
            Accessible.ignored: true
            visible: !row.option.busy
            source: Theme.iconSource("chevron_right")
            sourceSize.width: 24
            sourceSize.height: 24
            color: Theme.onSurfaceVariant
        }
    }
}
