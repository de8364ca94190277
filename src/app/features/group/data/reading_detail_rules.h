#pragma once

// The reading detail's decisions that depend on their arguments alone: its
// tabs, the prologue cards, the chapter headings and paragraph blocks of the
// passage, the selection's reference, shared text and note quote, the note
// editor's route and the body of the opening report. They sit beside the
// reading item because they lean on the scripture reader's selection forms
// and the prologue writer, which a page of this feature does not include.

#include "core/navigation/navigator.h"
#include "features/alkitab/data/models/scripture_models.h"
#include "features/group/data/reading_item.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace reading_detail_screen {

// The page's tabs, in the order they can appear.
enum class Tab { Prologue, Reading, Attendance };

struct Tabs
{
    QList<Tab> tabs;
    int initial = 0; // index into tabs
    bool operator==(const Tabs&) const = default;
};

// The item's "menu_text" as text, trimmed ("" when absent).
QString menuTextOf(const ReadingItem& item);
// "has_prologue" is true, or "prologue_text" trimmed is not empty.
bool hasPrologue(const ReadingItem& item);
// "Prolog", the reading tab when the item is a day with a menu text, then
// "Absen"; the page opens on the reading tab when it exists and the item has
// no prologue, otherwise on "Prolog".
Tabs tabsOf(const ReadingItem& item);

// The prologue texts: each part's "prologue_text" when its text form is not
// empty, otherwise (introductions only) the part's "content" when not empty.
QStringList prologueTexts(const ReadingItem& item);
// A stored prologue as the renderer gets it: only the prologue writer's tags
// (the text read by the prologue reader and written again), line breaks as
// "<br>", inline colours made readable on `surface`.
QString prologueHtml(const QString& text, const QColor& surface);

// A verse starts a new chapter: the first verse, or another book or chapter
// than the verse before it.
bool startsNewChapter(const QList<ScriptureVerse>& verses, int index);
// The book's name (its abbreviation while no name is known), a space and the
// chapter, trimmed.
QString chapterHeadingFor(const ScriptureVerse& verse, const QHash<int, QString>& bookNames);

// One paragraph of the passage: a section title, its verses in text order,
// and the heading of the chapter it begins, when it begins one.
struct ParagraphBlock
{
    std::optional<QString> title;
    QList<ScriptureVerse> verses;
    std::optional<QString> chapterHeading;
    bool operator==(const ParagraphBlock&) const = default;
};
// A verse opens a new block when it starts a new chapter, carries a
// non-blank section title, or is marked as a new paragraph while the current
// block holds verses.
QList<ParagraphBlock> paragraphBlocks(const QList<ScriptureVerse>& verses, const QHash<int, QString>& bookNames);
// One block per verse for list mode: the verse's trimmed title, and its
// chapter's heading when it starts one.
QList<ParagraphBlock> listBlocks(const QList<ScriptureVerse>& verses, const QHash<int, QString>& bookNames);

// The selection's reference: the abbreviation of the first loaded verse of
// the book (of the first loaded verse when none is of that book), a space,
// the chapter, ":" and the runs of the whole-number labels ("3:1-3,5").
QString reference(const QList<ScriptureVerse>& verses, int bookId, const QString& chapter, const QStringList& labels);
// The selected verses' trimmed texts in ascending number order, joined by
// spaces, then " (" + the reference + ")".
QString sharedText(const QList<ScriptureVerse>& verses, int bookId, const QString& chapter, const QStringList& labels);
// One line "label. text" per loaded verse of the chapter whose label is
// selected, in text order, joined by line breaks.
QString noteQuote(const QList<ScriptureVerse>& verses, int bookId, const QString& chapter, const QStringList& labels);

// The note editor for a new note on the selection: the labels in ascending
// numeric order, the reference and the quote.
Route noteEditorRoute(int bookId, const QString& chapter, const QStringList& labels, const QString& reference,
                      const QString& quote);

// The highlight palette as 0xAARRGGBB, and a colour's decimal text.
QList<quint32> highlightPalette();
QString colorText(quint32 argb);
// The whole-number labels in ascending numeric order.
QStringList sortedLabels(const QStringList& labels);

// The JSON text of the opening report: "group_id", then "kata_pengantar_id"
// (introductions) or "menu_daily_reading_id" with the reading's server id.
QByteArray openingBody(const ReadingItem& item, const QString& groupId);

// The process-wide book names (id to name), filled by every reading detail
// and never cleared.
QHash<int, QString>& bookNameCache();

} // namespace reading_detail_screen
