import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// Stands in for a main page that is not built yet, inside the app's frame
// (drawer, rail or sidebar) so that the destinations can be used already.
AdaptiveScaffold {
    id: page

    property string routeName: ""
    property var routeArguments: ({})

    currentRoute: shellState.destinationRouteOf(routeName)

    appBar: Label {
        leftPadding: 16
        verticalAlignment: Text.AlignVCenter
        text: page.routeName
        elide: Text.ElideRight
        font.family: Theme.displayFont
        font.pixelSize: 20
        font.bold: true
        color: Theme.onBrand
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
