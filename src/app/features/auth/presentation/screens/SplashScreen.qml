import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The first page: the brand fading in, the installed version at the bottom.
Page {
    id: page

    required property SplashScreenState screenState

    background: Rectangle {
        color: Theme.surface
    }

    Item {
        id: content

        anchors.fill: parent

        NumberAnimation on opacity {
            from: 0
            to: 1
            duration: page.screenState.fadeDurationMs
            easing.type: Easing.InQuad
            running: true
        }

        ColumnLayout {
            anchors.centerIn: parent
            width: Math.min(parent.width - 48, 560)
            spacing: 0

            AppLogo {
                Layout.alignment: Qt.AlignHCenter
                size: 150
            }

            Item { implicitHeight: 24 }

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.screenState.brandInitials
                font.family: Theme.displayFont
                font.pixelSize: 48
                font.bold: true
                font.letterSpacing: 4
                color: Theme.primary
            }

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.screenState.appName
                font.family: Theme.displayFont
                font.pixelSize: 24
                color: Qt.alpha(Theme.primary, 0.75)
            }

            Item { implicitHeight: 48 }

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.screenState.pioneeredByText
                font.italic: true
                font.pixelSize: 14
                color: Qt.alpha(Theme.primary, 0.7)
            }

            Item { implicitHeight: 8 }

            Label {
                Layout.fillWidth: true
                horizontalAlignment: Text.AlignHCenter
                text: page.screenState.founderName
                textFormat: Text.PlainText
                wrapMode: Text.Wrap
                font.family: Theme.displayFont
                font.pixelSize: 18
                font.weight: Font.Medium
                color: page.screenState.nameColor(Theme.dark, Theme.gold)
            }
        }

        Label {
            anchors.bottom: parent.bottom
            anchors.bottomMargin: 24
            anchors.horizontalCenter: parent.horizontalCenter
            text: page.screenState.versionText
            font.pixelSize: 12
            color: Theme.onSurfaceVariant
        }
    }

    // The desktop never asks for the optional update today: the dialog is
    // built only when it is asked for, and opens as it is built.
    Loader {
        id: updateDialog

        anchors.fill: parent
        active: false
        sourceComponent: OptionalUpdateDialog {
            latestVersion: page.screenState.latestVersion // qmllint disable unqualified
            onClosed: page.screenState.optionalDialogClosed() // qmllint disable unqualified
            onAccepted: page.screenState.openUpdate() // qmllint disable unqualified
            Component.onCompleted: open()
        }
    }

    Connections {
        target: page.screenState

        function onOptionalUpdateRequested() { updateDialog.active = false; updateDialog.active = true }
    }
}
