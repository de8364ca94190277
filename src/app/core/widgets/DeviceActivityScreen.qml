import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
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

            header: ColumnLayout {
                width: list.width
                spacing: 12

                Label {
                    objectName: "errorText"
                    Layout.fillWidth: true
                    Layout.topMargin: 120
                    visible: page.screenState.view === DeviceActivityScreenState.Error
                    text: page.screenState.errorText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.Wrap
                    color: Theme.onSurfaceVariant
                    leftPadding: 24
                    rightPadding: 24
                }

                // The status banner.
                Rectangle {
                    id: bannerBox

                    readonly property color tone: page.screenState.toneColor(page.screenState.statusTone, Theme.dark)

                    visible: page.screenState.view === DeviceActivityScreenState.Content
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    implicitHeight: banner.implicitHeight + 32
                    radius: 16
                    color: Qt.alpha(tone, 0.10)
                    border.color: Qt.alpha(tone, 0.35)

                    RowLayout {
                        id: banner

                        anchors.fill: parent
                        anchors.margins: 16
                        spacing: 14

                        Label {
                            Layout.alignment: Qt.AlignTop
                            text: page.screenState.statusEmoji
                            font.pixelSize: 32
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: 4
                            Label {
                                objectName: "statusLabel"
                                text: page.screenState.statusLabel
                                font.pixelSize: 18
                                font.bold: true
                                color: bannerBox.tone
                            }
                            Label {
                                Layout.fillWidth: true
                                text: page.screenState.statusDescription
                                wrapMode: Text.Wrap
                                color: Theme.onSurface
                            }
                            Label {
                                visible: text !== ""
                                text: page.screenState.lastActiveText
                                font.pixelSize: 13
                                color: Theme.onSurfaceVariant
                            }
                        }
                    }
                }

                SectionHeading {
                    visible: page.screenState.view === DeviceActivityScreenState.Content
                    title: page.screenState.devicesHeading
                    line: page.screenState.devicesLine
                }

                Label {
                    visible: page.screenState.view === DeviceActivityScreenState.Content && page.screenState.devices.count === 0
                    Layout.leftMargin: 16
                    text: page.screenState.noDevicesText
                    color: Theme.onSurfaceVariant
                }

                Repeater {
                    model: page.screenState.view === DeviceActivityScreenState.Content ? page.screenState.devices : null

                    DeviceCard {
                        Layout.fillWidth: true
                        Layout.leftMargin: 16
                        Layout.rightMargin: 16
                        screenState: page.screenState // qmllint disable unqualified
                    }
                }

                SectionHeading {
                    visible: page.screenState.view === DeviceActivityScreenState.Content
                    title: page.screenState.sessionsHeading
                    line: page.screenState.sessionsLine
                }

                Label {
                    visible: page.screenState.view === DeviceActivityScreenState.Content && page.screenState.sessions.count === 0
                    Layout.leftMargin: 16
                    Layout.bottomMargin: 8
                    text: page.screenState.noSessionsText
                    color: Theme.onSurfaceVariant
                }
            }

            delegate: DeviceSessionLine {
                width: ListView.view.width
            }

            footer: Item {
                width: list.width
                implicitHeight: more.visible ? more.implicitHeight + 16 : 0

                Button {
                    id: more

                    objectName: "showMoreButton"
                    anchors.horizontalCenter: parent.horizontalCenter
                    anchors.bottom: parent.bottom
                    visible: page.screenState.view === DeviceActivityScreenState.Content && page.screenState.hasMore
                    text: page.screenState.showMoreText
                    flat: true
                    font.capitalization: Font.MixedCase
                    Material.foreground: Theme.primary
                    onClicked: page.screenState.showMore()
                }
            }
        }
    }

    PullToRefresh {
        anchors.fill: parent
        flickable: list
        controller: page.screenState.refresher
    }

    component SectionHeading: ColumnLayout {
        id: section

        property string title
        property string line

        Layout.fillWidth: true
        Layout.leftMargin: 16
        Layout.rightMargin: 16
        Layout.topMargin: 12
        spacing: 2

        Label {
            text: section.title
            font.pixelSize: 17
            font.bold: true
            color: Theme.onSurface
        }
        Label {
            Layout.fillWidth: true
            text: section.line
            wrapMode: Text.Wrap
            font.pixelSize: 13
            color: Theme.onSurfaceVariant
        }
    }
}
