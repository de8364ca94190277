import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// "Parameter Sistem": the system parameters as cards; a tap (or Enter on a
// focused card) edits one, pulling the list down loads it again.
AdaptiveScaffold {
    id: page

    required property SystemParameterScreenState screenState

    currentRoute: "/developer/system-parameters"

    appBar: Item {
        implicitHeight: 56

        Label {
            anchors.fill: parent
            leftPadding: 16
            rightPadding: 16
            verticalAlignment: Text.AlignVCenter
            text: page.screenState.title
            font.family: Theme.displayFont
            font.pixelSize: 20
            font.bold: true
            color: Theme.primary
        }
    }

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: 760

        Item {
            BusyIndicator {
                anchors.centerIn: parent
                visible: page.screenState.isLoading
                running: visible
                Material.accent: Theme.primary
            }

            ListView {
                id: list

                objectName: "parameterList"
                anchors.fill: parent
                visible: !page.screenState.isLoading
                clip: true
                focus: true
                spacing: 8
                topMargin: 16
                bottomMargin: 24
                leftMargin: 16
                rightMargin: 16
                keyNavigationEnabled: true
                model: page.screenState.error === "" ? page.screenState.items : null
                Accessible.role: Accessible.List
                Accessible.name: page.screenState.title

                header: Label {
                    width: ListView.view.width - 32
                    bottomPadding: 12
                    topPadding: page.screenState.error === "" ? 0 : 120 // qmllint disable unqualified
                    horizontalAlignment: page.screenState.error === "" ? Text.AlignLeft : Text.AlignHCenter // qmllint disable unqualified
                    text: page.screenState.error === "" ? page.screenState.note : page.screenState.error // qmllint disable unqualified
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                }

                delegate: Item {
                    id: row

                    required property int index
                    required property string label
                    required property bool isBoolean
                    required property bool isOn
                    required property string displayValue
                    required property string valueLine
                    required property string description
                    required property string changedLine

                    width: ListView.view.width - 32
                    implicitHeight: card.implicitHeight

                    SystemParameterCard {
                        id: card

                        width: parent.width
                        index: row.index
                        label: row.label
                        isBoolean: row.isBoolean
                        isOn: row.isOn
                        displayValue: row.displayValue
                        valueLine: row.valueLine
                        description: row.description
                        changedLine: row.changedLine
                        onEditRequested: index => page.screenState.edit(index) // qmllint disable unqualified
                    }
                }
            }

            PullToRefresh {
                anchors.fill: list
                flickable: list
                controller: page.screenState.refresher
            }
        }
    }

    ValueEditorDialog {
        host: page.screenState.editor
    }

    Loader {
        active: page.screenState.timePicker !== null
        sourceComponent: TimePickerDialog {
            picker: page.screenState.timePicker // qmllint disable unqualified
            Component.onCompleted: open()
        }
    }
}
