import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// A ticket's first tab: title, sender and time, the closed notice, the
// screenshots (a click opens the viewer) and the description.
Item {
    id: tab

    required property FeedbackDetailScreenState screenState
    // The text has the keyboard: its own refresher takes F5 and Ctrl+R.
    readonly property bool listHasFocus: flick.activeFocus

    Flickable {
        id: flick

        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        boundsBehavior: Flickable.DragAndOvershootBounds

        ColumnLayout {
            id: column

            x: 16
            y: 16
            width: flick.width - 32
            spacing: 12

            Label {
                Layout.fillWidth: true
                text: tab.screenState.ticketTitle
                wrapMode: Text.Wrap
                color: Theme.primary
                font.family: Theme.displayFont
                font.pixelSize: 20
                font.bold: true
            }

            Label {
                Layout.fillWidth: true
                visible: text !== ""
                text: tab.screenState.metaLine
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
                font.pixelSize: 12
            }

            Rectangle {
                Layout.fillWidth: true
                visible: tab.screenState.isClosed
                implicitHeight: closedRow.implicitHeight + 24
                radius: 12
                color: Theme.surfaceContainerHighest

                RowLayout {
                    id: closedRow

                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 8

                    IconImage {
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        Accessible.ignored: true
                        source: Theme.iconSource("lock")
                        color: Theme.onSurfaceVariant
                    }

                    Label {
                        Layout.fillWidth: true
                        text: tab.screenState.closedNotice
                        wrapMode: Text.Wrap
                        color: Theme.onSurfaceVariant
                    }
                }
            }

            Repeater {
                model: tab.screenState.images

                FeedbackPicture {
                    required property string modelData

                    Layout.fillWidth: true
                    url: modelData
                    onOpened: tab.screenState.openImage(modelData) // qmllint disable unqualified
                }
            }

            TextEdit {
                Layout.fillWidth: true
                text: tab.screenState.description
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                textFormat: TextEdit.PlainText
                color: Theme.onSurface
                selectionColor: Theme.primary
                selectedTextColor: Theme.onPrimary
                font.family: Theme.bodyFont
                font.pixelSize: 15
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }
    }

    PullToRefresh {
        anchors.fill: parent
        flickable: flick
        controller: tab.screenState.refresher
    }
}
