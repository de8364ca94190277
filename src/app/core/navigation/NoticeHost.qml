import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// Shows the notice of a notice area at the bottom of the window: full width,
// or floating above the bottom edge with rounded corners.
Item {
    id: host

    required property QmlNoticeArea noticeArea

    readonly property real margin: 16

    Rectangle {
        id: bar

        visible: host.noticeArea.showing
        anchors.bottom: parent.bottom
        anchors.bottomMargin: host.noticeArea.floating ? host.margin : 0
        anchors.horizontalCenter: parent.horizontalCenter
        width: host.noticeArea.floating ? Math.min(host.width - 2 * host.margin, 640) : host.width
        height: row.implicitHeight + 24
        radius: host.noticeArea.hasCornerRadius ? host.noticeArea.cornerRadius : (host.noticeArea.floating ? 4 : 0)
        color: host.noticeArea.hasBackgroundColor ? host.noticeArea.backgroundColor : Theme.inverseSurface

        RowLayout {
            id: row

            anchors.left: parent.left
            anchors.right: parent.right
            anchors.verticalCenter: parent.verticalCenter
            anchors.leftMargin: 16
            anchors.rightMargin: 8
            spacing: 8

            Label {
                Layout.fillWidth: true
                Layout.topMargin: 2
                Layout.bottomMargin: 2
                text: host.noticeArea.text
                textFormat: Text.PlainText  // server messages are shown as they are, never as markup
                wrapMode: Text.Wrap
                font.pixelSize: 14
                font.bold: host.noticeArea.bold
                color: host.noticeArea.hasTextColor ? host.noticeArea.textColor : Theme.inverseOnSurface
            }

            Button {
                visible: host.noticeArea.actionLabel !== ""
                flat: true
                text: host.noticeArea.actionLabel
                Material.foreground: Theme.inversePrimary
                onClicked: host.noticeArea.triggerAction()
            }
        }
    }
}
