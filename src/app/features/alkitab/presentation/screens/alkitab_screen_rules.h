#pragma once

#include "core/widgets/positioned_list.h"
#include "features/alkitab/data/models/scripture_models.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The reader's decisions over a chapter's verses: paragraph blocks, which
// list item holds a verse, the item at the top of the view, and whether a
// chapter lies before or after the one shown.
namespace alkitab_screen {

// A run of verses read as one paragraph, under the section title that
// starts it (already trimmed).
struct ParagraphBlock
{
    std::optional<QString> title;
    QList<ScriptureVerse> verses;  // in chapter order, never empty
    bool operator==(const ParagraphBlock&) const = default;
};

// One pass over the verses: a verse with a heading (its title trimmed, not
// empty) starts a block that carries that heading; a verse marked as a new
// paragraph starts an untitled block unless the current block is still
// empty.
QList<ParagraphBlock> groupParagraphs(const QList<ScriptureVerse>& verses);

// The index of the list item that holds verse `number`: in mode "list" the
// first verse with that number, in any other mode the first paragraph block
// holding it; -1 when none does.
int itemIndexForVerse(const QList<ScriptureVerse>& verses, const QString& mode, const QString& number);

// The item index in `newMode` that shows the verse at the top of item
// `anchor` in `oldMode` (the verse itself in list mode, the block's first
// verse otherwise, the anchor clamped into range); 0 when there is none.
int convertAnchor(const QList<ScriptureVerse>& verses, int anchor, const QString& oldMode, const QString& newMode);

// The item at the top of the view: of the visible items, the one with the
// smallest leading edge (the earlier reported on a tie); `current` when none
// is visible.
int anchorFromPositions(const QList<ItemPosition>& positions, int current);

// What the chapter buttons need of the reader's position. Books are matched
// by id, chapters by text.
struct ChapterPosition
{
    QList<int> bookIds;
    QStringList chapters;
    std::optional<int> selectedBookId;
    std::optional<QString> selectedChapter;
};
bool hasNext(const ChapterPosition& position);
bool hasPrevious(const ChapterPosition& position);

} // namespace alkitab_screen
