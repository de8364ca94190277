import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// "Pencarian Ayat": the search band, then the spinner, the error, the empty
// prompt or the found verses, at most 760 wide.
Page {
    id: page

    required property SearchScreenState screenState

    background: Rectangle {
        color: Theme.surface
    }

    Shortcut {
        sequence: "Escape"
        enabled: page.visible
        onActivated: page.screenState.back()
    }

    Connections {
        target: AppShortcutsBus

        function onSearchRequested() { field.forceActiveFocus(Qt.ShortcutFocusReason) }
    }

    header: Rectangle {
        implicitHeight: 56
        color: Theme.surface

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            spacing: 4

            ToolButton {
                objectName: "searchBack"
                icon.source: Theme.iconSource("arrow_back")
                icon.color: Theme.primary
                Accessible.name: page.screenState.backLabel
                onClicked: page.screenState.back()
            }

            Label {
                Layout.fillWidth: true
                text: page.screenState.title
                elide: Text.ElideRight
                color: Theme.primary
                font.family: Theme.displayFont
                font.pixelSize: 20
                font.bold: true
            }
        }
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: band.implicitHeight + 24
            color: Theme.surfaceContainerLow

            RowLayout {
                id: band

                anchors.fill: parent
                anchors.margins: 12
                anchors.leftMargin: 16
                anchors.rightMargin: 16
                spacing: 12

                TextField {
                    id: field

                    objectName: "searchField"
                    Layout.fillWidth: true
                    focus: true
                    placeholderText: page.screenState.hint
                    leftPadding: 44
                    text: page.screenState.fieldText
                    Accessible.name: page.screenState.hint
                    onTextEdited: page.screenState.fieldText = text
                    onAccepted: page.screenState.submit()
                    Component.onCompleted: forceActiveFocus()

                    IconImage {
                        anchors.left: parent.left
                        anchors.leftMargin: 12
                        anchors.verticalCenter: parent.verticalCenter
                        width: 20
                        height: 20
                        source: Theme.iconSource("search")
                        Accessible.ignored: true
                        color: Theme.onSurfaceVariant
                        sourceSize.width: 20
                        sourceSize.height: 20
                        opacity: 0.7
                    }
                }

                RoundButton {
                    objectName: "searchButton"
                    implicitWidth: 52
                    implicitHeight: 52
                    icon.source: Theme.iconSource("search")
                    icon.color: Theme.onBrand
                    Material.background: Theme.brand
                    Accessible.name: page.screenState.searchLabel
                    ToolTip.visible: hovered
                    ToolTip.text: page.screenState.searchLabel
                    onClicked: page.screenState.submit()
                }
            }
        }

        ConstrainedContent {
            Layout.fillWidth: true
            Layout.fillHeight: true
            maxWidth: page.screenState.maxBodyWidth

            Item {
                BusyIndicator {
                    objectName: "searchSpinner"
                    anchors.centerIn: parent
                    visible: page.screenState.body === SearchScreenState.Loading
                    running: visible
                }

                Label {
                    objectName: "searchError"
                    anchors.centerIn: parent
                    width: parent.width - 48
                    visible: page.screenState.body === SearchScreenState.Error
                    text: page.screenState.errorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.error
                }

                ColumnLayout {
                    anchors.centerIn: parent
                    width: parent.width - 48
                    visible: page.screenState.body === SearchScreenState.Empty
                    spacing: 12

                    IconImage {
                        Layout.alignment: Qt.AlignHCenter
                        source: Theme.iconSource("search_off")
                        Accessible.ignored: true
                        color: Theme.onSurfaceVariant
                        sourceSize.width: 64
                        sourceSize.height: 64
                        opacity: 0.5
                    }

                    Label {
                        objectName: "searchEmptyText"
                        Layout.fillWidth: true
                        text: page.screenState.emptyText
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        horizontalAlignment: Text.AlignHCenter
                        color: Theme.onSurfaceVariant
                        font.pixelSize: 16
                    }
                }

                ListView {
                    id: list

                    objectName: "searchResults"
                    anchors.fill: parent
                    visible: page.screenState.body === SearchScreenState.Results
                    clip: true
                    model: page.screenState.results
                    reuseItems: true
                    ScrollBar.vertical: ScrollBar {}

                    delegate: SearchResultDelegate {
                        width: ListView.view.width
                        Accessible.role: Accessible.ListItem
                        Accessible.name: label + ", " + verseText
                        KeyActivation.group: "searchResults"
                        onOpened: index => page.screenState.openResult(index) // qmllint disable unqualified
                    }
                }
            }
        }
    }
}
