/*
 * Drives the archive page: it turns the shared archive state into rows for three tabs and carries
 * out what the user picks there. Each state change runs sync, which rebuilds the rows, drops a
 * selection whose note is gone and then announces the change. Row actions go the other way,
 * looking up the record in the notifier's state and running a coroutine that opens a passage or
 * deletes a highlight. After a deletion the archive is fetched again, so the rows are updated
 * through the state and not edited directly.
 */
#include "archive_screen.h"

#include "note_editor_args.h"
#include "reader_passage.h"

#include "core/di/provider_container.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"
#include "core/navigation/themed_notices.h"
#include "features/alkitab/providers/alkitab_provider.h"
#include "features/alkitab/providers/archive_provider.h"

#include <QTimer>

#include <algorithm>

namespace archive_screen {

QRgb highlightColor(const QString& text)
{
    bool ok = false;
    const qlonglong value = text.trimmed().toLongLong(&ok);
    if (!ok)
        return fallbackHighlightColor;
    // The text is a decimal number whose low 32 bits are read as alpha, red, green and blue.
    // "4294967040" is 0xFFFFFF00, opaque yellow, and the signed form "-256" gives the same colour;
    // text that does not parse takes the fallback.
    return QRgb(quint64(value) & 0xFFFFFFFFu);
}

QString historyTitle(const UserReadingHistory& record)
{
    const QString name = record.name && !record.name->isEmpty() ? *record.name : unnamedBook;
    return name + chapterInfix + record.chapter;
}

void registerRoute(RouteTable& table)
{
    table.add<ArchiveArgs>(route_table::moduleComponent(QStringLiteral("ArchiveScreen")),
                           [](const PageContext& c, const ArchiveArgs&) -> ScreenState* {
                               return new ArchiveScreenState(c.container, c.navigator, c.notices);
                           });
}

} // namespace archive_screen

ArchiveScreenState::ArchiveScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                       QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      archive_(container.readShared(archive_provider::archiveProvider)),
      alkitab_(container.readShared(alkitab_provider::alkitabProvider))
{
    connect(archive_.get(), &ArchiveNotifier::stateChanged, this, &ArchiveScreenState::sync);
    // The notifier is shared and may already hold records, so the rows are filled now without
    // waiting for its next change.
    sync();
    // Each opening fetches the archive once, after the page is built.
    QTimer::singleShot(0, this, [this] {
        if (mounted())
            launch(archive_->fetchArchives());
    });
}

ArchiveScreenState::~ArchiveScreenState() = default;

void ArchiveScreenState::setCurrentTab(int tab)
{
    // The upper bound 2 is the last index of tabLabels and must move with that list.
    if (tab < 0 || tab > 2 || tab == currentTab_)
        return;
    currentTab_ = tab;
    emit currentTabChanged();
}

bool ArchiveScreenState::showsSpinner() const
{
    const ArchiveState& s = archive_->state();
    // The spinner stands in only while there is nothing at all to show; once one list has records,
    // a reload shows the progress bar instead.
    return s.isLoading && s.highlights.isEmpty() && s.notes.isEmpty() && s.history.isEmpty();
}

bool ArchiveScreenState::showsProgressBar() const { return archive_->state().isLoading && !showsSpinner(); }
bool ArchiveScreenState::hasHighlights() const { return !archive_->state().highlights.isEmpty(); }
bool ArchiveScreenState::hasNotes() const { return !archive_->state().notes.isEmpty(); }
bool ArchiveScreenState::hasHistory() const { return !archive_->state().history.isEmpty(); }

QString ArchiveScreenState::emptyOr(const QString& empty) const
{
    // Only a failed load: a failed save or delete of a note is the editor's
    // to show.
    const auto& error = archive_->state().loadError;
    return error && !error->trimmed().isEmpty() ? *error : empty;
}

QString ArchiveScreenState::highlightsEmptyText() const { return emptyOr(archive_screen::noHighlights); }
QString ArchiveScreenState::notesEmptyText() const { return emptyOr(archive_screen::noNotes); }
QString ArchiveScreenState::historyEmptyText() const { return emptyOr(archive_screen::noHistory); }

QStringList ArchiveScreenState::tabLabels() const
{
    return {archive_screen::highlightsTab, archive_screen::notesTab, archive_screen::historyTab};
}

QStringList ArchiveScreenState::tabIcons() const
{
    // Matched with tabLabels by position, so both lists need the same order and length.
    return {QStringLiteral("border_color"), QStringLiteral("description"), QStringLiteral("history")};
}

void ArchiveScreenState::sync()
{
    const ArchiveState& s = archive_->state();
    QList<ArchiveHighlightRow> highlights;
    highlights.reserve(s.highlights.size());
    for (qsizetype i = 0; i < s.highlights.size(); ++i) {
        const UserHighlight& h = s.highlights.at(i);
        // The row carries its position in the state's list, which is how chooseHighlight finds the
        // record again. Rows and state therefore have to keep the same order; the notes below
        // carry their own id instead.
        highlights.append({int(i), h.reference, QColor::fromRgba(archive_screen::highlightColor(h.color))});
    }
    // The state also changes when only the loading flag or an error does; comparing first avoids
    // resetting the model for rows that are the same.
    if (highlights != highlightRows_.rows())
        highlightRows_.reset(highlights);
    QList<ArchiveNoteRow> notes;
    notes.reserve(s.notes.size());
    for (const UserNote& note : s.notes)
        notes.append({note.id, note.title, note.reference, note.content});
    if (notes != noteRows_.rows())
        noteRows_.reset(notes);
    QList<ArchiveHistoryRow> history;
    history.reserve(s.history.size());
    for (qsizetype i = 0; i < s.history.size(); ++i)
        history.append({int(i), archive_screen::historyTitle(s.history.at(i))});
    if (history != historyRows_.rows())
        historyRows_.reset(history);
    // A selected note that is gone (deleted) leaves the detail empty.
    if (selection_.hasValue()) {
        const QString selected = selection_.value().toString();
        const bool listed = std::any_of(s.notes.cbegin(), s.notes.cend(),
                                        [&selected](const UserNote& note) { return note.id == selected; });
        if (!listed)
            selection_.clear();
    }
    // Emitted last, so that handlers find the rows and the selection already matching the new
    // state.
    emit archiveChanged();
}

void ArchiveScreenState::back()
{
    if (mounted())
        navigator().maybePop();
}

void ArchiveScreenState::chooseHighlight(int index)
{
    const auto& highlights = archive_->state().highlights;
    // The index is checked against the current state, which may have become shorter since the row
    // was drawn, and a second pick is ignored while a sheet is open.
    if (index >= 0 && index < highlights.size() && !sheets_.isOpen())
        launch(highlightActions(highlights.at(index)));
}

// Takes the highlight by value: the state's list can be replaced while the coroutine waits for the
// sheet, which would leave a reference dangling.
QCoro::Task<> ArchiveScreenState::highlightActions(UserHighlight highlight)
{
    QVariantMap arguments{{QStringLiteral("reference"), highlight.reference}};
    auto choosing = sheets_.present(archive_screen::highlightSheet, std::move(arguments));
    const QVariant choice = co_await guarded(choosing);
    // A result without a value converts to an empty string, which matches neither action, so the
    // coroutine simply ends.
    const QString action = choice.toString();
    if (action == QStringLiteral("open")) {
        auto opening = openPassage(highlight.bookId, highlight.chapter,
                                   highlight.verses.isEmpty() ? QString() : highlight.verses.first());
        co_await std::move(opening);
    } else if (action == QStringLiteral("delete")) {
        auto deleting = deleteHighlightOf(std::move(highlight));
        co_await std::move(deleting);
    }
}

void ArchiveScreenState::openHistory(int index)
{
    const auto& history = archive_->state().history;
    // A history record names no verse, so the target verse is left empty.
    if (index >= 0 && index < history.size())
        launch(openPassage(history.at(index).bookId, history.at(index).chapter, QString()));
}

QCoro::Task<> ArchiveScreenState::openPassage(int bookId, QString chapter, QString targetVerse)
{
    auto opening = reader_passage::open(alkitab_, bookId, std::move(chapter), std::move(targetVerse));
    // The archive page is popped only when opening the passage reports success; otherwise the user
    // stays here.
    if (co_await guarded(opening))
        navigator().pop();
}

QCoro::Task<> ArchiveScreenState::deleteHighlightOf(UserHighlight highlight)
{
    ConfirmDialogHost::Request request;
    request.title = archive_screen::deleteHighlight;
    request.text = archive_screen::deleteQuestion;
    request.confirmLabel = archive_screen::deleteConfirm;
    request.tone = ConfirmDialogHost::Tone::Error;
    auto asking = confirm_.ask(std::move(request));
    // Nothing is deleted before the user confirms; any other answer ends here without a notice.
    if (!co_await guarded(asking))
        co_return;
    auto deleting = archive_->deleteHighlight(highlight.bookId, highlight.chapter, highlight.verses);
    const bool deleted = co_await guarded(deleting);
    // On failure the rows stay as they are and no fetch follows, as the archive was not changed.
    if (!deleted) {
        notices().show(themed_notices::plain(archive_screen::deleteFailed));
        co_return;
    }
    notices().show(themed_notices::error(container(), archive_screen::deleted));
    // The fetch brings the list up to date through stateChanged and sync.
    auto fetching = archive_->fetchArchives();
    co_await guarded(fetching);
}

// Builds the editor's route for the selected note from the current state. The arguments hold
// copies of the note's fields, so later changes to the archive do not reach an editor that is
// already open. An id that is no longer listed gives an empty value, the same as no selection.
QVariant ArchiveScreenState::detailRoute(const QVariant& noteId, bool twoPane) const
{
    if (MasterDetailController::isNone(noteId))
        return {};
    const QString id = noteId.toString();
    for (const UserNote& note : archive_->state().notes) {
        if (note.id != id)
            continue;
        NoteEditorArgs args;
        args.bookId = note.bookId;
        args.chapter = note.chapter;
        args.verses = note.verses;
        args.reference = note.reference;
        args.note = note;
        // Beside the list the editor is embedded; with one pane it is a page of its own.
        args.embedded = twoPane;
        return QVariant::fromValue(routes::to(args));
    }
    return {};
}

bool ArchiveScreenState::isMarked(const QString& noteId, const QVariant& selected, bool twoPane) const
{
    // With a single pane no row is marked, even when a note is selected.
    return twoPane && !MasterDetailController::isNone(selected) && selected.toString() == noteId;
}

void ArchiveScreenState::pushedDetailClosed(const QVariant& result)
{
    // Only a result that converts to true triggers a fetch; closing the page without a result
    // converts to false and leaves the list alone.
    if (result.toBool() && mounted())
        launch(archive_->fetchArchives());
}
