import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The ticket list's filter sheet: it edits the state's working copy;
// "TERAPKAN" applies it, any other way out drops it.
BottomSheet {
    id: sheet

    required property FeedbackListScreenState screenState

    host: screenState.sheets
    name: "filter"
    topRadius: 24
    maxHeightShare: 1.0
    accessibleName: screenState.filterTitle

    component SectionLabel: Label {
        font.pixelSize: 13
        font.weight: Font.DemiBold
        color: Theme.onSurfaceVariant
    }

    component Choices: ChipRow {
        id: choices

        property var options: []
        property string value: ""
        signal chosen(string value)

        Layout.fillWidth: true

        Repeater {
            model: choices.options

            ChoiceChip {
                id: choice

                required property var modelData

                text: modelData.label
                selected: choices.value === modelData.value // qmllint disable unqualified
                showCheck: true
                selectedColor: Theme.brand
                font.bold: selected
                onClicked: choices.chosen(modelData.value) // qmllint disable unqualified

                // "onSelectedColor" reads as a handler name in a binding.
                Binding {
                    target: choice
                    property: "onSelectedColor"
                    value: Theme.onBrand
                }
            }
        }
    }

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
                font.family: Theme.displayFont
                font.pixelSize: 20
                font.bold: true
            }

            Button {
                flat: true
                font.capitalization: Font.MixedCase
                text: sheet.screenState.resetLabel
                Material.foreground: Theme.error
                onClicked: sheet.screenState.resetDraft()
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            visible: sheet.screenState.isAdmin
            spacing: 8

            SectionLabel {
                text: sheet.screenState.scopeSection
            }

            Choices {
                options: sheet.screenState.scopeOptions
                value: sheet.screenState.draftScope
                onChosen: value => sheet.screenState.draftScope = value
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 8

            SectionLabel {
                text: sheet.screenState.statusSection
            }

            Choices {
                options: sheet.screenState.statusOptions
                value: sheet.screenState.draftStatus
                onChosen: value => sheet.screenState.draftStatus = value
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 8

            SectionLabel {
                text: sheet.screenState.replySection
            }

            Choices {
                options: sheet.screenState.replyOptions
                value: sheet.screenState.draftReply
                onChosen: value => sheet.screenState.draftReply = value
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: 24
            Layout.rightMargin: 24
            spacing: 8

            SectionLabel {
                text: sheet.screenState.dateSection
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
            labelPixelSize: 16
            onClicked: sheet.screenState.sheets.finish(true)
        }
    }
}
