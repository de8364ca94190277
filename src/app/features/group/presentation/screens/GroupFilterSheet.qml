import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The group list's filter sheet: it edits the state's copies of the filters;
// "TERAPKAN" hands them over, any other way out drops them.
BottomSheet {
    id: sheet

    required property GroupListScreenState screenState

    host: screenState.sheets
    name: "filter"
    accessibleName: screenState.filterTitle

    ColumnLayout {
        width: parent.width
        spacing: 12

        RowLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 12

            Label {
                Layout.fillWidth: true
                text: sheet.screenState.filterTitle
                font.pixelSize: 20
                font.bold: true
            }

            Button {
                flat: true
                text: sheet.screenState.resetLabel
                Material.foreground: Theme.error
                onClicked: sheet.screenState.resetDraft()
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            visible: sheet.screenState.mayListAll
            spacing: 8

            Label {
                text: sheet.screenState.scopeSection
                font.bold: true
            }

            ChipRow {
                Layout.fillWidth: true

                Repeater {
                    model: sheet.screenState.scopeOptions

                    ChoiceChip {
                        required property var modelData

                        text: modelData.label
                        selected: sheet.screenState.draftScope === modelData.value // qmllint disable unqualified
                        onClicked: sheet.screenState.draftScope = modelData.value // qmllint disable unqualified
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 8

            Label {
                text: sheet.screenState.statusSection
                font.bold: true
            }

            ChipRow {
                Layout.fillWidth: true

                Repeater {
                    model: sheet.screenState.statusOptions

                    ChoiceChip {
                        required property var modelData

                        text: modelData.label
                        selected: sheet.screenState.draftStatus === modelData.value // qmllint disable unqualified
                        onClicked: sheet.screenState.draftStatus = modelData.value // qmllint disable unqualified
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 8

            Label {
                text: sheet.screenState.bucketSection
                font.bold: true
            }

            ChipRow {
                Layout.fillWidth: true

                Repeater {
                    model: sheet.screenState.bucketOptions

                    ChoiceChip {
                        required property var modelData

                        text: modelData.label
                        selected: sheet.screenState.draftBucket === modelData.value // qmllint disable unqualified
                        onClicked: sheet.screenState.draftBucket = modelData.value // qmllint disable unqualified
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 8

            Label {
                text: sheet.screenState.dateSection
                font.bold: true
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                DateField {
                    Layout.fillWidth: true
                    field: sheet.screenState.draftFrom
                }

                DateField {
                    Layout.fillWidth: true
                    field: sheet.screenState.draftTo
                }
            }
        }

        BrandButton {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            Layout.bottomMargin: 24
            Layout.topMargin: 8
            text: sheet.screenState.applyLabel
            onClicked: sheet.screenState.sheets.finish(true)
        }
    }
}
