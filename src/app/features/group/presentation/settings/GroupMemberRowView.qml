import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One member of a list on the group settings page: the avatar (a tap shows
// it large), the name with the creator's chip or the inviter line, and at
// the end "menunggu", or "moderator" and a chevron.
ItemDelegate {
    id: rowView

    required property int row
    required property string name
    required property string picture
    required property string initials
    required property string subtitle
    required property bool isCreator
    required property bool isPending
    required property bool isLast
    required property bool showsModerator
    property string creatorLabel: ""
    property string pendingLabel: ""
    property string moderatorLabel: ""
    property string photoLabel: ""
    property string group: ""

    signal tapped(int row)
    signal avatarTapped(int row)

    leftPadding: 0
    rightPadding: 0
    hoverEnabled: !isPending
    focusPolicy: isPending ? Qt.NoFocus : Qt.StrongFocus
    Accessible.name: rowView.name
    Accessible.description: rowView.isCreator ? rowView.creatorLabel : rowView.subtitle
    KeyActivation.group: rowView.group
    onClicked: if (!rowView.isPending) rowView.tapped(rowView.row)

    contentItem: RowLayout {
        spacing: 12

        InitialsAvatar {
            diameter: 28
            source: rowView.picture
            initials: rowView.initials
            initialsPixelSize: 10
            borderWidth: 1.5
            borderColor: Theme.onSurface
            ringColor: Theme.surfaceContainerLow
            fillColor: Theme.surface
            // Rounds the focus ring.
            property real radius: diameter / 2
            Accessible.role: Accessible.Button
            Accessible.name: rowView.photoLabel + " " + rowView.name
            KeyActivation.onActivated: rowView.avatarTapped(rowView.row)

            MouseArea {
                anchors.fill: parent
                cursorShape: Qt.PointingHandCursor
                onClicked: rowView.avatarTapped(rowView.row)
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: rowView.name
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 16
                color: Theme.primary
            }
            Rectangle {
                visible: rowView.isCreator
                implicitWidth: chipRow.implicitWidth + 12
                implicitHeight: chipRow.implicitHeight + 4
                radius: height / 2
                color: Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.1)
                border.width: 1
                border.color: Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.5)

                RowLayout {
                    id: chipRow

                    anchors.centerIn: parent
                    spacing: 4

                    IconImage {
                        source: Theme.iconSource("star")
                        sourceSize.width: 12
                        sourceSize.height: 12
                        color: Theme.goldOnSurface
                        Accessible.ignored: true
                    }
                    Label {
                        text: rowView.creatorLabel
                        font.pixelSize: 11
                        color: Theme.goldOnSurface
                    }
                }
            }
            Label {
                Layout.fillWidth: true
                visible: !rowView.isCreator
                text: rowView.subtitle
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                color: Theme.onSurfaceVariant
            }
        }

        Label {
            visible: rowView.isPending || rowView.showsModerator
            text: rowView.isPending ? rowView.pendingLabel : rowView.moderatorLabel
            font.italic: true
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
        }
        IconImage {
            visible: !rowView.isPending
            source: Theme.iconSource("chevron_right")
            sourceSize.width: 20
            sourceSize.height: 20
            color: Theme.onSurfaceVariant
            Accessible.ignored: true
        }
    }

    Rectangle {
        visible: !rowView.isLast
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 1
        color: Theme.outlineVariant
    }
}
