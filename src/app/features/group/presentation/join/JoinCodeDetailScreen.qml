import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// What a join code leads to: the inviter and the group, a warning for a code
// that cannot be accepted, and the buttons its status allows.
Page {
    id: page

    required property JoinCodeDetailScreenState screenState

    background: Rectangle {
        color: Theme.surface
    }

    header: JoinPageBar {
        title: page.screenState.title
        onBackRequested: page.screenState.close()
    }

    BusyIndicator {
        anchors.centerIn: parent
        visible: page.screenState.loading
        running: visible
    }

    ColumnLayout {
        objectName: "errorView"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 420)
        visible: !page.screenState.loading && page.screenState.hasError
        spacing: 16

        IconImage {
            Accessible.ignored: true
            Layout.alignment: Qt.AlignHCenter
            width: 48
            height: 48
            sourceSize.width: 48
            sourceSize.height: 48
            source: Theme.iconSource("info")
            color: Theme.onSurfaceVariant
        }
        Label {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            text: page.screenState.error
            wrapMode: Text.Wrap
            textFormat: Text.PlainText
            color: Theme.onSurface
        }
        OutlinedActionButton {
            Layout.alignment: Qt.AlignHCenter
            text: page.screenState.backLabel
            onClicked: page.screenState.close()
        }
    }

    TabletPage {
        objectName: "previewView"
        anchors.fill: parent
        visible: !page.screenState.loading && !page.screenState.hasError
        pageWidth: LayoutRules.Form

        ColumnLayout {
            spacing: 16

            InvitationHeader {
                Layout.fillWidth: true
                inviterHeading: page.screenState.inviterHeading
                inviterName: page.screenState.inviterName
                groupHeading: page.screenState.groupHeading
                groupName: page.screenState.groupName
                description: page.screenState.description
                showDescription: page.screenState.showDescription
            }

            Rectangle {
                objectName: "warningBox"
                Layout.fillWidth: true
                visible: page.screenState.showWarning
                implicitHeight: warningRow.implicitHeight + 24
                radius: 12
                color: Qt.rgba(GroupColors.warning.r, GroupColors.warning.g, GroupColors.warning.b, 0.14)

                RowLayout {
                    id: warningRow

                    anchors.fill: parent
                    anchors.margins: 12
                    spacing: 12

                    IconImage {
                        Accessible.ignored: true
                        Layout.alignment: Qt.AlignTop
                        width: 22
                        height: 22
                        sourceSize.width: 22
                        sourceSize.height: 22
                        source: Theme.iconSource("warning_amber")
                        color: GroupColors.warning
                    }
                    Label {
                        Layout.fillWidth: true
                        text: page.screenState.warningText
                        wrapMode: Text.Wrap
                        textFormat: Text.PlainText
                        color: GroupColors.warning
                    }
                }
            }

            BrandButton {
                objectName: "viewGroupButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: page.screenState.showViewGroup
                text: page.screenState.viewGroupLabel
                icon.source: Theme.iconSource("group")
                Accessible.name: page.screenState.viewGroupLabel
                onClicked: page.screenState.viewGroup()
            }

            BrandButton {
                objectName: "openGroupButton"
                Layout.fillWidth: true
                Layout.topMargin: 8
                visible: page.screenState.showOpenGroup
                text: page.screenState.openGroupLabel
                icon.source: Theme.iconSource("group")
                Accessible.name: page.screenState.openGroupLabel
                onClicked: page.screenState.openGroup()
            }

            AnswerButtons {
                objectName: "answerButtons"
                Layout.fillWidth: true
                visible: page.screenState.showAnswer
                rejectLabel: page.screenState.rejectLabel
                acceptLabel: page.screenState.acceptLabel
                acceptLabelColor: page.screenState.onFill(Theme.success)
                busy: page.screenState.accepting
                onRejectRequested: page.screenState.close()
                onAcceptRequested: page.screenState.accept()
            }
        }
    }
}
