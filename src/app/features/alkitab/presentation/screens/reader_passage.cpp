/*
 * Picks a book by id with a fallback, then drives the shared reader to a passage one awaited step
 * at a time.
 */
#include "reader_passage.h"

#include "features/alkitab/providers/alkitab_provider.h"

namespace reader_passage {

std::optional<ScriptureBook> bookFor(const QList<ScriptureBook>& books, int bookId)
{
    if (books.isEmpty())
        return std::nullopt;
    for (const auto& book : books) {
        if (book.id == bookId)
            return book;
    }
    return books.first();
}

QCoro::Task<bool> open(std::shared_ptr<AlkitabNotifier> reader, int bookId, QString chapter, QString targetVerse)
{
    const std::optional<ScriptureBook> book = bookFor(reader->state().books, bookId);
    if (!book)
        co_return false;
    // The book selection finishes before the chapter's starts, and the verse comes last, so each
    // step builds on the one before.
    auto selectingBook = reader->selectBook(*book);
    co_await std::move(selectingBook);
    auto selectingChapter = reader->selectChapter(chapter);
    co_await std::move(selectingChapter);
    if (!targetVerse.isEmpty())
        reader->setTargetVerse(targetVerse);
    co_return true;
}

} // namespace reader_passage
