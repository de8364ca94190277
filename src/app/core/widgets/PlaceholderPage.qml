import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// Stands in for a screen that is not built yet: shows the screen's name and
// the arguments it was opened with.
Page {
    id: page

    property string routeName: ""
    property var routeArguments: ({})
    property QmlNavigator navigator: null

    background: Rectangle {
        color: Theme.surface
    }

    header: ToolBar {
        Material.background: Theme.brand
        Material.foreground: Theme.onBrand

        RowLayout {
            anchors.fill: parent
            spacing: 0

            ToolButton {
                visible: page.navigator !== null && page.navigator.canGoBack
                icon.source: Theme.iconSource("arrow_back")
                icon.color: Theme.onBrand
                onClicked: page.navigator.back()
            }

            Label {
                Layout.fillWidth: true
                leftPadding: 16
                text: page.routeName
                elide: Text.ElideRight
                font.family: Theme.displayFont
                font.pixelSize: 20
                font.bold: true
                color: Theme.onBrand
            }
        }
    }

    ColumnLayout {
        anchors.centerIn: parent
        spacing: 8

        Label {
            Layout.alignment: Qt.AlignHCenter
            text: page.routeName
            font.family: Theme.displayFont
            font.pixelSize: 36
            font.bold: true
            color: Theme.displayText
        }

        Repeater {
            model: Object.keys(page.routeArguments)

            Label {
                required property string modelData

                Layout.alignment: Qt.AlignHCenter
                text: modelData + ": " + page.routeArguments[modelData]
                font.pixelSize: 16
                color: Theme.onSurfaceVariant
            }
        }
    }
}
