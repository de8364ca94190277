import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// Stands in for a screen that is not built yet: shows the screen's name and
// the arguments it was opened with.
Page {
    id: page

    required property string routeName
    required property var routeArguments
    required property QmlNavigator navigator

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
                visible: page.navigator.canGoBack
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

    PlaceholderBody {
        anchors.centerIn: parent
        routeName: page.routeName
        routeArguments: page.routeArguments
    }
}
