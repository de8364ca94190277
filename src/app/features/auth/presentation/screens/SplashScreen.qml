import QtQuick
import QtQuick.Controls.Material
import Tavelin

// The first page: the brand fading in, the installed version at the bottom.
// The page itself is the surface alone. The brand starts invisible, so it is
// built right after the first frame (SplashBrand.qml), and the update dialog
// only when it is asked for: the window's first frame waits for neither, nor
// for the controls, layouts and typefaces they are made of.
Page {
    id: page

    required property SplashScreenState screenState

    background: Rectangle {
        color: Theme.surface
    }

    Loader {
        anchors.fill: parent
        asynchronous: true
        Component.onCompleted: setSource("SplashBrand.qml", {"screenState": page.screenState})
    }

    // The desktop never asks for the optional update today; the dialog opens
    // as it is built.
    Loader {
        id: updateDialog

        anchors.fill: parent
        onLoaded: item.open() // qmllint disable type
    }

    Connections {
        target: updateDialog.item
        ignoreUnknownSignals: true

        function onClosed() { page.screenState.optionalDialogClosed() }
        function onAccepted() { page.screenState.openUpdate() }
    }

    Connections {
        target: page.screenState

        function onOptionalUpdateRequested() {
            updateDialog.setSource("");
            updateDialog.setSource("OptionalUpdateDialog.qml", {"latestVersion": page.screenState.latestVersion});
        }
    }
}
