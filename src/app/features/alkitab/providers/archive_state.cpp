/*
 * Derives the next archive state from a copy of the current one, leaving the original untouched.
 */
#include "archive_state.h"

ArchiveState ArchiveState::copyWith(const Changes& changes) const
{
    ArchiveState next = *this;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    // An empty optional means keep, so emptying the error needs the separate flag.
    if (changes.error)
        next.error = changes.error;
    if (changes.clearError)
        next.error.reset();
    if (changes.loadError)
        next.loadError = changes.loadError;
    if (changes.clearLoadError)
        next.loadError.reset();
    // A given but empty list still replaces the old one.
    if (changes.highlights)
        next.highlights = *changes.highlights;
    if (changes.notes)
        next.notes = *changes.notes;
    if (changes.history)
        next.history = *changes.history;
    return next;
}
