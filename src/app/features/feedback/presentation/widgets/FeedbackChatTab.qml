import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// A ticket's chat: the messages anchored at the bottom (the newest next to
// the composer), then the composer, or the notice why nobody may write.
Item {
    id: tab

    required property FeedbackDetailScreenState screenState
    // The message list has the keyboard: its own refresher takes F5 and Ctrl+R.
    readonly property bool listHasFocus: messages.activeFocus

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        Item {
            Layout.fillWidth: true
            Layout.fillHeight: true

            Label {
                anchors.centerIn: parent
                width: Math.min(parent.width - 48, 420)
                visible: messages.count === 0
                text: tab.screenState.noMessages
                horizontalAlignment: Text.AlignHCenter
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }

            ListView {
                id: messages

                anchors.fill: parent
                anchors.margins: 12
                clip: true
                spacing: 8
                // The model holds the newest message first.
                verticalLayoutDirection: ListView.BottomToTop
                model: tab.screenState.messages
                activeFocusOnTab: true

                delegate: FeedbackMessageBubble {
                    width: ListView.view.width
                    screenState: tab.screenState // qmllint disable unqualified
                }
            }

            PullToRefresh {
                anchors.fill: parent
                flickable: messages
                controller: tab.screenState.refresher
            }
        }

        Rectangle {
            Layout.fillWidth: true
            visible: !tab.screenState.canChat
            implicitHeight: notice.implicitHeight + 32
            color: Theme.surfaceContainerHighest

            Label {
                id: notice

                anchors.fill: parent
                anchors.margins: 16
                text: tab.screenState.composerNotice
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.margins: 8
            visible: tab.screenState.canChat
            spacing: 8

            Item {
                visible: tab.screenState.hasAttachment
                Layout.leftMargin: 8
                implicitWidth: 72
                implicitHeight: 72

                Image {
                    x: 0
                    y: 8
                    width: 64
                    height: 64
                    source: tab.screenState.attachmentUrl
                    fillMode: Image.PreserveAspectCrop
                    asynchronous: true
                    sourceSize.width: 128
                    Accessible.role: Accessible.Graphic
                    Accessible.name: tab.screenState.attachTooltip
                }

                RoundButton {
                    x: 64 - width / 2
                    y: 8 - height / 2
                    width: 20
                    height: 20
                    padding: 2
                    icon.source: Theme.iconSource("close")
                    icon.width: 14
                    icon.height: 14
                    icon.color: "white"
                    Material.background: Qt.rgba(0, 0, 0, 0.54)
                    Accessible.name: tab.screenState.removeAttachmentLabel
                    onClicked: tab.screenState.clearAttachment()
                }
            }

            RowLayout {
                Layout.fillWidth: true
                spacing: 4

                ToolButton {
                    enabled: !tab.screenState.sending
                    icon.source: Theme.iconSource("image")
                    icon.color: Theme.primary
                    Accessible.name: tab.screenState.attachTooltip
                    ToolTip.text: tab.screenState.attachTooltip
                    ToolTip.visible: hovered
                    onClicked: tab.screenState.pickAttachment()
                }

                ScrollView {
                    Layout.fillWidth: true
                    Layout.maximumHeight: field.font.pixelSize * 4 * 1.4 + field.topPadding + field.bottomPadding

                    TextArea {
                        id: field

                        placeholderText: tab.screenState.messageHint
                        text: tab.screenState.messageText
                        wrapMode: TextArea.Wrap
                        leftPadding: 16
                        rightPadding: 16
                        Accessible.name: tab.screenState.messageHint
                        // Tab leaves the field rather than typing a tab.
                        Keys.onTabPressed: field.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                        Keys.onBacktabPressed: field.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                        onTextChanged: tab.screenState.messageText = text
                        Keys.onReturnPressed: event => event.accepted = tab.screenState.sendOnReturn(event.modifiers)
                        Keys.onEnterPressed: event => event.accepted = tab.screenState.sendOnReturn(event.modifiers)
                        background: Rectangle {
                            radius: 20
                            color: Theme.surfaceContainerLow
                        }
                    }
                }

                ToolButton {
                    enabled: !tab.screenState.sending
                    icon.source: Theme.iconSource("send")
                    icon.color: Theme.primary
                    Accessible.name: tab.screenState.sendLabel
                    onClicked: tab.screenState.send()
                }
            }
        }
    }
}
