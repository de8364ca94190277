import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The create-group sheet: name, description and the first reading day inside
// the window the state set; "Buat Grup" asks the state, which closes the
// sheet only when the name and the day are there.
BottomSheet {
    id: sheet

    required property GroupListScreenState screenState

    host: screenState.sheets
    name: "create"
    accessibleName: screenState.createSheetTitle

    component FieldLabel: Label {
        Layout.fillWidth: true
        Layout.bottomMargin: -6
        font.pixelSize: 14
        font.weight: Font.Medium
        color: Theme.primary
    }

    component FieldIcon: IconImage {
        x: 12
        y: 14
        width: 20
        height: 20
        sourceSize.width: 20
        sourceSize.height: 20
        color: Theme.onSurfaceVariant
        Accessible.ignored: true
    }

    ColumnLayout {
        width: parent.width
        spacing: 12

        Label {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            text: sheet.screenState.createSheetTitle
            font.pixelSize: 20
            font.bold: true
            wrapMode: Text.Wrap
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 12

            FieldLabel {
                text: sheet.screenState.groupNameLabel
            }
            TextField {
                id: nameField

                objectName: "groupNameField"
                Layout.fillWidth: true
                focus: true
                leftPadding: 44
                text: sheet.screenState.newGroupName
                Accessible.name: sheet.screenState.groupNameLabel
                onTextEdited: sheet.screenState.newGroupName = text
                onAccepted: sheet.screenState.submitCreateGroup()
                KeyNavigation.tab: descriptionField.area

                FieldIcon {
                    source: Theme.iconSource("group")
                }
            }

            FieldLabel {
                text: sheet.screenState.groupDescriptionLabel
            }
            ScrollingTextArea {
                id: descriptionField

                objectName: "groupDescriptionField"
                Layout.fillWidth: true
                area.leftPadding: 44
                accessibleName: sheet.screenState.groupDescriptionLabel
                tabTarget: startField
                text: sheet.screenState.newGroupDescription
                onTextChanged: sheet.screenState.newGroupDescription = text

                FieldIcon {
                    source: Theme.iconSource("description")
                }
            }

            FieldLabel {
                text: sheet.screenState.startDateLabel
            }
            DateField {
                id: startField

                objectName: "startDateField"
                Layout.fillWidth: true
                clearable: false
                field: sheet.screenState.newGroupStart
                Accessible.name: sheet.screenState.startDateLabel + ": " + sheet.screenState.newGroupStart.text
                KeyNavigation.tab: createButton
            }
            Label {
                Layout.fillWidth: true
                text: sheet.screenState.startDateHelp
                wrapMode: Text.Wrap
                maximumLineCount: 5
                elide: Text.ElideRight
                font.pixelSize: 12
                color: Theme.onSurfaceVariant
            }
        }

        BrandButton {
            id: createButton

            objectName: "createGroupButton"
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.topMargin: 8
            text: sheet.screenState.createLabel
            Accessible.name: sheet.screenState.createLabel
            onClicked: sheet.screenState.submitCreateGroup()
        }

        Button {
            Layout.alignment: Qt.AlignHCenter
            Layout.bottomMargin: 16
            flat: true
            font.capitalization: Font.MixedCase
            text: sheet.screenState.cancelLabel
            Accessible.name: sheet.screenState.cancelLabel
            onClicked: sheet.screenState.sheets.dismiss()
        }
    }
}
