import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The one-time-code input: the fixed "tvl-" prefix, then four boxes over one
// hidden input. Only digits get in (pasted letters are dropped); the owner
// keeps the code (`code`) and hears every edit (`edited`). The row shrinks
// as a whole when the width is short. `markFilled` draws filled boxes with
// the focused border too.
Item {
    id: control

    property string code: ""
    property bool markFilled: false
    property alias inputFocus: input.focus
    signal edited(string code)

    readonly property real naturalWidth: row.implicitWidth
    readonly property real shrink: width > 0 && width < naturalWidth ? width / naturalWidth : 1

    implicitWidth: naturalWidth
    implicitHeight: row.implicitHeight * shrink
    activeFocusOnTab: false

    function focusInput() { input.forceActiveFocus() }

    Row {
        id: row

        anchors.horizontalCenter: parent.horizontalCenter
        anchors.top: parent.top
        transformOrigin: Item.Top
        scale: control.shrink
        spacing: 8

        Label {
            anchors.verticalCenter: parent.verticalCenter
            text: OtpCodeRules.prefix
            font.family: Theme.displayFont
            font.pixelSize: 36
            font.bold: true
            font.letterSpacing: 1
            color: Theme.primary
        }

        Item {
            implicitWidth: boxes.implicitWidth
            implicitHeight: boxes.implicitHeight

            Row {
                id: boxes

                spacing: 12

                Repeater {
                    model: OtpCodeRules.length

                    Rectangle {
                        id: box

                        required property int index
                        readonly property bool current: input.activeFocus && box.index === Math.min(control.code.length, OtpCodeRules.length - 1) // qmllint disable unqualified
                        readonly property bool strong: box.current || (control.markFilled && box.index < control.code.length) // qmllint disable unqualified

                        width: 56
                        height: 64
                        radius: 12
                        color: Theme.surfaceContainerLow
                        border.width: strong ? 2 : 1
                        border.color: strong ? Theme.primary : Qt.alpha(Theme.primary, 0.35)
                        opacity: control.enabled ? 1 : 0.6 // qmllint disable unqualified

                        Label {
                            anchors.centerIn: parent
                            text: control.code.charAt(box.index) // qmllint disable unqualified
                            font.pixelSize: 28
                            font.bold: true
                            color: Theme.onSurface
                        }
                    }
                }
            }

            // The one input behind the boxes: it takes the keys and pastes.
            TextInput {
                id: input

                objectName: "otpCodeField"
                anchors.fill: parent
                opacity: 0
                enabled: control.enabled
                text: control.code
                inputMethodHints: Qt.ImhDigitsOnly | Qt.ImhNoPredictiveText
                cursorVisible: false
                validator: OtpDigitsValidator {}
                onTextEdited: control.edited(text)
                Accessible.role: Accessible.EditableText
                Accessible.name: "Kode OTP"
                Accessible.description: OtpCodeRules.prefix + text
            }
        }
    }
}
