import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One group's data and settings, its members and their moderation, adding
// members and leaving. Two columns from 1000 wide, one list below.
Page {
    id: page

    required property GroupSettingsScreenState screenState

    readonly property groupSettingsTexts texts: screenState.texts

    background: Rectangle {
        color: Theme.surface
    }

    // Escape goes back as the arrow does where the page has one (a popup
    // above the page takes it first).
    Shortcut {
        sequence: "Escape"
        enabled: page.screenState.showAppBar && page.visible
        onActivated: page.screenState.close()
    }

    header: ToolBar {
        visible: page.screenState.showAppBar
        Material.background: Theme.surface
        Material.foreground: Theme.onSurface
        Material.elevation: 0

        RowLayout {
            anchors.fill: parent
            spacing: 4

            ToolButton {
                icon.source: Theme.iconSource("arrow_back")
                icon.color: Theme.onSurface
                Accessible.name: page.texts.back
                onClicked: page.screenState.close()
            }
            ColumnLayout {
                Layout.fillWidth: true
                visible: !page.screenState.isLoading
                spacing: 0

                Label {
                    Layout.fillWidth: true
                    text: page.screenState.title
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    maximumLineCount: 1
                    font.pixelSize: 20
                    font.weight: Font.Medium
                }
                Label {
                    visible: page.screenState.dayLabel !== ""
                    text: page.screenState.dayLabel
                    font.pixelSize: 12
                    color: Theme.onSurfaceVariant
                }
            }
        }
    }

    BusyIndicator {
        objectName: "loadingView"
        anchors.centerIn: parent
        visible: page.screenState.isLoading
        running: visible
        Material.accent: Theme.primary
    }

    Flickable {
        id: scroller

        objectName: "settingsView"
        anchors.fill: parent
        visible: !page.screenState.isLoading
        contentWidth: width
        contentHeight: columns.implicitHeight + 32
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {}

        GridLayout {
            id: columns

            objectName: "settingsColumns"
            readonly property bool twoColumns: page.screenState.twoColumns(scroller.width)

            x: (scroller.width - width) / 2
            y: 16
            width: Math.min(scroller.width - 32, page.screenState.contentWidth(scroller.width))
            columns: twoColumns ? 2 : 1
            columnSpacing: 16
            rowSpacing: 12

            ColumnLayout {
                objectName: "leftColumn"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 1
                spacing: 12

                Rectangle {
                    objectName: "lockBanner"
                    Layout.fillWidth: true
                    visible: page.screenState.lockBanner !== ""
                    implicitHeight: bannerRow.implicitHeight + 24
                    radius: 12
                    color: Theme.surfaceContainerHigh

                    RowLayout {
                        id: bannerRow

                        anchors.fill: parent
                        anchors.margins: 12
                        spacing: 12

                        IconImage {
                            Accessible.ignored: true
                            source: Theme.iconSource("lock")
                            sourceSize.width: 20
                            sourceSize.height: 20
                            color: Theme.onSurfaceVariant
                        }
                        Label {
                            Layout.fillWidth: true
                            text: page.screenState.lockBanner
                            textFormat: Text.PlainText
                            wrapMode: Text.Wrap
                            color: Theme.onSurface
                        }
                    }
                }

                SettingsSection {
                    objectName: "nameSection"
                    title: page.texts.nameSection
                    icon: "edit"
                    expanded: page.screenState.expanded.nama === true // qmllint disable type
                    onToggleRequested: page.screenState.toggleSection("nama")

                    ColumnLayout {
                        width: parent.width
                        spacing: 6

                        Label { text: page.texts.nameLabel; color: Theme.onSurfaceVariant }
                        TextField {
                            objectName: "nameField"
                            leftPadding: 12
                            rightPadding: 12
                            Layout.fillWidth: true
                            enabled: page.screenState.canEditName
                            text: page.screenState.name
                            Accessible.name: page.texts.nameLabel
                            onTextEdited: page.screenState.name = text
                            background: Rectangle {
                                radius: 8
                                color: parent.enabled ? Theme.surface : Theme.surfaceContainerLow
                                border.color: parent.activeFocus ? Theme.primary : Theme.outline
                            }
                        }
                        Label { text: page.texts.descriptionLabel; color: Theme.onSurfaceVariant }
                        TextArea {
                            objectName: "descriptionField"
                            leftPadding: 12
                            rightPadding: 12
                            Layout.fillWidth: true
                            Layout.maximumHeight: 4 * 22 + 24
                            enabled: page.screenState.canEdit
                            text: page.screenState.description
                            wrapMode: TextEdit.Wrap
                            Accessible.name: page.texts.descriptionLabel
                            onTextChanged: if (activeFocus) page.screenState.description = text
                            background: Rectangle {
                                radius: 8
                                color: parent.enabled ? Theme.surface : Theme.surfaceContainerLow
                                border.color: parent.activeFocus ? Theme.primary : Theme.outline
                            }
                        }
                    }
                }

                SettingsSection {
                    objectName: "settingsSection"
                    title: page.texts.settingsSection
                    icon: "settings"
                    expanded: page.screenState.expanded.settings === true // qmllint disable type
                    onToggleRequested: page.screenState.toggleSection("settings")

                    ColumnLayout {
                        width: parent.width
                        spacing: 6

                        Label { text: page.texts.startDateLabel; color: Theme.onSurfaceVariant }
                        StartDateButton {
                            Layout.fillWidth: true
                            screenState: page.screenState
                        }
                        Label { text: page.texts.maxMemberLabel; color: Theme.onSurfaceVariant }
                        NumberField {
                            objectName: "maxMemberField"
                            Layout.fillWidth: true
                            enabled: page.screenState.canEdit
                            text: page.screenState.maxMember
                            helper: page.texts.maxMemberHelp
                            Accessible.name: page.texts.maxMemberLabel
                            onEdited: value => page.screenState.maxMember = value
                        }
                        Label {
                            Layout.fillWidth: true
                            text: page.texts.joinWindowLabel
                            wrapMode: Text.Wrap
                            color: Theme.onSurfaceVariant
                        }
                        NumberField {
                            objectName: "joinWindowField"
                            Layout.fillWidth: true
                            enabled: page.screenState.canEdit
                            text: page.screenState.joinWindow
                            helper: page.texts.joinWindowHelp
                            Accessible.name: page.texts.joinWindowLabel
                            onEdited: value => page.screenState.joinWindow = value
                        }
                        Label {
                            Layout.topMargin: 8
                            text: page.texts.policyCaption
                            font.bold: true
                        }
                        SegmentedButton {
                            objectName: "invitePolicy"
                            Layout.fillWidth: true
                            enabled: page.screenState.canChangeInvitePolicy
                            segments: page.screenState.policySegments
                            selectedValue: page.screenState.invitePolicy
                            onChosen: value => page.screenState.updateInvitePolicy(value)
                        }
                        Label {
                            Layout.fillWidth: true
                            text: page.screenState.invitePolicyHelp
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                            color: Theme.onSurfaceVariant
                        }
                        Label {
                            objectName: "policyNote"
                            Layout.fillWidth: true
                            visible: !page.screenState.canChangeInvitePolicy
                            text: page.texts.policyNote
                            wrapMode: Text.Wrap
                            font.pixelSize: 12
                            font.italic: true
                            color: Theme.onSurfaceVariant
                        }
                    }
                }

                BrandButton {
                    objectName: "saveButton"
                    Layout.alignment: Qt.AlignRight
                    visible: page.screenState.canEdit
                    enabled: !page.screenState.isSaving
                    busy: page.screenState.isSaving
                    text: page.texts.save
                    onClicked: page.screenState.saveSettings()
                }
            }

            ColumnLayout {
                objectName: "rightColumn"
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.preferredWidth: 1
                spacing: 12

                SettingsSection {
                    objectName: "membersSection"
                    title: page.screenState.activeTitle
                    icon: "group"
                    expanded: page.screenState.expanded.anggota === true // qmllint disable type
                    onToggleRequested: page.screenState.toggleSection("anggota")
                    headerTrailing: page.screenState.canInvite ? addButton : null

                    MemberList {
                        width: parent.width
                        screenState: page.screenState
                        list: "active"
                        members: page.screenState.activeMembers
                        emptyText: page.texts.noMembers
                    }
                }

                SettingsSection {
                    objectName: "exitedSection"
                    visible: page.screenState.exitedMembers.count > 0
                    title: page.screenState.exitedTitle
                    icon: "exit_to_app"
                    expanded: page.screenState.expanded.keluar === true // qmllint disable type
                    onToggleRequested: page.screenState.toggleSection("keluar")

                    MemberList {
                        width: parent.width
                        screenState: page.screenState
                        list: "exited"
                        members: page.screenState.exitedMembers
                    }
                }

                SettingsSection {
                    objectName: "blockedSection"
                    visible: page.screenState.blockedMembers.count > 0
                    title: page.screenState.blockedTitle
                    icon: "block"
                    expanded: page.screenState.expanded.diblokir === true // qmllint disable type
                    onToggleRequested: page.screenState.toggleSection("diblokir")

                    MemberList {
                        width: parent.width
                        screenState: page.screenState
                        list: "blocked"
                        members: page.screenState.blockedMembers
                    }
                }

                SettingsSection {
                    objectName: "invitedSection"
                    title: page.screenState.pendingTitle
                    icon: "mail"
                    expanded: page.screenState.expanded.invited === true // qmllint disable type
                    onToggleRequested: page.screenState.toggleSection("invited")

                    MemberList {
                        width: parent.width
                        screenState: page.screenState
                        list: "pending"
                        members: page.screenState.pendingMembers
                        emptyText: page.texts.noPending
                    }
                }

                Button {
                    objectName: "leaveButton"
                    Layout.fillWidth: true
                    visible: page.screenState.canLeave
                    enabled: !page.screenState.isLeaving
                    flat: true
                    text: page.texts.leave
                    icon.source: Theme.iconSource("logout")
                    icon.color: Theme.error
                    Material.foreground: Theme.error
                    font.capitalization: Font.MixedCase
                    onClicked: page.screenState.confirmLeave()
                    background: Rectangle {
                        implicitHeight: 44
                        radius: 12
                        color: "transparent"
                        border.width: 1
                        border.color: Theme.error
                    }
                }
            }
        }
    }

    Component {
        id: addButton

        RoundButton {
            objectName: "addMemberButton"
            implicitWidth: 32
            implicitHeight: 32
            padding: 0
            icon.source: Theme.iconSource("add")
            icon.color: Theme.onBrand
            icon.width: 18
            icon.height: 18
            Material.background: Theme.brand
            Accessible.name: page.texts.addMember // qmllint disable unqualified
            onClicked: page.screenState.showAddMemberOptions() // qmllint disable unqualified
        }
    }

    MemberActionSheet {
        screenState: page.screenState
    }

    AddMemberOptionsSheet {
        screenState: page.screenState
    }

    LargeAvatarDialog {
        screenState: page.screenState
    }

    ConfirmDialog {
        host: page.screenState.confirm
    }
}
