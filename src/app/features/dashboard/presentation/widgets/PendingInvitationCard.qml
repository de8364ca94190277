import QtQuick
import QtQuick.Controls.Material
import QtQuick.Controls.impl
import QtQuick.Layouts
import Tavelin

// One pending invitation: the inviter's picture or initials, who invited the
// user to which group and, while it runs out within two hours, the countdown.
// The whole card is one tap target (Enter and Space too).
ItemDelegate {
    id: card

    objectName: "invitationCard"

    required property PendingInvitationCardState cardState

    readonly property bool soon: cardState.isExpiringSoon
    readonly property color fill: soon ? Qt.rgba(Theme.errorContainer.r, Theme.errorContainer.g, Theme.errorContainer.b, 0.8)
                                       : Qt.rgba(Theme.gold.r, Theme.gold.g, Theme.gold.b, 0.08)

    padding: 12
    focusPolicy: Qt.StrongFocus
    Accessible.name: cardState.inviterName + " " + cardState.invitesText + " " + cardState.groupName
    KeyActivation.group: "dashboardCards"
    onClicked: cardState.tap()

    background: Rectangle {
        radius: 12
        color: card.fill
        border.width: 1.5
        border.color: card.soon ? Theme.error : Theme.gold
    }

    contentItem: RowLayout {
        spacing: 12

        InitialsAvatar {
            Layout.alignment: Qt.AlignVCenter
            diameter: 50
            source: card.cardState.pictureSource
            initials: card.cardState.initials
            fillColor: Theme.brand
            // The card's fill as it shows over the page.
            ringColor: Qt.tint(Theme.surface, card.fill)
            borderColor: Theme.gold
            borderWidth: 2
            initialsColor: Theme.onBrand
            initialsPixelSize: 18
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Label {
                Layout.fillWidth: true
                text: card.cardState.inviterName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.bold: true
                color: Theme.onSurface
            }

            Label {
                Layout.fillWidth: true
                text: card.cardState.invitesText
                wrapMode: Text.Wrap
                color: Theme.onSurfaceVariant
                font.pixelSize: 13
            }

            Label {
                Layout.fillWidth: true
                text: card.cardState.groupName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.bold: true
                color: Theme.onSurface
            }

            RowLayout {
                objectName: "countdownRow"
                visible: card.soon
                Layout.topMargin: 4
                spacing: 4

                IconImage {
                    Accessible.ignored: true
                    Layout.preferredWidth: 16
                    Layout.preferredHeight: 16
                    source: Theme.iconSource("warning_amber")
                    color: Theme.error
                }

                Label {
                    text: card.cardState.expiringPrefix
                    color: Theme.error
                    font.pixelSize: 13
                    font.bold: true
                }

                // Figures of equal width: each character in a cell as wide as a digit.
                Row {
                    objectName: "countdown"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: card.cardState.timeLeftText

                    FontMetrics {
                        id: figures

                        font.pixelSize: 13
                        font.bold: true
                        font.family: Theme.bodyFont
                    }

                    Repeater {
                        model: card.cardState.timeLeftText.split("")

                        Label {
                            id: cell

                            required property string modelData

                            width: cell.modelData === ":" ? cell.implicitWidth : Math.ceil(figures.advanceWidth("0")) // qmllint disable unqualified
                            horizontalAlignment: Text.AlignHCenter
                            text: cell.modelData
                            color: Theme.error
                            font: figures.font // qmllint disable unqualified
                        }
                    }
                }
            }
        }

        IconImage {
            Accessible.ignored: true
            Layout.alignment: Qt.AlignVCenter
            Layout.preferredWidth: 24
            Layout.preferredHeight: 24
            source: Theme.iconSource("chevron_right")
            color: card.soon ? Theme.error : Theme.goldOnSurface
        }
    }
}
