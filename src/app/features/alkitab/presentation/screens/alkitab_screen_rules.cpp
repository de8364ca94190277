/*
 * Works out, from verse and position data passed in, which list item shows which verse and whether
 * the chapter buttons have somewhere to go. An item index is a verse's place in the chapter in
 * list mode and a block's place in any other mode, so it means something only together with its
 * mode. Lookup and conversion both group the verses through the same pass, which keeps their block
 * indices in agreement. Nothing is kept between calls.
 */
#include "alkitab_screen_rules.h"

#include "features/alkitab/providers/reader_settings.h"

#include <algorithm>

namespace alkitab_screen {

QList<ParagraphBlock> groupParagraphs(const QList<ScriptureVerse>& verses)
{
    QList<ParagraphBlock> blocks;
    QList<ScriptureVerse> current;
    std::optional<QString> currentTitle;
    for (const auto& verse : verses) {
        const QString heading = verse.titleText().trimmed();
        const bool hasHeading = !heading.isEmpty();
        // With a heading on verse 1 and a paragraph mark on verse 3 of four, the blocks are 1-2
        // with the title and 3-4 without one.
        if (hasHeading || (verse.isNewParagraph && !current.isEmpty())) {
            if (!current.isEmpty()) {
                blocks.append({currentTitle, current});
                current.clear();
            }
            currentTitle = hasHeading ? std::optional<QString>(heading) : std::nullopt;
        }
        current.append(verse);
    }
    // No later verse closes the last block, so it is added here; an empty chapter yields no
    // blocks.
    if (!current.isEmpty())
        blocks.append({currentTitle, current});
    return blocks;
}

int itemIndexForVerse(const QList<ScriptureVerse>& verses, const QString& mode, const QString& number)
{
    if (mode == ReaderSettings::listMode) {
        for (qsizetype i = 0; i < verses.size(); ++i) {
            if (verses.at(i).verse == number)
                return int(i);
        }
        return -1;
    }
    const auto blocks = groupParagraphs(verses);
    for (qsizetype i = 0; i < blocks.size(); ++i) {
        const auto& held = blocks.at(i).verses;
        if (std::any_of(held.begin(), held.end(), [&](const ScriptureVerse& v) { return v.verse == number; }))
            return int(i);
    }
    return -1;
}

int convertAnchor(const QList<ScriptureVerse>& verses, int anchor, const QString& oldMode, const QString& newMode)
{
    if (verses.isEmpty())
        return 0;
    QString number;
    if (oldMode == ReaderSettings::listMode) {
        number = verses.at(std::clamp<qsizetype>(anchor, 0, verses.size() - 1)).verse;
    } else {
        const auto blocks = groupParagraphs(verses);
        if (blocks.isEmpty())
            return 0;
        // Calling first() relies on groupParagraphs never adding an empty block.
        number = blocks.at(std::clamp<qsizetype>(anchor, 0, blocks.size() - 1)).verses.first().verse;
    }
    // With blocks 1-2 and 3-4, list item 3 (verse 4) becomes block 1; converting back gives list
    // item 2 (verse 3), the start of that block.
    const int index = itemIndexForVerse(verses, newMode, number);
    return index == -1 ? 0 : index;
}

int anchorFromPositions(const QList<ItemPosition>& positions, int current)
{
    const ItemPosition* top = nullptr;
    for (const auto& position : positions) {
        // The edges are compared with a view running from 0 to 1. An item from -0.4 to 0.2 still
        // counts and beats one starting at 0.2; an item ending exactly at 0 does not count.
        if (!(position.itemTrailingEdge > 0 && position.itemLeadingEdge < 1))
            continue;
        if (!top || position.itemLeadingEdge < top->itemLeadingEdge)
            top = &position;
    }
    return top ? top->index : current;
}

namespace {
bool positionKnown(const ChapterPosition& p)
{
    return !p.bookIds.isEmpty() && !p.chapters.isEmpty() && p.selectedBookId && p.selectedChapter;
}
} // namespace

bool hasNext(const ChapterPosition& p)
{
    if (!positionKnown(p))
        return false;
    // Both must be last, because the last chapter of an earlier book still leads into the next
    // book.
    const bool lastBook = p.bookIds.indexOf(*p.selectedBookId) == p.bookIds.size() - 1;
    const bool lastChapter = p.chapters.indexOf(*p.selectedChapter) == p.chapters.size() - 1;
    return !(lastBook && lastChapter);
}

bool hasPrevious(const ChapterPosition& p)
{
    if (!positionKnown(p))
        return false;
    return p.bookIds.indexOf(*p.selectedBookId) != 0 || p.chapters.indexOf(*p.selectedChapter) != 0;
}

} // namespace alkitab_screen
