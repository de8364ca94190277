import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// A new feedback ticket: title, description, up to five screenshots, "Kirim".
Page {
    id: page

    required property FeedbackFormScreenState screenState

    background: Rectangle {
        color: Theme.surface
    }

    Shortcut {
        sequence: "Escape"
        enabled: page.visible
        onActivated: page.screenState.goBack()
    }

    Component.onCompleted: titleField.forceActiveFocus()

    header: Rectangle {
        implicitHeight: 56
        color: Theme.surface

        RowLayout {
            anchors.fill: parent
            anchors.leftMargin: 4
            anchors.rightMargin: 16
            spacing: 4

            ToolButton {
                icon.source: Theme.iconSource("arrow_back")
                icon.color: Theme.primary
                Accessible.name: page.screenState.backLabel
                onClicked: page.screenState.goBack()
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

        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.outlineVariant
        }
    }

    Flickable {
        id: flick

        anchors.fill: parent
        clip: true
        contentWidth: width
        contentHeight: content.implicitHeight + 32

        ConstrainedContent {
            width: flick.width
            maxWidth: 760

            ColumnLayout {
                id: content

                spacing: 16

                Item {
                    Layout.preferredHeight: 0
                }

                Label {
                    Layout.leftMargin: 16
                    Layout.bottomMargin: -10
                    text: page.screenState.titleLabel
                    color: titleField.activeFocus ? Theme.primary : Theme.onSurfaceVariant
                    font.pixelSize: 13
                    font.weight: Font.Medium
                }

                TextField {
                    id: titleField

                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    placeholderText: page.screenState.titleHint
                    text: page.screenState.ticketTitle
                    maximumLength: page.screenState.maxTitleLength
                    leftPadding: 14
                    rightPadding: 14
                    Accessible.name: page.screenState.titleLabel
                    onTextEdited: page.screenState.ticketTitle = text
                    background: OutlinedFieldBackground { field: titleField; color: Theme.surfaceContainerLow }

                }

                Label {
                    Layout.alignment: Qt.AlignRight
                    Layout.rightMargin: 20
                    Layout.topMargin: -12
                    text: page.screenState.ticketTitle.length + "/" + page.screenState.maxTitleLength
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 12
                }

                Label {
                    Layout.leftMargin: 16
                    Layout.bottomMargin: -10
                    text: page.screenState.descriptionLabel
                    color: description.activeFocus ? Theme.primary : Theme.onSurfaceVariant
                    font.pixelSize: 13
                    font.weight: Font.Medium
                }

                Item {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.preferredHeight: Math.min(Math.max(description.implicitHeight, description.font.pixelSize * 1.4 * 5 + 32),
                                                     description.font.pixelSize * 1.4 * 12 + 32)

                    ScrollView {
                        anchors.fill: parent

                        TextArea {
                            id: description

                            placeholderText: page.screenState.descriptionHint
                            text: page.screenState.description
                            wrapMode: TextArea.Wrap
                            padding: 14
                            Accessible.name: page.screenState.descriptionLabel
                            // Tab leaves the field rather than typing a tab.
                            Keys.onTabPressed: description.nextItemInFocusChain(true).forceActiveFocus(Qt.TabFocusReason)
                            Keys.onBacktabPressed: description.nextItemInFocusChain(false).forceActiveFocus(Qt.BacktabFocusReason)
                            onTextChanged: page.screenState.description = text
                            background: OutlinedFieldBackground { field: description; color: Theme.surfaceContainerLow }
                        }
                    }

                }

                Label {
                    Layout.leftMargin: 16
                    text: page.screenState.screenshotCaption
                    color: Theme.onSurfaceVariant
                    font.pixelSize: 13
                }

                Flow {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    spacing: 8

                    Repeater {
                        model: page.screenState.imageUrls

                        Item {
                            id: thumb

                            required property url modelData
                            required property int index

                            width: 96
                            height: 96

                            Image {
                                anchors.fill: parent
                                source: thumb.modelData
                                fillMode: Image.PreserveAspectCrop
                                asynchronous: true
                                sourceSize.width: 192
                            }

                            // Rounds the picture's corners (radius 10): a ring in
                            // the page colour whose inner edge is the thumbnail's.
                            Rectangle {
                                objectName: "thumbnailCorners"
                                readonly property real ring: 4
                                anchors.centerIn: parent
                                width: parent.width + 2 * ring
                                height: parent.height + 2 * ring
                                radius: 10 + ring
                                color: "transparent"
                                border.width: ring
                                border.color: Theme.surface
                            }

                            RoundButton {
                                anchors.top: parent.top
                                anchors.right: parent.right
                                anchors.margins: 2
                                width: 24
                                height: 24
                                padding: 3
                                icon.source: Theme.iconSource("close")
                                icon.width: 16
                                icon.height: 16
                                icon.color: "white"
                                Material.background: Qt.rgba(0, 0, 0, 0.54)
                                Accessible.name: page.screenState.removeImageLabel // qmllint disable unqualified
                                onClicked: page.screenState.removeImage(thumb.index) // qmllint disable unqualified
                            }
                        }
                    }

                    AbstractButton {
                        id: addTile

                        visible: page.screenState.canAddImages
                        width: 96
                        height: 96
                        focusPolicy: Qt.StrongFocus
                        Accessible.role: Accessible.Button
                        Accessible.name: page.screenState.addLabel
                        onClicked: page.screenState.pickImages()
                        Keys.onReturnPressed: page.screenState.pickImages()
                        Keys.onEnterPressed: page.screenState.pickImages()

                        background: Rectangle {
                            radius: 10
                            color: Theme.surfaceContainerLow
                            border.width: 1
                            border.color: Theme.outline
                        }

                        contentItem: ColumnLayout {
                            spacing: 4

                            IconImage {
                                Layout.alignment: Qt.AlignHCenter
                                Layout.preferredWidth: 28
                                Layout.preferredHeight: 28
                                Accessible.ignored: true
                                source: Theme.iconSource("add_photo_alternate")
                                color: Theme.primary
                            }

                            Label {
                                Layout.alignment: Qt.AlignHCenter
                                text: page.screenState.addLabel
                                color: Theme.primary
                                font.pixelSize: 12
                            }
                        }
                    }
                }

                BrandButton {
                    Layout.fillWidth: true
                    Layout.leftMargin: 16
                    Layout.rightMargin: 16
                    Layout.topMargin: 8
                    text: page.screenState.submitLabel
                    labelPixelSize: 16
                    busy: page.screenState.submitting
                    onClicked: page.screenState.submit()
                }
            }
        }
    }
}
