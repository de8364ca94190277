#pragma once

#include "features/alkitab/data/models/scripture_models.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

class AlkitabNotifier;

// Opening a passage named by a search result or an archive record in the
// reader. The record's book is looked up among the books of the version the
// reader shows: a book id of another version falls back to the first book.
namespace reader_passage {

// The book with `bookId` among `books`, else the first; none without books.
std::optional<ScriptureBook> bookFor(const QList<ScriptureBook>& books, int bookId);

// Moves the reader to the book and then to `chapter`, and, when
// `targetVerse` is not empty, asks it to scroll to that verse. False (and
// nothing moved) when the reader has no books. Runs to its end whether or
// not the page that started it is still open.
QCoro::Task<bool> open(std::shared_ptr<AlkitabNotifier> reader, int bookId, QString chapter, QString targetVerse);

} // namespace reader_passage
