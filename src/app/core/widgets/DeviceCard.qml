import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One device of the activity page: model, system, status badge and its
// label-and-value rows (a DeviceCardRow).
Rectangle {
    id: card

    required property DeviceActivityScreenState screenState
    required property string icon
    required property string model
    required property string subtitle
    required property string badge
    required property int badgeTone
    required property var details

    readonly property color badgeColor: screenState.toneColor(badgeTone, Theme.dark)

    implicitHeight: content.implicitHeight + 32
    radius: 16
    color: Theme.surfaceContainerLow
    border.color: Theme.outlineVariant

    ColumnLayout {
        id: content

        anchors.fill: parent
        anchors.margins: 16
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 12

            Rectangle {
                Layout.preferredWidth: 40
                Layout.preferredHeight: 40
                radius: 10
                color: Theme.surfaceContainerHighest

                IconImage {
                    Accessible.ignored: true
                    anchors.centerIn: parent
                    width: 22
                    height: 22
                    source: Theme.iconSource(card.icon)
                    sourceSize.width: 22
                    sourceSize.height: 22
                    color: Theme.onSurfaceVariant
                }
            }
            ColumnLayout {
                Layout.fillWidth: true
                spacing: 0
                Label {
                    Layout.fillWidth: true
                    text: card.model
                    font.bold: true
                    elide: Text.ElideRight
                    color: Theme.onSurface
                }
                Label {
                    Layout.fillWidth: true
                    text: card.subtitle
                    font.pixelSize: 13
                    elide: Text.ElideRight
                    color: Theme.onSurfaceVariant
                }
            }
            Label {
                text: card.badge
                font.pixelSize: 12
                font.bold: true
                color: card.badgeColor
                leftPadding: 10
                rightPadding: 10
                topPadding: 4
                bottomPadding: 4
                background: Rectangle {
                    radius: height / 2
                    color: Qt.alpha(card.badgeColor, 0.12)
                }
            }
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: 1
            color: Theme.outlineVariant
        }

        Repeater {
            model: card.details

            RowLayout {
                id: line

                required property var modelData

                Layout.fillWidth: true
                spacing: 8
                Label {
                    Layout.preferredWidth: 110
                    text: line.modelData.label
                    font.pixelSize: 13
                    color: Theme.onSurfaceVariant
                }
                Label {
                    Layout.fillWidth: true
                    text: line.modelData.value
                    font.pixelSize: 13
                    wrapMode: Text.Wrap
                    color: Theme.onSurface
                }
            }
        }
    }
}
