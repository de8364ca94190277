import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// A group's current join code: the QR image, the code to copy, how it may be
// used, and "Bagikan" / "Buat kode baru".
Page {
    id: page

    required property JoinCodeShareScreenState screenState

    background: Rectangle {
        color: Theme.surface
    }

    header: JoinPageBar {
        title: page.screenState.title
        onBackRequested: page.screenState.close()
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: page.screenState.loading
        running: visible
    }

    Label {
        objectName: "errorText"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: !page.screenState.loading && page.screenState.hasError
        horizontalAlignment: Text.AlignHCenter
        text: page.screenState.error
        wrapMode: Text.Wrap
        textFormat: Text.PlainText
        color: Theme.onSurface
    }

    TabletPage {
        objectName: "codeView"
        anchors.fill: parent
        visible: !page.screenState.loading && !page.screenState.hasError
        pageWidth: LayoutRules.Form

        ColumnLayout {
            spacing: 16

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.screenState.groupName
                wrapMode: Text.Wrap
                textFormat: Text.PlainText
                font.family: Theme.displayFont
                font.pixelSize: 24
                font.bold: true
                color: Theme.onSurface
            }
            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.screenState.instruction
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }

            Rectangle {
                Layout.alignment: Qt.AlignHCenter
                implicitWidth: 248
                implicitHeight: 248
                radius: 16
                color: Theme.surface
                border.color: Theme.outlineVariant

                QrImage {
                    objectName: "qrImage"
                    anchors.fill: parent
                    anchors.margins: 12
                    value: page.screenState.qrValue
                    opacity: page.screenState.used ? 0.25 : 1
                    Accessible.role: Accessible.Graphic
                    Accessible.name: page.screenState.displayCode
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 4

                TextEdit {
                    objectName: "displayCode"
                    readOnly: true
                    selectByMouse: true
                    text: page.screenState.displayCode
                    textFormat: TextEdit.PlainText
                    font.family: "monospace"
                    font.pixelSize: 28
                    font.bold: true
                    font.letterSpacing: 4
                    color: Theme.primary
                    opacity: page.screenState.used ? 0.5 : 1
                    selectionColor: Theme.primaryContainer
                    selectedTextColor: Theme.onPrimaryContainer
                    Accessible.name: page.screenState.displayCode
                }
                ToolButton {
                    objectName: "copyButton"
                    icon.source: Theme.iconSource("content_copy")
                    icon.color: Theme.primary
                    Accessible.name: page.screenState.copyTooltip
                    ToolTip.text: page.screenState.copyTooltip
                    ToolTip.visible: hovered
                    onClicked: page.screenState.copyCode()
                }
            }

            Rectangle {
                objectName: "singleUseBox"
                Layout.fillWidth: true
                visible: page.screenState.singleUse
                implicitHeight: singleUseText.implicitHeight + 24
                radius: 12
                color: page.screenState.used ? Qt.rgba(Theme.error.r, Theme.error.g, Theme.error.b, 0.12)
                                             : Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.18)

                Label {
                    id: singleUseText

                    anchors.fill: parent
                    anchors.margins: 12
                    text: page.screenState.usageText
                    wrapMode: Text.Wrap
                    textFormat: Text.PlainText
                    color: Theme.onSurface
                }
            }
            Label {
                objectName: "usageLine"
                Layout.fillWidth: true
                visible: !page.screenState.singleUse
                horizontalAlignment: Text.AlignHCenter
                text: page.screenState.usageText
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }

            BrandButton {
                objectName: "shareButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                enabled: page.screenState.canShare
                text: page.screenState.shareLabel
                icon.source: Theme.iconSource("share")
                Accessible.name: page.screenState.shareLabel
                onClicked: page.screenState.share()
            }
            OutlinedActionButton {
                objectName: "regenerateButton"
                Layout.fillWidth: true
                text: page.screenState.regenerateLabel
                icon.source: Theme.iconSource("refresh")
                onClicked: page.screenState.regenerate()
            }
        }
    }

    ConfirmDialog {
        host: page.screenState.confirm
    }
}
