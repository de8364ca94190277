#pragma once

#include "features/alkitab/data/models/archive_models.h"

#include <QList>
#include <QString>

#include <optional>

// The signed-in user's highlights, notes and reading history as the reader's
// screens share them, held by `ArchiveNotifier`.
struct ArchiveState
{
    // The reading history keeps this many entries, newest first.
    static constexpr int historyLimit = 20;

    bool isLoading = false;
    std::optional<QString> error;
    // The failure of the last archive load, none once a load starts: the
    // `error` of a failed load, which a failed save or delete leaves.
    std::optional<QString> loadError;
    QList<UserHighlight> highlights;
    QList<UserNote> notes;
    QList<UserReadingHistory> history;

    // What a copy changes: a value given replaces its field, a value not
    // given keeps it; `clearError` empties the error (also over a new one),
    // `clearLoadError` the load's.
    struct Changes
    {
        std::optional<bool> isLoading = std::nullopt;
        std::optional<QString> error = std::nullopt;
        std::optional<QString> loadError = std::nullopt;
        std::optional<QList<UserHighlight>> highlights = std::nullopt;
        std::optional<QList<UserNote>> notes = std::nullopt;
        std::optional<QList<UserReadingHistory>> history = std::nullopt;
        bool clearError = false;
        bool clearLoadError = false;
    };
    ArchiveState copyWith(const Changes& changes) const;

    friend bool operator==(const ArchiveState&, const ArchiveState&) = default;
};
