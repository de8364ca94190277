#pragma once

// The decisions of the chat's small view pieces: the colour of mentions, the
// styled ranges of a message text (mentions and search hits) and the height
// of the mention suggestion panel. The QML files beside this one only lay
// out what these return.

#include "core/theme/app_theme.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

namespace chat_mention_widgets {

// Mentions in a message: not mine, blue 900 (light) or blue 200 (dark); mine,
// 0xFF9CC3FF (light) or the theme's on-brand colour (dark).
QColor mentionColor(const ThemeData& theme, bool isMine);

// The yellow behind a search hit and the text colour on it.
inline constexpr QRgb hitBackground = 0xFFFFE066;
inline constexpr QRgb hitText = 0xDE000000;  // black at 87 %

// A half-open range [start, start + length) of UTF-16 units.
struct TextRange
{
    int start = 0;
    int length = 0;
    bool operator==(const TextRange&) const = default;
};

// Every "@" + name of `names` in `content`, names taken literally and
// case-sensitively, longest name first, matches not overlapping, left to
// right. Blank names are left out.
QList<TextRange> mentionRanges(const QString& content, const QStringList& names);

// Every occurrence of `query` (trimmed) in `content`, found case-insensitively
// in the text itself so that each range covers the characters that matched;
// occurrences do not overlap. A blank query finds nothing.
QList<TextRange> hitRanges(const QString& content, const QString& query);

// A maximal run of characters with the same marks.
struct TextRun
{
    int start = 0;
    int length = 0;
    bool mention = false;
    bool hit = false;
    bool operator==(const TextRun&) const = default;
};

// The text cut into runs by its mention and hit marks; empty when nothing is
// marked (the text is shown plainly).
QList<TextRun> runs(const QString& content, const QStringList& mentionNames, const QString& highlight);

// Texts of the mention navigation and the search bar.
inline const QString olderMentionTooltip = QStringLiteral("Mention sebelumnya");
inline const QString newerMentionTooltip = QStringLiteral("Mention berikutnya");
inline const QString closeSearchTooltip = QStringLiteral("Tutup pencarian");
inline const QString searchHint = QStringLiteral("Cari pesan\u2026");
inline const QString olderResultTooltip = QStringLiteral("Hasil lebih lama");
inline const QString newerResultTooltip = QStringLiteral("Hasil lebih baru");
inline const QString noResults = QStringLiteral("Tidak ada");
// Accessible names of the "@" button and the search button.
inline const QString mentionButtonLabel = QStringLiteral("Mention");
inline const QString searchButtonLabel = QStringLiteral("Cari pesan");

// The search bar's status: "" before a search, "<position>/<count>" with
// results, "Tidak ada" without.
QString searchStatus(bool hasQuery, int count, int position);

// The suggestion panel: rows of 52, three rows shown and a scrollbar from
// four suggestions on; beside the mention navigation at least 140 high.
inline constexpr int suggestionRowHeight = 52;
inline constexpr int panelMinHeightWithNav = 140;
bool suggestionsScroll(int count);
int suggestionListHeight(int count);
int suggestionPanelHeight(int count, bool withNav);

} // namespace chat_mention_widgets

// The same decisions for QML (`ChatMentionRules.listHeight(n)`).
class ChatMentionRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    Q_PROPERTY(QString olderMentionTooltip MEMBER olderMentionTooltip_ CONSTANT)
    Q_PROPERTY(QString newerMentionTooltip MEMBER newerMentionTooltip_ CONSTANT)
    Q_PROPERTY(QString closeSearchTooltip MEMBER closeSearchTooltip_ CONSTANT)
    Q_PROPERTY(QString searchHint MEMBER searchHint_ CONSTANT)
    Q_PROPERTY(QString olderResultTooltip MEMBER olderResultTooltip_ CONSTANT)
    Q_PROPERTY(QString newerResultTooltip MEMBER newerResultTooltip_ CONSTANT)
    Q_PROPERTY(QString mentionButtonLabel MEMBER mentionButtonLabel_ CONSTANT)
    Q_PROPERTY(QString searchButtonLabel MEMBER searchButtonLabel_ CONSTANT)
    // The colour-emoji font of the emoji panel, for reactions.
    Q_PROPERTY(QString emojiFont MEMBER emojiFont_ CONSTANT)
    Q_PROPERTY(QString reactionBadgeLabel MEMBER reactionBadgeLabel_ CONSTANT)
    Q_PROPERTY(QString moreReactionsLabel MEMBER moreReactionsLabel_ CONSTANT)
    Q_PROPERTY(QString replyText MEMBER replyText_ CONSTANT)
    Q_PROPERTY(QString copyText MEMBER copyText_ CONSTANT)
    // Who wrote one's own message, as a screen reader says it.
    Q_PROPERTY(QString ownAuthor MEMBER ownAuthor_ CONSTANT)
public:
    using QObject::QObject;
    Q_INVOKABLE static QString searchStatus(bool hasQuery, int count, int position)
    {
        return chat_mention_widgets::searchStatus(hasQuery, count, position);
    }
    Q_INVOKABLE static bool scrolls(int count) { return chat_mention_widgets::suggestionsScroll(count); }
    Q_INVOKABLE static int listHeight(int count) { return chat_mention_widgets::suggestionListHeight(count); }
    Q_INVOKABLE static int panelHeight(int count, bool withNav)
    {
        return chat_mention_widgets::suggestionPanelHeight(count, withNav);
    }
    Q_INVOKABLE static QColor mentionColor(bool dark, const QColor& onBrand, bool isMine);

private:
    const QString olderMentionTooltip_ = chat_mention_widgets::olderMentionTooltip;
    const QString newerMentionTooltip_ = chat_mention_widgets::newerMentionTooltip;
    const QString closeSearchTooltip_ = chat_mention_widgets::closeSearchTooltip;
    const QString searchHint_ = chat_mention_widgets::searchHint;
    const QString olderResultTooltip_ = chat_mention_widgets::olderResultTooltip;
    const QString newerResultTooltip_ = chat_mention_widgets::newerResultTooltip;
    const QString mentionButtonLabel_ = chat_mention_widgets::mentionButtonLabel;
    const QString searchButtonLabel_ = chat_mention_widgets::searchButtonLabel;
    const QString emojiFont_ = QStringLiteral("Noto Color Emoji");
    const QString reactionBadgeLabel_ = QStringLiteral("Reaksi");
    const QString ownAuthor_ = QStringLiteral("Anda");
    const QString moreReactionsLabel_ = QStringLiteral("Reaksi lain");
    const QString replyText_ = QStringLiteral("Reply");
    const QString copyText_ = QStringLiteral("Copy");
};
