/*
 * Works out what the reading detail page shows and sends: tabs, prologue cards, passage blocks,
 * selection texts, the note route and the report body. Item values pass through textForm, so JSON
 * numbers and nulls can be handled as text. Both passage layouts take their titles and chapter
 * headings from the same helpers, so paragraph and list mode agree on them. Selections come in as
 * verse labels, which verse_selection parses and sorts. The only state that outlives a call is the
 * shared book-name map.
 */
#include "reading_detail_rules.h"

#include "core/theme/readable_html_styles.h"
#include "features/alkitab/presentation/screens/note_editor_args.h"
#include "features/alkitab/presentation/widgets/verse_selection.h"
#include "features/group/data/json_values.h"
#include "features/menu_bacaan/presentation/widgets/prologue_html.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

namespace reading_detail_screen {

namespace {

// Null and absent values both become an empty string, so callers need a single isEmpty test.
QString textForm(const QVariant& value)
{
    if (json_values::isNull(value))
        return {};
    // Going through qint64 prints a whole double as plain digits: 7.0 gives "7", and a very large
    // one gets no exponent.
    if (json_values::isInteger(value))
        return QString::number(value.toLongLong());
    return value.toString();
}

// A blank title becomes nullopt, so a title of spaces alone does not open a new block in
// paragraphBlocks.
std::optional<QString> trimmedTitle(const ScriptureVerse& verse)
{
    const QString title = verse.titleText().trimmed();
    if (title.isEmpty())
        return std::nullopt;
    return title;
}

// The first loaded verse of the book and chapter whose label is `label`'s
// number.
const ScriptureVerse* verseOfNumber(const QList<ScriptureVerse>& verses, int bookId, const QString& chapter,
                                    int number)
{
    // A verse whose label does not read as a number is passed over, and the first match wins when
    // two verses carry the same number.
    for (const auto& verse : verses) {
        int own = 0;
        if (verse.scriptureBookId == bookId && verse.chapter == chapter && verse_selection::readNumber(verse.verse, &own)
            && own == number)
            return &verse;
    }
    return nullptr;
}

} // namespace

QString menuTextOf(const ReadingItem& item)
{
    return textForm(item.value(QStringLiteral("menu_text"))).trimmed();
}

// The flag counts only as a real boolean, so 1 or "true" does not. A false flag does not settle
// the matter either: a non-blank "prologue_text" still gives true.
bool hasPrologue(const ReadingItem& item)
{
    const QVariant flag = item.value(QStringLiteral("has_prologue"));
    if (flag.typeId() == QMetaType::Bool && flag.toBool())
        return true;
    return !textForm(item.value(QStringLiteral("prologue_text"))).trimmed().isEmpty();
}

Tabs tabsOf(const ReadingItem& item)
{
    Tabs result;
    result.tabs.append(Tab::Prologue);
    const bool hasReading = !menuTextOf(item).isEmpty() && !item.isIntroduction();
    if (hasReading)
        result.tabs.append(Tab::Reading);
    result.tabs.append(Tab::Attendance);
    // Index 1 is the reading tab because it is appended directly after the prologue. A day with a
    // menu text and no prologue gets three tabs and opens on 1; an introduction gets two and opens
    // on 0.
    result.initial = hasReading && !hasPrologue(item) ? 1 : 0;
    return result;
}

// Reads the parts alone, so an item without a parts list yields no texts. Each part adds at most
// one text, because its prologue takes precedence over its content.
QStringList prologueTexts(const ReadingItem& item)
{
    QStringList texts;
    for (const QVariant& element : item.parts()) {
        const QVariantMap part = element.toMap();
        const QString prologue = textForm(part.value(QStringLiteral("prologue_text")));
        if (!prologue.isEmpty()) {
            texts.append(prologue);
            continue;
        }
        if (item.isIntroduction()) {
            const QString content = textForm(part.value(QStringLiteral("content")));
            if (!content.isEmpty())
                texts.append(content);
        }
    }
    return texts;
}

QString prologueHtml(const QString& text, const QColor& surface)
{
    const StyledText styled = prologue_html::parse(text);
    QString html = prologue_html::write(styled.text, styled.styles);
    // Line breaks are replaced after parsing and writing, so the inserted break tags never pass
    // through the prologue reader.
    html.replace(QLatin1Char('\n'), QStringLiteral("<br>"));
    return readable_html_styles::readableHtmlColors(html, surface);
}

bool startsNewChapter(const QList<ScriptureVerse>& verses, int index)
{
    // Also keeps the access to index - 1 below from running off the front of the list.
    if (index <= 0)
        return true;
    const ScriptureVerse& verse = verses.at(index);
    const ScriptureVerse& previous = verses.at(index - 1);
    return verse.scriptureBookId != previous.scriptureBookId || verse.chapter != previous.chapter;
}

// An id missing from the map yields an empty name, which selects the abbreviation. Trimming drops
// the joining space when either side is empty.
QString chapterHeadingFor(const ScriptureVerse& verse, const QHash<int, QString>& bookNames)
{
    const QString name = bookNames.value(verse.scriptureBookId);
    return ((name.isEmpty() ? verse.abbr : name) + QLatin1Char(' ') + verse.chapter).trimmed();
}

// Collects verses in `current` and pushes it when the next block opens. With verse 2 marked as a
// new paragraph and verse 4 titled, verses 1 to 5 of one chapter give the blocks 1, 2-3 and 4-5.
QList<ParagraphBlock> paragraphBlocks(const QList<ScriptureVerse>& verses, const QHash<int, QString>& bookNames)
{
    QList<ParagraphBlock> blocks;
    ParagraphBlock current;
    for (int i = 0; i < verses.size(); ++i) {
        const ScriptureVerse& verse = verses.at(i);
        const bool newChapter = startsNewChapter(verses, i);
        const auto title = trimmedTitle(verse);
        if (newChapter || title || (verse.isNewParagraph && !current.verses.isEmpty())) {
            // The first verse always starts a chapter while `current` is still empty; without this
            // test the list would begin with an empty block.
            if (!current.verses.isEmpty())
                blocks.append(current);
            current = ParagraphBlock{};
            current.title = title;
            if (newChapter)
                current.chapterHeading = chapterHeadingFor(verse, bookNames);
        }
        current.verses.append(verse);
    }
    // The last block has no following verse to push it, so it is added here.
    if (!current.verses.isEmpty())
        blocks.append(current);
    return blocks;
}

// Blocks and verses share their indexes, since each verse gets its own block. The paragraph mark
// plays no part here.
QList<ParagraphBlock> listBlocks(const QList<ScriptureVerse>& verses, const QHash<int, QString>& bookNames)
{
    QList<ParagraphBlock> blocks;
    for (int i = 0; i < verses.size(); ++i) {
        ParagraphBlock block;
        block.title = trimmedTitle(verses.at(i));
        block.verses = {verses.at(i)};
        if (startsNewChapter(verses, i))
            block.chapterHeading = chapterHeadingFor(verses.at(i), bookNames);
        blocks.append(block);
    }
    return blocks;
}

QString reference(const QList<ScriptureVerse>& verses, int bookId, const QString& chapter, const QStringList& labels)
{
    QString abbr;
    bool found = false;
    for (const auto& verse : verses) {
        if (verse.scriptureBookId == bookId) {
            abbr = verse.abbr;
            found = true;
            break;
        }
    }
    // With no verses loaded at all, the abbreviation stays empty.
    if (!found && !verses.isEmpty())
        abbr = verses.first().abbr;
    return abbr + QLatin1Char(' ') + chapter + QLatin1Char(':') + verse_selection::runs(labels);
}

// Walks the selected numbers rather than the verses, which puts the texts in number order. Numbers
// without a loaded verse and verses with blank text are left out, but the reference is still built
// from all the labels.
QString sharedText(const QList<ScriptureVerse>& verses, int bookId, const QString& chapter, const QStringList& labels)
{
    QStringList texts;
    for (const int number : verse_selection::sortedNumbers(labels)) {
        const ScriptureVerse* verse = verseOfNumber(verses, bookId, chapter, number);
        if (!verse)
            continue;
        const QString text = verse->text.trimmed();
        if (!text.isEmpty())
            texts.append(text);
    }
    return texts.join(QLatin1Char(' ')) + QStringLiteral(" (") + reference(verses, bookId, chapter, labels)
        + QLatin1Char(')');
}

// Walks the loaded verses and compares labels as text, unlike sharedText, which looks verses up by
// number.
QString noteQuote(const QList<ScriptureVerse>& verses, int bookId, const QString& chapter, const QStringList& labels)
{
    const QStringList selected = verse_selection::sortedLabels(labels);
    QStringList lines;
    for (const auto& verse : verses) {
        if (verse.scriptureBookId != bookId || verse.chapter != chapter || !selected.contains(verse.verse))
            continue;
        lines.append(verse.verse + QStringLiteral(". ") + verse.text.trimmed());
    }
    return lines.join(QLatin1Char('\n'));
}

// The labels are sorted here, so callers may pass them in the order of selection.
Route noteEditorRoute(int bookId, const QString& chapter, const QStringList& labels, const QString& reference,
                      const QString& quote)
{
    return routes::to(NoteEditorArgs{bookId, chapter, verse_selection::sortedLabels(labels), reference, quote,
                                     std::nullopt, false});
}

QList<quint32> highlightPalette()
{
    QList<quint32> palette;
    for (const auto argb : verse_selection::highlightColors())
        palette.append(argb);
    return palette;
}

QString colorText(quint32 argb)
{
    return verse_selection::colorText(argb);
}

QStringList sortedLabels(const QStringList& labels)
{
    return verse_selection::sortedLabels(labels);
}

QByteArray openingBody(const ReadingItem& item, const QString& groupId)
{
    const QString key = item.isIntroduction() ? QStringLiteral("kata_pengantar_id")
                                              : QStringLiteral("menu_daily_reading_id");
    // Keeps the id's own type: a numeric id is sent as a number, a text id as a quoted string.
    const QJsonValue id = QJsonValue::fromVariant(item.serverId());
    // QJsonDocument holds an array or object, not a bare value. The value is therefore wrapped in
    // an array and the brackets are cut off: [42] becomes 42, and strings keep their quotes and
    // escapes.
    const auto encoded = [](const QJsonValue& value) {
        return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    };
    // For group "g1" and a day with id 42 this gives {"group_id":"g1","menu_daily_reading_id":42}.
    return "{\"group_id\":" + encoded(groupId) + ",\"" + key.toUtf8() + "\":" + encoded(id) + '}';
}

// Created on the first call and returned by reference, so a name stored by one caller is seen by
// the next.
QHash<int, QString>& bookNameCache()
{
    static QHash<int, QString> cache;
    return cache;
}

} // namespace reading_detail_screen
