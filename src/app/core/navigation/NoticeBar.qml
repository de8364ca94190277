import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The bar of a shown notice: its text and, when it has one, its action. Its
// width and place are its host's (NoticeHost.qml).
Rectangle {
    id: bar

    required property QmlNoticeArea noticeArea

    height: row.implicitHeight + 24
    radius: bar.noticeArea.hasCornerRadius ? bar.noticeArea.cornerRadius : (bar.noticeArea.floating ? 4 : 0)
    color: bar.noticeArea.hasBackgroundColor ? bar.noticeArea.backgroundColor : Theme.inverseSurface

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
            text: bar.noticeArea.text
            textFormat: Text.PlainText  // server messages are shown as they are, never as markup
            wrapMode: Text.Wrap
            font.pixelSize: 14
            font.bold: bar.noticeArea.bold
            color: bar.noticeArea.hasTextColor ? bar.noticeArea.textColor : Theme.inverseOnSurface
        }

        Button {
            visible: bar.noticeArea.actionLabel !== ""
            flat: true
            text: bar.noticeArea.actionLabel
            Material.foreground: Theme.inversePrimary
            onClicked: bar.noticeArea.triggerAction()
        }
    }
}
