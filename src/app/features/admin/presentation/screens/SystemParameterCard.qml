import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One system parameter: the label with its switch or value and pencil, a
// text value on its own line, the description and the last change.
ItemDelegate {
    id: card

    property int index: -1
    property string label: ""
    property bool isBoolean: false
    property bool isOn: false
    property string displayValue: ""
    property string valueLine: ""
    property string description: ""
    property string changedLine: ""

    signal editRequested(int index)

    padding: 16
    Accessible.role: Accessible.ListItem
    Accessible.name: card.valueLine !== "" ? card.label + ", " + card.valueLine : (card.displayValue !== "" ? card.label + ", " + card.displayValue : card.label)
    KeyActivation.group: "parameters"
    onClicked: card.editRequested(card.index)
    Keys.onReturnPressed: card.editRequested(card.index)
    Keys.onEnterPressed: card.editRequested(card.index)

    background: Rectangle {
        radius: 12
        color: Theme.surfaceContainerLow
        border.width: 1
        border.color: Theme.outlineVariant
    }

    contentItem: ColumnLayout {
        spacing: 6

        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            Label {
                Layout.fillWidth: true
                text: card.label
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.bold: true
                color: Theme.primary
            }
            // Shows the stored value only: a tap asks for the change, and
            // the switch moves when the saved list comes back.
            Switch {
                objectName: "parameterSwitch"
                visible: card.isBoolean
                checkable: false
                checked: card.isOn
                // The card is the keyboard's stop; the switch only shows.
                focusPolicy: Qt.NoFocus
                Accessible.name: card.label
                onClicked: card.editRequested(card.index)
            }
            Label {
                visible: !card.isBoolean
                text: card.displayValue
                textFormat: Text.PlainText
                font.bold: true
                color: Theme.primary
            }
            IconImage {
                visible: !card.isBoolean
                source: Theme.iconSource("edit")
                sourceSize.width: 16; sourceSize.height: 16
                Accessible.ignored: true
                color: Theme.primary
                Layout.preferredWidth: 16
                Layout.preferredHeight: 16
            }
        }

        Label {
            Layout.fillWidth: true
            visible: card.valueLine !== ""
            text: card.valueLine
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.onSurface
        }

        Label {
            Layout.fillWidth: true
            text: card.description
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
        }

        Label {
            Layout.fillWidth: true
            visible: card.changedLine !== ""
            text: card.changedLine
            textFormat: Text.PlainText
            font.pixelSize: 11
            color: Theme.onSurfaceVariant
        }
    }
}
