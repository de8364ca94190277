/*
 * Computes the colours, text ranges and sizes that the chat's mention and search views display.
 * Mention and search ranges are found separately in the same message text, then combined into runs
 * that carry both marks, so a search hit inside a mention keeps both. The panel height builds on
 * the list height, which in turn depends on whether the list scrolls. The class at the end gives
 * QML the same colour choice from plain values instead of a theme.
 */
#include "chat_mention_widgets.h"

#include <QRegularExpression>

#include <algorithm>

namespace chat_mention_widgets {

namespace {

// Shared by the theme version and the QML version, so both follow one colour table.
QColor mentionColorFor(bool dark, const QColor& onBrand, bool isMine)
{
    if (isMine)
        return dark ? onBrand : QColor::fromRgba(0xFF9CC3FF);
    return QColor::fromRgba(dark ? 0xFF90CAF9 : 0xFF0D47A1);
}

} // namespace

QColor mentionColor(const ThemeData& theme, bool isMine)
{
    return mentionColorFor(theme.brightness() == Brightness::Dark, BrandColorsX::brand(theme).onBrand, isMine);
}

QList<TextRange> mentionRanges(const QString& content, const QStringList& names)
{
    QStringList distinct;
    for (const QString& name : names) {
        if (!name.trimmed().isEmpty() && !distinct.contains(name))
            distinct << name;
    }
    if (distinct.isEmpty() || content.isEmpty())
        return {};
    // Alternatives in a pattern are tried from left to right, so longer names must come first.
    // With "Ann" and "Ann Lee", the text "@Ann Lee" gives one range of 8 units; in the other order
    // "@Ann" would win with 4.
    std::stable_sort(distinct.begin(), distinct.end(),
                     [](const QString& a, const QString& b) { return a.size() > b.size(); });
    QStringList alternatives;
    // Escaping keeps characters such as "." or "(" in a name from acting as pattern syntax.
    for (const QString& name : distinct)
        alternatives << QRegularExpression::escape(QStringLiteral("@") + name);
    const QRegularExpression pattern(alternatives.join(QLatin1Char('|')));
    QList<TextRange> found;
    auto matches = pattern.globalMatch(content);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        if (match.capturedLength() > 0)
            found << TextRange{int(match.capturedStart()), int(match.capturedLength())};
    }
    return found;
}

QList<TextRange> hitRanges(const QString& content, const QString& query)
{
    const QString needle = query.trimmed();
    if (needle.isEmpty())
        return {};
    QList<TextRange> found;
    qsizetype from = 0;
    while (from < content.size()) {
        // Case-insensitive comparison folds one unit at a time, so a match
        // covers exactly as many units of the text as the query has.
        const qsizetype at = content.indexOf(needle, from, Qt::CaseInsensitive);
        if (at < 0)
            break;
        const qsizetype end = std::min(content.size(), at + needle.size());
        found << TextRange{int(at), int(end - at)};
        // Continues behind the hit, so "aba" is found once in "ababa". The needle is not empty
        // here, so each pass moves forward and the loop ends.
        from = at + needle.size();
    }
    return found;
}

QList<TextRun> runs(const QString& content, const QStringList& mentionNames, const QString& highlight)
{
    const QList<TextRange> mentions = mentionRanges(content, mentionNames);
    const QList<TextRange> hits = hitRanges(content, highlight);
    if (mentions.isEmpty() && hits.isEmpty())
        return {};
    // One mark per UTF-16 unit for each kind lets overlapping ranges combine without comparing
    // them. For "hi @Ann" with the mention "Ann" and the search "n", the runs are 0-2 plain, 3-4
    // mention, and 5-6 mention and hit; the two neighbouring hits merge into one run.
    QList<char> mention(content.size(), 0);
    QList<char> hit(content.size(), 0);
    for (const TextRange& range : mentions)
        std::fill(mention.begin() + range.start, mention.begin() + range.start + range.length, 1);
    for (const TextRange& range : hits)
        std::fill(hit.begin() + range.start, hit.begin() + range.start + range.length, 1);
    QList<TextRun> cut;
    for (int i = 0; i < content.size(); ++i) {
        const bool m = mention.at(i) != 0;
        const bool h = hit.at(i) != 0;
        if (!cut.isEmpty() && cut.last().mention == m && cut.last().hit == h)
            ++cut.last().length;
        else
            cut << TextRun{i, 1, m, h};
    }
    return cut;
}

QString searchStatus(bool hasQuery, int count, int position)
{
    if (!hasQuery)
        return {};
    return count > 0 ? QString::number(position) + QLatin1Char('/') + QString::number(count) : noResults;
}

bool suggestionsScroll(int count)
{
    return count >= 4;
}

int suggestionListHeight(int count)
{
    // Three suggestions take 3 * 52 = 156, and four or more keep that height and scroll. A
    // negative count is treated as 0.
    return (suggestionsScroll(count) ? 3 : std::max(0, count)) * suggestionRowHeight;
}

int suggestionPanelHeight(int count, bool withNav)
{
    const int list = suggestionListHeight(count);
    // The minimum matters for short lists: one suggestion beside the navigation gives 140 instead
    // of 52, while three keep their 156.
    return withNav ? std::max(list, panelMinHeightWithNav) : list;
}

} // namespace chat_mention_widgets

QColor ChatMentionRules::mentionColor(bool dark, const QColor& onBrand, bool isMine)
{
    return chat_mention_widgets::mentionColorFor(dark, onBrand, isMine);
}
