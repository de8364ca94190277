/*
 * Builds the reader's next state from the current one and a set of changes, leaving the original
 * untouched. Given values are written first and clearing flags applied last; AlkitabNotifier
 * passes its changes through here.
 */
#include "alkitab_state.h"

AlkitabState AlkitabState::copyWith(const Changes& changes) const
{
    AlkitabState next = *this;
    if (changes.isLoadingTypes)
        next.isLoadingTypes = *changes.isLoadingTypes;
    if (changes.isLoadingBooks)
        next.isLoadingBooks = *changes.isLoadingBooks;
    if (changes.isLoadingChapters)
        next.isLoadingChapters = *changes.isLoadingChapters;
    if (changes.isLoadingVerses)
        next.isLoadingVerses = *changes.isLoadingVerses;
    if (changes.types)
        next.types = *changes.types;
    if (changes.books)
        next.books = *changes.books;
    if (changes.chapters)
        next.chapters = *changes.chapters;
    if (changes.verses)
        next.verses = *changes.verses;
    // The optional is assigned whole. An empty one means "keep", so only the flags below can empty
    // this field.
    if (changes.selectedType)
        next.selectedType = changes.selectedType;
    if (changes.selectedBook)
        next.selectedBook = changes.selectedBook;
    if (changes.selectedChapter)
        next.selectedChapter = changes.selectedChapter;
    if (changes.targetVerse)
        next.targetVerse = changes.targetVerse;
    if (changes.error)
        next.error = changes.error;
    // Clearing has to follow the assignments to win: a book given together with clearBook ends as
    // no book.
    if (changes.clearBook)
        next.selectedBook.reset();
    if (changes.clearChapter)
        next.selectedChapter.reset();
    if (changes.clearVerses)
        next.verses.clear();
    if (changes.clearTargetVerse)
        next.targetVerse.reset();
    if (changes.clearError)
        next.error.reset();
    return next;
}
