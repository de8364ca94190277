import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The splash page's brand: the logo, the initials and the name, the founder
// and the installed version, fading in.
Item {
    id: brand

    required property SplashScreenState screenState

    NumberAnimation on opacity {
        from: 0
        to: 1
        duration: brand.screenState.fadeDurationMs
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
            text: brand.screenState.brandInitials
            font.family: Theme.displayFont
            font.pixelSize: 48
            font.bold: true
            font.letterSpacing: 4
            color: Theme.primary
        }

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: brand.screenState.appName
            font.family: Theme.displayFont
            font.pixelSize: 24
            color: Qt.alpha(Theme.primary, 0.75)
        }

        Item { implicitHeight: 48 }

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: brand.screenState.pioneeredByText
            font.italic: true
            font.pixelSize: 14
            color: Qt.alpha(Theme.primary, 0.7)
        }

        Item { implicitHeight: 8 }

        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: brand.screenState.founderName
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font.family: Theme.displayFont
            font.pixelSize: 18
            font.weight: Font.Medium
            color: brand.screenState.nameColor(Theme.dark, Theme.gold)
        }
    }

    Label {
        anchors.bottom: parent.bottom
        anchors.bottomMargin: 24
        anchors.horizontalCenter: parent.horizontalCenter
        text: brand.screenState.versionText
        font.pixelSize: 12
        color: Theme.onSurfaceVariant
    }
}
