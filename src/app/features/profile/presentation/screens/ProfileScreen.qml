import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// The signed-in user's own page: header and edit card, device activity, the
// save row while something changed, and the settings (theme, notifications,
// password, account deletion). One column on a compact window or a body
// narrower than 1000, else two.
AdaptiveScaffold {
    id: page

    required property ProfileScreenState screenState

    readonly property var texts: screenState.texts
    readonly property bool twoColumns: screenState.twoColumns(body.width, page.width)

    currentRoute: "/profile"

    appBar: Item {
        implicitHeight: 56

        Label {
            anchors.fill: parent
            leftPadding: 16
            rightPadding: 16
            verticalAlignment: Text.AlignVCenter
            text: page.texts.title
            elide: Text.ElideRight
            font.family: Theme.displayFont
            font.pixelSize: 20
            font.bold: true
        }
    }

    Connections {
        target: page.screenState
        function onDeleteAccountDialogRequested(dialog) { deleteDialog.createObject(page, { dialogState: dialog }).open() } // qmllint disable
    }

    Component {
        id: deleteDialog

        DeleteAccountDialog {
            onClosed: destroy()
        }
    }

    Item {
        id: body

        anchors.fill: parent

        // A tap on the body, beside the controls, ends the editing (from the
        // keyboard, Tab leaves a field). It sits in the scrolling content,
        // where the taps arrive.
        TapHandler {
            objectName: "pointerOnlyEndEditing"
            parent: scroller.contentItem
            onTapped: body.forceActiveFocus()
        }

        BusyIndicator {
            objectName: "busyIndicator"
            anchors.centerIn: parent
            visible: page.screenState.busy
            running: visible
        }

        TabletPage {
            id: scroller

            objectName: "profileScroll"
            anchors.fill: parent
            visible: !page.screenState.busy
            pageWidth: page.twoColumns ? LayoutRules.Wide : LayoutRules.Content
            padding: 24

            // One column (header, fields, devices, save row, settings) or
            // two side by side, 5 to 6: header, fields and save row on the
            // left, devices and settings on the right.
            Item {
                id: grid

                objectName: "profileGrid"
                readonly property int columns: page.twoColumns ? 2 : 1
                readonly property real gap: 24

                implicitHeight: columns === 2 ? Math.max(left.implicitHeight, right.implicitHeight)
                                              : left.implicitHeight + 16 + right.implicitHeight

                ColumnLayout {
                    id: left

                    objectName: "profileLeftColumn"
                    width: grid.columns === 2 ? (grid.width - grid.gap) * 5 / 11 : grid.width
                    height: implicitHeight
                    spacing: 16

                    ProfileHeaderCard {
                        screenState: page.screenState
                        compact: page.compact
                    }
                    ProfileEditCard {
                        screenState: page.screenState
                    }
                    Item {
                        id: deviceSlotBelowFields

                        Layout.fillWidth: true
                        visible: grid.columns === 1
                        implicitHeight: deviceCard.implicitHeight
                    }
                    RowLayout {
                        objectName: "saveRow"
                        Layout.fillWidth: true
                        visible: page.screenState.hasChanges
                        spacing: 12
                        Button {
                            objectName: "resetButton"
                            Layout.fillWidth: true
                            text: page.texts.reset
                            flat: true
                            font.capitalization: Font.MixedCase
                            Material.foreground: Theme.primary
                            background: Rectangle {
                                radius: 12
                                color: "transparent"
                                border.color: Theme.outline
                                implicitHeight: 48
                            }
                            onClicked: page.screenState.resetFields()
                        }
                        BrandButton {
                            objectName: "saveButton"
                            Layout.fillWidth: true
                            text: page.texts.save
                            Material.background: Theme.gold
                            onClicked: page.screenState.save()
                        }
                    }
                }

                ColumnLayout {
                    id: right

                    objectName: "profileRightColumn"
                    x: grid.columns === 2 ? left.width + grid.gap : 0
                    y: grid.columns === 2 ? 0 : left.implicitHeight + 16
                    width: grid.columns === 2 ? grid.width - grid.gap - left.width : grid.width
                    height: implicitHeight
                    spacing: 16

                    Item {
                        id: deviceSlotAtTop

                        Layout.fillWidth: true
                        visible: grid.columns === 2
                        implicitHeight: deviceCard.implicitHeight
                    }

                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: appearance.implicitHeight + 32
                        radius: 20
                        color: Theme.surfaceContainerLow
                        border.color: Theme.outlineVariant

                        ColumnLayout {
                            id: appearance

                            anchors.fill: parent
                            anchors.margins: 16
                            spacing: 12
                            Label {
                                text: page.texts.appearance
                                font.pixelSize: 17
                                font.bold: true
                                color: Theme.onSurface
                            }
                            ThemeModeSelector {
                                Layout.fillWidth: true
                            }
                        }
                    }

                    NotificationSettingsCard {
                        navigator: page.navigator
                    }

                    Button {
                        objectName: "changePasswordButton"
                        Layout.fillWidth: true
                        text: page.texts.changePassword
                        icon.source: Theme.iconSource("lock")
                        font.capitalization: Font.MixedCase
                        Material.foreground: Theme.primary
                        flat: true
                        background: Rectangle {
                            radius: 12
                            color: "transparent"
                            border.color: Theme.outline
                            implicitHeight: 48
                        }
                        onClicked: page.screenState.openChangePassword()
                    }

                    Button {
                        objectName: "deleteAccountButton"
                        Layout.alignment: Qt.AlignHCenter
                        text: page.texts.deleteAccount
                        icon.source: Theme.iconSource("delete")
                        flat: true
                        font.capitalization: Font.MixedCase
                        Material.foreground: Theme.error
                        onClicked: page.screenState.deleteAccount()
                    }
                }

                // One card, standing in the slot of the present layout.
                DeviceActivityCard {
                    id: deviceCard

                    objectName: "deviceCard"
                    parent: grid.columns === 2 ? deviceSlotAtTop : deviceSlotBelowFields
                    width: parent ? parent.width : 0
                    navigator: page.navigator
                    path: page.screenState.devicesPath
                    title: page.screenState.devicesTitle
                }
            }
        }
    }

    BottomSheet {
        host: page.screenState.sheets
        name: "photo"
        accessibleName: page.texts.photoTitle

        ColumnLayout {
            width: parent.width
            spacing: 0

            Label {
                Layout.leftMargin: 24
                Layout.bottomMargin: 12
                text: page.texts.photoTitle
                font.pixelSize: 18
                font.bold: true
                color: Theme.onSurface
            }
            Rectangle {
                Layout.fillWidth: true
                implicitHeight: 1
                color: Theme.outlineVariant
            }
            ItemDelegate {
                objectName: "galleryEntry"
                Layout.fillWidth: true
                focusPolicy: Qt.StrongFocus
                text: page.texts.fromGallery
                icon.source: Theme.iconSource("photo_library")
                onClicked: page.screenState.sheets.finish("gallery")
            }
            ItemDelegate {
                objectName: "deletePhotoEntry"
                Layout.fillWidth: true
                focusPolicy: Qt.StrongFocus
                visible: page.screenState.sheets.arguments.canDelete === true // qmllint disable
                text: page.texts.deletePhoto
                icon.source: Theme.iconSource("delete")
                icon.color: Theme.error
                Material.foreground: Theme.error
                onClicked: page.screenState.sheets.finish("delete")
            }
        }
    }
}
