import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The formatter toolbar of the rich-text fields: bold, italic and underline
// on the field's selection, a divider, and the colour button, which asks the
// page for its colour dialog. Without a selection the buttons do nothing.
Rectangle {
    id: toolbar

    required property HtmlTextEditingController controller

    signal colorRequested()

    implicitHeight: row.implicitHeight + 8
    radius: 12
    color: "transparent"
    border.width: 1
    border.color: Theme.outline

    component FormatButton: ToolButton {
        required property string tip
        icon.color: Theme.onSurface
        display: AbstractButton.IconOnly
        text: tip
        Accessible.name: tip
        ToolTip.visible: hovered || visualFocus
        ToolTip.text: tip
        ToolTip.delay: 500
        Layout.alignment: Qt.AlignVCenter
    }

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.margins: 4

        Item { Layout.fillWidth: true }
        FormatButton {
            objectName: "boldButton"
            tip: toolbar.controller.toolbarTexts.bold // qmllint disable
            icon.source: Theme.iconSource("format_bold")
            onClicked: toolbar.controller.toggleBold()
        }
        Item { Layout.fillWidth: true }
        FormatButton {
            objectName: "italicButton"
            tip: toolbar.controller.toolbarTexts.italic // qmllint disable
            icon.source: Theme.iconSource("format_italic")
            onClicked: toolbar.controller.toggleItalic()
        }
        Item { Layout.fillWidth: true }
        FormatButton {
            objectName: "underlineButton"
            tip: toolbar.controller.toolbarTexts.underline // qmllint disable
            icon.source: Theme.iconSource("format_underlined")
            onClicked: toolbar.controller.toggleUnderline()
        }
        Item { Layout.fillWidth: true }
        Rectangle {
            Layout.preferredWidth: 1
            Layout.preferredHeight: 24
            color: Theme.outlineVariant
        }
        Item { Layout.fillWidth: true }
        FormatButton {
            objectName: "colorButton"
            tip: toolbar.controller.toolbarTexts.color // qmllint disable
            icon.source: Theme.iconSource("palette")
            onClicked: toolbar.colorRequested()
        }
        Item { Layout.fillWidth: true }
    }
}
