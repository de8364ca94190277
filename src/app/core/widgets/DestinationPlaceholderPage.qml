import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// Stands in for a main page that is not built yet, inside the app's frame
// (drawer, rail or sidebar) so that the destinations can be used already.
AdaptiveScaffold {
    id: page

    required property string routeName
    required property var routeArguments

    currentRoute: shellState.destinationRouteOf(routeName)

    // A title strip: in the brand bar on a compact window, on the page's own
    // background on a wider one.
    appBar: Item {
        implicitHeight: 56

        Label {
            anchors.fill: parent
            leftPadding: 16
            rightPadding: 16
            verticalAlignment: Text.AlignVCenter
            text: page.routeName
            elide: Text.ElideRight
            font.family: Theme.displayFont
            font.pixelSize: 20
            font.bold: true
        }
    }

    PlaceholderBody {
        anchors.centerIn: parent
        routeName: page.routeName
        routeArguments: page.routeArguments
    }
}
