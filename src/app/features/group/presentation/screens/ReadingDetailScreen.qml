import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// One reading of a group: the title bar with the emoji, the tabs (prologue,
// the passage when the reading has one, attendance) and their bodies.
Page {
    id: page

    required property ReadingDetailScreenState screenState

    background: Rectangle {
        color: Theme.surface
    }

    Shortcut {
        sequence: "Escape"
        enabled: page.screenState.hasSelection
        onActivated: page.screenState.clearSelection()
    }

    // Without a selection Escape goes back as the arrow does (a popup above
    // the page takes it first).
    Shortcut {
        sequence: "Escape"
        enabled: !page.screenState.hasSelection && page.visible
        onActivated: page.screenState.goBack()
    }

    // The page opens with the focus on its current tab.
    Component.onCompleted: Qt.callLater(() => tabs.currentItem?.forceActiveFocus()) // qmllint disable type

    header: Column {
        width: page.width

        ToolBar {
            width: parent.width
            Material.background: Theme.surface
            Material.foreground: Theme.onSurface

            RowLayout {
                anchors.fill: parent
                anchors.leftMargin: 4
                anchors.rightMargin: 16
                spacing: 8

                ToolButton {
                    icon.source: Theme.iconSource("arrow_back")
                    icon.color: Theme.onSurface
                    display: AbstractButton.IconOnly
                    text: page.screenState.backLabel
                    Accessible.name: text
                    onClicked: page.screenState.goBack()
                }

                Label {
                    text: page.screenState.emoji
                    font.pixelSize: 22
                    Accessible.ignored: true
                }

                Label {
                    Layout.fillWidth: true
                    text: page.screenState.title
                    elide: Text.ElideRight
                    font.pixelSize: 18
                    font.bold: true
                    color: Theme.onSurface
                }
            }
        }

        TabBar {
            id: tabs

            width: parent.width
            currentIndex: page.screenState.initialTab
            Material.background: Theme.surface
            Material.accent: Theme.primary

            Repeater {
                model: page.screenState.tabLabels

                ReadingTabButton {
                    required property string modelData
                    required property int index

                    screenState: page.screenState // qmllint disable unqualified
                    label: modelData
                    withMenu: page.screenState.tabKinds[index] === 1 // qmllint disable unqualified
                }
            }
        }
    }

    StackLayout {
        anchors.fill: parent
        currentIndex: tabs.currentIndex

        Repeater {
            model: page.screenState.tabKinds

            Loader {
                required property int modelData

                sourceComponent: modelData === 0 ? prologueView : (modelData === 1 ? passageView : attendanceView) // qmllint disable unqualified
            }
        }
    }

    Component {
        id: prologueView

        ReadingPrologueView {
            screenState: page.screenState // qmllint disable unqualified
        }
    }

    Component {
        id: passageView

        ReadingPassageView {
            screenState: page.screenState // qmllint disable unqualified
        }
    }

    Component {
        id: attendanceView

        ReadingAttendanceView {
            screenState: page.screenState // qmllint disable unqualified
        }
    }

    ConfirmDialog {
        host: page.screenState.confirmDialog
    }

    SusulanAbsenSheet {
        absenSheet: page.screenState.susulanSheet
    }

    Dialog {
        id: readFirstDialog

        font.family: Theme.bodyFont

        objectName: "readFirstDialog"
        anchors.centerIn: parent
        width: Math.min(page.width - 48, 420)
        modal: true
        title: page.screenState.readFirstTitle
        closePolicy: Popup.CloseOnEscape | Popup.CloseOnPressOutside
        onClosed: page.screenState.readFirstClosed()
        Material.theme: Theme.dark ? Material.Dark : Material.Light
        Material.primary: Theme.primary
        Material.accent: Theme.primary
        Material.foreground: Theme.onSurface
        Material.background: Theme.surfaceContainerHigh

        ColumnLayout {
            width: parent.width
            spacing: 12

            Label {
                Layout.fillWidth: true
                wrapMode: Text.Wrap
                text: page.screenState.readFirstText
                color: Theme.onSurfaceVariant
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                Label {
                    text: page.screenState.readFirstIcon
                    font.pixelSize: 26
                }
                Label {
                    Layout.fillWidth: true
                    wrapMode: Text.Wrap
                    text: page.screenState.readFirstName
                    font.bold: true
                    color: Theme.onSurface
                }
            }
        }

        footer: DialogButtonBox {
            Button {
                objectName: "readFirstButton"
                text: page.screenState.readFirstButton
                flat: true
                Accessible.name: text
                onClicked: readFirstDialog.close()
            }
        }
    }

    ReaderSettingsDialog {
        dialog: page.screenState.settingsDialog
    }

    Connections {
        target: page.screenState

        function onReadFirstChanged() {
            if (page.screenState.readFirstOpen)
                readFirstDialog.open()
            else
                readFirstDialog.close()
        }
    }
}
