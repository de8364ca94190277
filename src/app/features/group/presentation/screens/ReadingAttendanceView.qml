import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The "Absen" tab: the question with "Beritahu Grup", the thank-you after
// the attendance, or, once the member left the group, what remains.
Item {
    id: root

    required property ReadingDetailScreenState screenState

    readonly property int view: screenState.attendanceView

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(root.width - 48, 480)
        spacing: 16

        IconImage {
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: 72
            Layout.preferredHeight: 72
            sourceSize.width: 72
            sourceSize.height: 72
            source: Theme.iconSource(root.view === ReadingDetailScreenState.Ask ? "notifications" : (root.view === ReadingDetailScreenState.Left ? "logout" : "check_circle"))
            color: root.view === ReadingDetailScreenState.Ask ? Theme.primary : (root.view === ReadingDetailScreenState.Left ? Theme.onSurfaceVariant : Theme.success)
            Accessible.ignored: true
        }

        Label {
            objectName: "attendanceHeading"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.screenState.attendanceHeading
            font.family: Theme.displayFont
            font.pixelSize: 22
            font.bold: true
            color: Theme.onSurface
        }

        Label {
            objectName: "attendanceText"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.Wrap
            text: root.screenState.attendanceText
            font.pixelSize: 15
            color: Theme.onSurfaceVariant
        }

        BrandButton {
            objectName: "notifyButton"
            Layout.fillWidth: true
            Layout.topMargin: 8
            visible: root.view === ReadingDetailScreenState.Ask
            text: root.screenState.notifyLabel
            busy: root.screenState.isSubmitting
            enabled: !root.screenState.isSubmitting
            Accessible.name: text
            onClicked: root.screenState.notifyGroup()
        }
    }
}
