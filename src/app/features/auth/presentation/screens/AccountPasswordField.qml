import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// A labelled password field of the account pages with its eye button and,
// when `iconName` is given, an icon at its start. The owner keeps the text
// and the hiding flag.
ColumnLayout {
    id: control

    property string label: ""
    property string hint: ""
    property string text: ""
    property bool obscured: true
    property string iconName: ""
    property alias field: input
    signal edited(string text)
    signal toggleRequested()
    signal accepted()

    spacing: 8

    Label {
        visible: control.label !== ""
        text: control.label
        font.pixelSize: 16
        font.weight: Font.Medium
        color: Theme.primary
    }

    PasswordField {
        id: input

        Layout.fillWidth: true
        enabled: control.enabled
        placeholderText: control.hint
        obscured: control.obscured
        text: control.text
        onTextEdited: control.edited(text)
        onToggleRequested: control.toggleRequested()
        onAccepted: control.accepted()
        Accessible.name: control.label
        leftPadding: control.iconName !== "" ? 48 : 16
        topPadding: 14
        bottomPadding: 14
        background: OutlinedFieldBackground { field: input }

        IconImage {
            Accessible.ignored: true
            objectName: "leadingIcon"
            visible: control.iconName !== ""
            anchors.left: parent.left
            anchors.leftMargin: 14
            anchors.verticalCenter: parent.verticalCenter
            width: 22
            height: 22
            sourceSize.width: 22
            sourceSize.height: 22
            source: control.iconName !== "" ? Theme.iconSource(control.iconName) : ""
            color: Theme.onSurfaceVariant
        }
    }
}
