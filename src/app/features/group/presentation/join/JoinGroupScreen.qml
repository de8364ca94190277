import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// Join a group by scanning a QR code or typing its join code. The scanner
// view (and with it the camera) exists only while scanning.
Page {
    id: page

    required property JoinGroupScreenState screenState

    background: Rectangle {
        color: Theme.surface
    }

    header: JoinPageBar {
        title: page.screenState.title
        onBackRequested: page.screenState.close()
    }

    TabletPage {
        objectName: "choiceView"
        anchors.fill: parent
        visible: !page.screenState.scanning
        pageWidth: LayoutRules.Form

        ColumnLayout {
            spacing: 16

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.screenState.intro
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }

            BrandButton {
                objectName: "scanButton"
                Layout.fillWidth: true
                implicitHeight: 64
                text: page.screenState.scanLabel
                icon.source: Theme.iconSource("qr_code_scanner")
                Accessible.name: page.screenState.scanLabel
                onClicked: page.screenState.startScan()
            }

            RowLayout {
                Layout.fillWidth: true
                Layout.topMargin: 8
                spacing: 12

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.outlineVariant
                }
                Label {
                    text: page.screenState.orLabel
                    color: Theme.onSurfaceVariant
                }
                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: 1
                    color: Theme.outlineVariant
                }
            }

            Label {
                Layout.fillWidth: true
                Layout.topMargin: 8
                text: page.screenState.codeLabel
                font.bold: true
                color: Theme.onSurface
            }

            TextField {
                id: codeField

                objectName: "codeField"
                Layout.fillWidth: true
                focus: true
                placeholderText: page.screenState.codeHint
                text: page.screenState.code
                maximumLength: page.screenState.maxCodeLength
                horizontalAlignment: TextInput.AlignHCenter
                inputMethodHints: Qt.ImhPreferUppercase | Qt.ImhNoPredictiveText
                font.family: "monospace"
                font.pixelSize: 22
                font.bold: true
                font.letterSpacing: 4
                Accessible.name: page.screenState.codeLabel
                onTextEdited: page.screenState.code = text
                onAccepted: page.screenState.submitCode()
            }

            OutlinedActionButton {
                objectName: "continueButton"
                Layout.fillWidth: true
                text: page.screenState.continueLabel
                onClicked: page.screenState.submitCode()
            }
        }
    }

    Loader {
        anchors.fill: parent
        active: page.screenState.scanning
        sourceComponent: JoinScannerView {
            screenState: page.screenState // qmllint disable unqualified
        }
    }
}
