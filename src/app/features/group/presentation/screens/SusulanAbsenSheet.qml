import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The late-attendance sheet: the readings still to be confirmed (the current
// one last), a switch for each opened one and "Buka Menu" for the others,
// and "Beritahu Grup" once every switch is on.
BottomSheet {
    id: root

    required property SusulanAbsenSheetState absenSheet

    host: absenSheet.host
    name: "susulanAbsen"
    accessibleName: absenSheet.heading

    ColumnLayout {
        width: parent.width
        spacing: 12

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: root.absenSheet.heading
            wrapMode: Text.Wrap
            font.family: Theme.displayFont
            font.pixelSize: 20
            font.bold: true
            color: Theme.onSurface
        }

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            text: root.absenSheet.explanation
            wrapMode: Text.Wrap
            font.pixelSize: 14
            color: Theme.onSurfaceVariant
        }

        Repeater {
            model: root.absenSheet.rows

            RowLayout {
                id: row

                required property int index
                required property string icon
                required property string name
                required property string label
                required property bool opened
                required property bool checked

                Layout.fillWidth: true
                Layout.leftMargin: 20
                Layout.rightMargin: 12
                spacing: 12

                Label {
                    text: row.icon
                    font.pixelSize: 26
                }

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: 2

                    Label {
                        Layout.fillWidth: true
                        text: row.name
                        elide: Text.ElideRight
                        font.pixelSize: 15
                        font.bold: true
                        color: Theme.onSurface
                    }
                    Label {
                        Layout.fillWidth: true
                        visible: row.label !== ""
                        text: row.label
                        elide: Text.ElideRight
                        font.pixelSize: 13
                        color: Theme.onSurfaceVariant
                    }
                }

                Switch {
                    objectName: "tick" + row.index
                    visible: row.opened
                    checked: row.checked
                    Accessible.name: row.name
                    onToggled: root.absenSheet.setChecked(row.index, checked) // qmllint disable unqualified
                }

                Button {
                    objectName: "open" + row.index
                    visible: !row.opened
                    flat: true
                    text: root.absenSheet.openLabel // qmllint disable unqualified
                    Accessible.name: text + " " + row.name
                    onClicked: root.absenSheet.openMenu(row.index) // qmllint disable unqualified

                    background: Rectangle {
                        implicitHeight: 36
                        radius: 18
                        color: "transparent"
                        border.color: Theme.primary
                        border.width: 1
                    }
                }
            }
        }

        BrandButton {
            objectName: "confirmButton"
            Layout.fillWidth: true
            Layout.leftMargin: 20
            Layout.rightMargin: 20
            Layout.topMargin: 4
            Layout.bottomMargin: 20
            visible: root.absenSheet.allChecked
            text: root.absenSheet.confirmLabel
            Accessible.name: text
            onClicked: root.absenSheet.confirm()
        }

        Item {
            Layout.preferredHeight: 8
            visible: !root.absenSheet.allChecked
        }
    }
}
