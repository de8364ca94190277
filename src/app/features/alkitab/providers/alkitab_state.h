#pragma once

#include "features/alkitab/data/models/scripture_models.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// Where the scripture reader stands: the version, book and chapter, the
// lists to choose from, the verses of the open chapter, a verse to scroll
// to, and the last failure text. Held by `AlkitabNotifier`.
struct AlkitabState
{
    bool isLoadingTypes = false;
    bool isLoadingBooks = false;
    bool isLoadingChapters = false;
    bool isLoadingVerses = false;
    QList<ScriptureType> types;
    // Of the selected version.
    QList<ScriptureBook> books;
    // Of the selected book.
    QStringList chapters;
    // Of the selected chapter.
    QList<ScriptureVerse> verses;
    std::optional<ScriptureType> selectedType;
    std::optional<ScriptureBook> selectedBook;
    std::optional<QString> selectedChapter;
    // A verse number the reader is asked to scroll to.
    std::optional<QString> targetVerse;
    std::optional<QString> error;

    // What a copy changes: a value given replaces its field, a value not
    // given keeps it, and a clearing flag empties its field (it wins over a
    // value given for the same field).
    struct Changes
    {
        std::optional<bool> isLoadingTypes = std::nullopt;
        std::optional<bool> isLoadingBooks = std::nullopt;
        std::optional<bool> isLoadingChapters = std::nullopt;
        std::optional<bool> isLoadingVerses = std::nullopt;
        std::optional<QList<ScriptureType>> types = std::nullopt;
        std::optional<QList<ScriptureBook>> books = std::nullopt;
        std::optional<QStringList> chapters = std::nullopt;
        std::optional<QList<ScriptureVerse>> verses = std::nullopt;
        std::optional<ScriptureType> selectedType = std::nullopt;
        std::optional<ScriptureBook> selectedBook = std::nullopt;
        std::optional<QString> selectedChapter = std::nullopt;
        std::optional<QString> targetVerse = std::nullopt;
        std::optional<QString> error = std::nullopt;
        bool clearBook = false;
        bool clearChapter = false;
        bool clearVerses = false;
        bool clearTargetVerse = false;
        bool clearError = false;
    };
    AlkitabState copyWith(const Changes& changes) const;

    friend bool operator==(const AlkitabState&, const AlkitabState&) = default;
};
