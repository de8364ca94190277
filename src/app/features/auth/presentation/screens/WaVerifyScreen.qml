import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The WhatsApp verification page: instructions, waiting while the server is
// asked, or the end of a request that ran out. The state decides the view.
Page {
    id: page

    required property WaVerifyScreenState screenState
    readonly property int view: screenState.view

    background: Rectangle {
        color: Theme.surface
    }

    header: AuthAppBar {
        title: page.screenState.title
        onBackRequested: page.screenState.goBack()
    }

    TabletPage {
        anchors.fill: parent
        pageWidth: LayoutRules.Form

        ColumnLayout {
            spacing: 0

            // Instructions.
            ColumnLayout {
                objectName: "instructionsView"
                Layout.fillWidth: true
                visible: page.view === WaVerifyScreenState.Instructions
                spacing: 16

                IconImage {
                    Accessible.ignored: true
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 72
                    Layout.preferredHeight: 72
                    sourceSize.width: 72
                    sourceSize.height: 72
                    source: Theme.iconSource("verified_user")
                    color: Theme.primary
                }

                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: page.screenState.instructionsText
                    wrapMode: Text.Wrap
                    font.pixelSize: 16
                    color: Theme.onSurface
                }

                WaMessagePreview {
                    Layout.fillWidth: true
                    label: page.screenState.previewLabel
                    message: page.screenState.messagePreview
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: infoRow.implicitHeight + 24
                    radius: 12
                    color: Theme.tertiaryContainer

                    RowLayout {
                        id: infoRow

                        x: 12
                        y: 12
                        width: parent.width - 24
                        spacing: 12

                        IconImage {
                            Accessible.ignored: true
                            Layout.alignment: Qt.AlignTop
                            Layout.preferredWidth: 20
                            Layout.preferredHeight: 20
                            sourceSize.width: 20
                            sourceSize.height: 20
                            source: Theme.iconSource("info")
                            color: Theme.onTertiaryContainer
                        }

                        Label {
                            Layout.fillWidth: true
                            text: page.screenState.sendFromText
                            wrapMode: Text.Wrap
                            color: Theme.onTertiaryContainer
                        }
                    }
                }

                WhatsAppButton {
                    objectName: "sendButton"
                    Layout.fillWidth: true
                    text: page.screenState.sendLabel
                    onClicked: page.screenState.sendWhatsApp()
                }

                Button {
                    Layout.alignment: Qt.AlignHCenter
                    flat: true
                    text: page.screenState.changeNumberLabel
                    font.capitalization: Font.MixedCase
                    Material.foreground: Theme.primary
                    onClicked: page.screenState.goBack()
                }
            }

            // Waiting.
            ColumnLayout {
                objectName: "waitingView"
                Layout.fillWidth: true
                visible: page.view === WaVerifyScreenState.Waiting
                spacing: 16

                BusyIndicator {
                    Layout.alignment: Qt.AlignHCenter
                    running: parent.visible
                    Accessible.name: page.screenState.waitingTitle
                }

                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: page.screenState.waitingTitle
                    wrapMode: Text.Wrap
                    font.family: Theme.displayFont
                    font.pixelSize: 20
                    font.bold: true
                    color: Theme.onSurface
                }

                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: page.screenState.waitingText
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                }

                RowLayout {
                    objectName: "offlineLine"
                    Layout.alignment: Qt.AlignHCenter
                    visible: page.screenState.offline
                    spacing: 8

                    IconImage {
                        Accessible.ignored: true
                        Layout.preferredWidth: 18
                        Layout.preferredHeight: 18
                        sourceSize.width: 18
                        sourceSize.height: 18
                        source: Theme.iconSource("cloud_off")
                        color: Theme.error
                    }

                    Label {
                        text: page.screenState.offlineText
                        color: Theme.error
                    }
                }

                Rectangle {
                    objectName: "longWaitHint"
                    Layout.fillWidth: true
                    visible: page.screenState.longWaitHintShown
                    implicitHeight: hintLabel.implicitHeight + 24
                    radius: 12
                    color: Qt.alpha(Theme.warning, 0.15)
                    border.width: 1
                    border.color: Qt.alpha(Theme.warning, 0.4)

                    Label {
                        id: hintLabel

                        x: 12
                        y: 12
                        width: parent.width - 24
                        text: page.screenState.longWaitText
                        wrapMode: Text.Wrap
                        color: Theme.onSurface
                    }
                }

                WaMessagePreview {
                    Layout.fillWidth: true
                    label: page.screenState.previewLabel
                    message: page.screenState.messagePreview
                }

                WhatsAppButton {
                    objectName: "resendButton"
                    Layout.fillWidth: true
                    text: page.screenState.resendLabel
                    onClicked: page.screenState.sendWhatsApp()
                }

                Button {
                    Layout.alignment: Qt.AlignHCenter
                    flat: true
                    text: page.screenState.changeNumberLabel
                    font.capitalization: Font.MixedCase
                    Material.foreground: Theme.primary
                    onClicked: page.screenState.goBack()
                }
            }

            // The request ended without the message.
            ColumnLayout {
                objectName: "endView"
                Layout.fillWidth: true
                visible: page.view === WaVerifyScreenState.Ended
                spacing: 16

                IconImage {
                    Accessible.ignored: true
                    Layout.alignment: Qt.AlignHCenter
                    Layout.preferredWidth: 72
                    Layout.preferredHeight: 72
                    sourceSize.width: 72
                    sourceSize.height: 72
                    source: Theme.iconSource(page.screenState.endIcon)
                    color: Theme.onSurfaceVariant
                }

                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: page.screenState.endTitle
                    wrapMode: Text.Wrap
                    font.family: Theme.displayFont
                    font.pixelSize: 20
                    font.bold: true
                    color: Theme.onSurface
                }

                Label {
                    Layout.fillWidth: true
                    horizontalAlignment: Text.AlignHCenter
                    text: page.screenState.endText
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                }

                BrandButton {
                    objectName: "endButton"
                    Layout.fillWidth: true
                    text: page.screenState.endButtonLabel
                    onClicked: page.screenState.endAction()
                }
            }
        }
    }
}
