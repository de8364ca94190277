import QtQuick
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavelin

// A chat message: own messages at the end on the brand fill, others' at the
// start on the highest surface container with the author's avatar beside
// the bubble's foot. Inside: the reply quote, the author's name (others
// only), the text with its mentions and hits, and the clock time, which
// follows the text on its line when it fits and else takes a line of its
// own at the end. At most `maxBubbleWidth` wide, narrower for short texts.
Item {
    id: message

    property bool isMine: false
    property string author: ""
    property string content: ""
    property string clockText: ""
    property string avatarUrl: ""
    property string avatarInitial: "?"
    property bool hasReply: false
    property string replyAuthor: ""
    property string replyContent: ""
    property list<string> mentionNames
    property string searchHighlight: ""
    property list<string> reactionEmojis
    property int reactionCount: 0
    property real maxBubbleWidth: 504

    // A tap on the reply quote. The row around the bubble takes the long
    // press that opens the message menu.
    signal replyTapped()
    signal reactionsTapped()

    readonly property real avatarSpace: isMine ? 0 : 32 + 8
    readonly property real innerMax: Math.max(0, Math.min(maxBubbleWidth, width - 32 - avatarSpace) - 24)
    readonly property bool clockInline: text.implicitWidth + 8 + clock.implicitWidth <= innerMax
    readonly property real textWidth: Math.min(text.implicitWidth, innerMax)
    readonly property real lineWidth: clockInline ? textWidth + 8 + clock.implicitWidth : Math.max(textWidth, clock.implicitWidth)
    readonly property real innerWidth: Math.min(innerMax, Math.max(lineWidth, authorLabel.visible ? authorLabel.implicitWidth : 0, quote.visible ? quote.implicitWidth : 0))

    implicitHeight: bubble.height + 8 + (message.reactionCount > 0 ? badge.height + 4 : 0)

    // The reactions, on the messages that have any.
    // qmllint disable unqualified
    Loader {
        id: badge

        active: message.reactionCount > 0
        y: bubble.y + bubble.height + 4
        x: message.isMine ? message.width - width - 16 : 16
        sourceComponent: ReactionBadge {
            objectName: "reactionBadge"
            emojis: message.reactionEmojis
            count: message.reactionCount
            onTapped: message.reactionsTapped()
        }
    }
    // qmllint enable unqualified

    ChatAvatar {
        visible: !message.isMine
        x: 16
        anchors.bottom: bubble.bottom
        radius: 16
        url: message.avatarUrl
        initial: message.avatarInitial
    }

    Rectangle {
        id: bubble

        objectName: "chatBubble"
        x: message.isMine ? message.width - width - 16 : 16 + message.avatarSpace
        y: 4
        width: message.innerWidth + 24
        height: column.implicitHeight + 16
        radius: 16
        color: message.isMine ? Theme.brand : Theme.surfaceContainerHighest

        // The square bottom corner on the author's side.
        Rectangle {
            width: 16
            height: 16
            anchors.bottom: parent.bottom
            x: message.isMine ? parent.width - width : 0
            color: parent.color
        }

        Column {
            id: column

            x: 12
            y: 8
            width: message.innerWidth
            spacing: 2

            // The quote of the message replied to, on replies only.
            // qmllint disable unqualified
            Loader {
                id: quote

                active: message.hasReply
                visible: active
                width: parent.width
                sourceComponent: Rectangle {
                    id: quoteBox

                    readonly property color accent: message.isMine ? GroupColors.replyAccent : Theme.primary

                    implicitWidth: Math.max(quoteAuthor.implicitWidth, quoteText.implicitWidth) + 18
                    height: quoteColumn.implicitHeight + 8
                    radius: 6
                    color: message.isMine ? Qt.rgba(0, 0, 0, 0.15) : Qt.rgba(Theme.primary.r, Theme.primary.g, Theme.primary.b, 0.08)
                    Accessible.role: Accessible.Button
                    Accessible.name: message.replyAuthor

                    Rectangle {
                        width: 4
                        height: parent.height
                        color: quoteBox.accent
                    }

                    Column {
                        id: quoteColumn

                        x: 10
                        y: 4
                        width: parent.width - 14

                        Label {
                            id: quoteAuthor

                            width: parent.width
                            text: message.replyAuthor
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            font.pixelSize: 11
                            font.bold: true
                            color: quoteBox.accent
                        }

                        Label {
                            id: quoteText

                            width: parent.width
                            text: message.replyContent
                            textFormat: Text.PlainText
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            wrapMode: Text.NoWrap
                            font.pixelSize: 12
                            color: message.isMine ? Theme.onBrand : Theme.onSurfaceVariant
                        }
                    }

                    TapHandler {
                        onTapped: message.replyTapped()
                    }
                }
            }
            // qmllint enable unqualified

            Label {
                id: authorLabel

                visible: !message.isMine && message.author !== ""
                width: parent.width
                text: message.author
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 12
                font.bold: true
                color: Theme.primary
            }

            Item {
                width: parent.width
                height: message.clockInline ? Math.max(text.height, clock.implicitHeight) : text.height + clock.implicitHeight

                // qmllint disable unqualified
                // A message with a mention or a search hit is a text edit
                // whose document styles those runs; a plain one, most of
                // them, a Text of the same font.
                Loader {
                    id: text

                    readonly property bool styled: message.mentionNames.length > 0 || message.searchHighlight !== ""

                    width: message.textWidth
                    sourceComponent: styled ? styledText : plainText
                }

                Component {
                    id: styledText

                    MentionText {
                        // A text edit takes every press it gets, even read-only:
                        // the row below takes them instead (the long press).
                        enabled: false
                        content: message.content
                        mentionNames: message.mentionNames
                        isMine: message.isMine
                        highlight: message.searchHighlight
                    }
                }

                FontMetrics {
                    id: bodyMetrics

                    font.family: Theme.bodyFont
                    font.pixelSize: 14
                }

                Component {
                    id: plainText

                    // Lines as far apart as in the text edit's document,
                    // which counts the font's leading in.
                    Text {
                        text: message.content
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        lineHeightMode: Text.FixedHeight
                        lineHeight: bodyMetrics.lineSpacing
                        font.family: Theme.bodyFont
                        font.pixelSize: 14
                        color: message.isMine ? Theme.onBrand : Theme.onSurface
                        Accessible.role: Accessible.StaticText
                        Accessible.name: message.content
                    }
                }

                // qmllint enable unqualified
                Label {
                    id: clock

                    anchors.right: parent.right
                    anchors.bottom: parent.bottom
                    text: message.clockText
                    font.pixelSize: 10
                    color: message.isMine ? Qt.rgba(Theme.onBrand.r, Theme.onBrand.g, Theme.onBrand.b, 0.85) : Theme.onSurfaceVariant
                }
            }
        }
    }
}
