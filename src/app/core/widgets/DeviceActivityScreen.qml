import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// The devices and sessions of a user: status banner, one card per device,
// the session history by day; pull down (or F5) to reload.
Page {
    id: page

    required property DeviceActivityScreenState screenState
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
                icon.source: Theme.iconSource("arrow_back")
                icon.color: Theme.onBrand
                Accessible.name: "Kembali"
                onClicked: page.navigator.back()
            }

            Label {
                Layout.fillWidth: true
                leftPadding: 8
                text: page.screenState.title
                elide: Text.ElideRight
                font.family: Theme.displayFont
                font.pixelSize: 20
                font.bold: true
                color: Theme.onBrand
            }
        }
    }

    BusyIndicator {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        visible: page.screenState.view === DeviceActivityScreenState.Loading
        running: visible
    }

    ConstrainedContent {
        anchors.fill: parent
        maxWidth: 760
        visible: page.screenState.view !== DeviceActivityScreenState.Loading

        ListView {
            id: list

            objectName: "activityList"
            clip: true
            focus: true
            boundsBehavior: Flickable.DragAndOvershootBounds
            model: page.screenState.view === DeviceActivityScreenState.Content ? page.screenState.sessions : null
            spacing: 0
            topMargin: 16
            bottomMargin: 24
            ScrollBar.vertical: ScrollBar {}

            header: DeviceActivityHeader {
                width: list.width // qmllint disable unqualified
                screenState: page.screenState // qmllint disable unqualified
            }

            delegate: DeviceSessionLine {
                width: ListView.view.width
            }

            footer: Item {
                width: list.width // qmllint disable unqualified
                implicitHeight: more.visible ? more.implicitHeight + 16 : 0

                Button {
                    id: more

                    objectName: "showMoreButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    visible: page.screenState.view === DeviceActivityScreenState.Content && page.screenState.hasMore // qmllint disable unqualified
                    text: page.screenState.showMoreText // qmllint disable unqualified
                    flat: true
                    font.capitalization: Font.MixedCase
                    Material.foreground: Theme.primary
                    onClicked: page.screenState.showMore() // qmllint disable unqualified
                }
            }
        }
    }

    PullToRefresh {
        anchors.fill: parent
        flickable: list
        controller: page.screenState.refresher
    }
}
