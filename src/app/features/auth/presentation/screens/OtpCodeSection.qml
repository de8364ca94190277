import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The code part of the one-time-code pages: the code input, its help line,
// "Verifikasi" and the resend button with its countdown.
ColumnLayout {
    id: section

    property string code: ""
    property bool busy: false
    property bool markFilled: false
    property string helpText: ""
    property string verifyLabel: ""
    property string resendText: ""
    property bool waiting: false
    signal codeEdited(string code)
    signal verifyRequested()
    signal resendRequested()

    spacing: 0

    OtpCodeInput {
        id: codeInput

        Layout.fillWidth: true
        enabled: !section.busy
        code: section.code
        markFilled: section.markFilled
        onEdited: value => section.codeEdited(value)
        Component.onCompleted: focusInput()
    }

    Item { implicitHeight: 16 }

    Label {
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignHCenter
        text: section.helpText
        wrapMode: Text.Wrap
        font.pixelSize: 14
        color: Theme.onSurfaceVariant
    }

    Item { implicitHeight: 24 }

    BrandButton {
        objectName: "verifyButton"
        Layout.fillWidth: true
        text: section.verifyLabel
        busy: section.busy
        onClicked: section.verifyRequested()
    }

    Item { implicitHeight: 12 }

    Button {
        objectName: "resendButton"
        Layout.alignment: Qt.AlignHCenter
        flat: true
        enabled: !section.busy && !section.waiting
        text: section.resendText
        font.capitalization: Font.MixedCase
        font.bold: !section.waiting
        Material.foreground: section.waiting ? Theme.outline : Theme.primary
        onClicked: section.resendRequested()
    }
}
