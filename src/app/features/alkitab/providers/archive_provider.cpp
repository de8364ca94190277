/*
 * Holds one archive state, mirrors its three lists into the models the screens bind to, and keeps
 * both in step with the server. Changes go through setState, mostly by way of update, which merges
 * a partial change into the current state. The coroutines that publish after an await note
 * session_ and a QPointer beforehand, and publish only if the notifier still exists and the
 * session is the same. Highlight changes are published before the server answers and undone by a
 * reload on failure, while notes and history change only after the answer.
 */
#include "archive_provider.h"

#include "core/platform/platform_services.h"
#include "core/session/session_manager.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "features/alkitab/data/datasources/archive_remote_data_source.h"
#include "features/auth/data/services/auth_token_storage.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace alkitab_failures {

// The handlers pass the exception by reference, which keeps its real type, so the cast can find an
// AppException and take its message. For other exceptions the bytes of what() are read as UTF-8.
QString textOf(const std::exception& failure)
{
    if (const auto* own = dynamic_cast<const AppException*>(&failure))
        return own->message();
    return QString::fromUtf8(failure.what());
}

} // namespace alkitab_failures

using alkitab_failures::textOf;

namespace {

// Equal rows skip the reset, so an update that only flips isLoading or sets an error leaves the
// models alone.
template <typename Row>
void showRows(ListModel<Row>& model, const QList<Row>& rows)
{
    if (model.rows() != rows)
        model.reset(rows);
}

} // namespace

ArchiveNotifier::ArchiveNotifier(std::shared_ptr<ArchiveRemoteDataSource> remote, const Clock& clock,
                                 SessionManager* sessionEvents, QObject* parent)
    : QObject(parent), remote_(std::move(remote)), clock_(clock)
{
    // A null session manager means no automatic reset. The clock is kept by reference and so must
    // outlive this object.
    if (sessionEvents) {
        // The stored session is already cleared: the next user must not see
        // this one's highlights, notes or history.
        connect(sessionEvents, &SessionManager::sessionEnded, this, &ArchiveNotifier::reset);
    }
}

ArchiveNotifier::~ArchiveNotifier() = default;

// The state and all three models are replaced before the signal, so a stateChanged handler sees
// the same content through either of them.
void ArchiveNotifier::setState(ArchiveState state)
{
    state_ = std::move(state);
    showRows(highlights_, state_.highlights);
    showRows(notes_, state_.notes);
    showRows(history_, state_.history);
    emit stateChanged();
}

void ArchiveNotifier::update(const ArchiveState::Changes& changes)
{
    setState(state_.copyWith(changes));
}

void ArchiveNotifier::reset()
{
    // The count goes up before the signal: a handler of stateChanged that starts a request at once
    // then captures the new number, and its answer is not dropped as belonging to the old session.
    ++session_;
    setState(ArchiveState{});
}

// The reload handles its own failures by putting them in error and loadError, so the caller need
// not wait for it.
void ArchiveNotifier::reloadInBackground()
{
    fireAndForget(fetchArchives(), u"[Archive] reload failed: "_s);
}

// Order counts because the joined texts are compared: verses 1 and 2 give "1,2", which differs
// from "2,1", and 3 alone does not match "3,4".
bool ArchiveNotifier::sameVerses(int bookId, const QString& chapter, const QStringList& verses, int otherBookId,
                                 const QString& otherChapter, const QStringList& otherVerses)
{
    return bookId == otherBookId && chapter == otherChapter && verses.join(u',') == otherVerses.join(u',');
}

QCoro::Task<> ArchiveNotifier::fetchArchives()
{
    QPointer<ArchiveNotifier> self(this);
    const int session = session_;
    update({.isLoading = true, .clearError = true, .clearLoadError = true});
    // This local copy of the shared pointer keeps the data source alive during the await even if
    // the notifier is destroyed meanwhile.
    auto remote = remote_;
    try {
        auto loading = remote->getArchives();
        UserArchive archive = co_await std::move(loading);
        // The self test must come first, because session_ is read through this, which may be gone.
        // A request started at session 0 whose session ends finds 1 here and publishes nothing.
        if (self && session_ == session)
            update({.isLoading = false, .highlights = archive.highlights, .notes = archive.notes,
                    .history = archive.history});
    } catch (const std::exception& failure) {
        // The lists are not among the changes, so a failed load keeps what was shown. The text is
        // stored twice because saveNote and deleteNote clear only error, while loadError lasts
        // until the next load begins.
        if (self && session_ == session)
            update({.isLoading = false, .error = textOf(failure), .loadError = textOf(failure)});
    }
}

// Nothing here touches the notifier after the await, so no QPointer or session check is needed;
// the answer goes to the caller alone.
QCoro::Task<std::optional<UserReadingHistory>> ArchiveNotifier::fetchLastRead()
{
    auto remote = remote_;
    try {
        auto reading = remote->getLastRead();
        co_return co_await std::move(reading);
    } catch (const std::exception&) {
        // No last-read position: the reader opens at its start.
        co_return std::nullopt;
    }
}

// The chapter is taken by value, as are the strings of the other coroutines, so that it lives in
// the coroutine frame; a reference could dangle once the caller has moved on.
QCoro::Task<> ArchiveNotifier::saveHistory(int bookId, QString chapter, int typeId)
{
    QPointer<ArchiveNotifier> self(this);
    const int session = session_;
    auto remote = remote_;
    std::optional<UserReadingHistory> entry;
    try {
        auto saving = remote->saveReadingHistory(bookId, chapter, typeId);
        entry = co_await std::move(saving);
    } catch (const std::exception&) {
        // A history entry that did not reach the server is not shown; the
        // server keeps the real history.
        co_return;
    }
    if (!self || session_ != session)
        co_return;
    // The list is copied after the await, so changes published while the request ran are kept.
    QList<UserReadingHistory> list = state_.history;
    // Removing the old entry before prepending moves a reread chapter to the front. With 20
    // entries, a known chapter goes 20, 19, 20 and nothing is lost; a new one makes 21 and the
    // last, oldest entry is cut.
    list.removeIf([&](const UserReadingHistory& h) { return h.isSameEntry(typeId, bookId, chapter); });
    list.prepend(*entry);
    if (list.size() > ArchiveState::historyLimit)
        list.resize(ArchiveState::historyLimit);
    update({.history = list});
}

QCoro::Task<bool> ArchiveNotifier::saveHighlight(int bookId, QString chapter, QString color, QString reference,
                                                 QStringList verses)
{
    QPointer<ArchiveNotifier> self(this);
    const int session = session_;
    // The temporary id lets the entry be found again after the await, when its position may have
    // changed.
    const QString tempId = QString::number(clock_.now().toMSecsSinceEpoch());
    UserHighlight temp;
    temp.id = tempId;
    temp.bookId = bookId;
    temp.chapter = chapter;
    temp.verses = verses;
    temp.color = color;
    temp.reference = reference;

    // The captured references point to parameters in the coroutine frame, so the test can be used
    // again after the await.
    const auto passes = [&](const UserHighlight& h) {
        return sameVerses(bookId, chapter, verses, h.bookId, h.chapter, h.verses);
    };
    QList<UserHighlight> list = state_.highlights;
    // Only an exact verse match is replaced. With a highlight on 3 and 4, saving one on 3 alone
    // appends a second entry.
    if (auto it = std::find_if(list.begin(), list.end(), passes); it != list.end())
        *it = temp;
    else
        list.append(temp);
    update({.highlights = list});

    auto remote = remote_;
    std::optional<UserHighlight> stored;
    try {
        auto saving = remote->saveHighlight(bookId, chapter, color, reference, verses);
        stored = co_await std::move(saving);
    } catch (const std::exception&) {
        // The reload removes the temporary entry and brings back what it
        // replaced; the caller shows its own message.
        if (self && session_ == session)
            reloadInBackground();
        co_return false;
    }
    // The list is read afresh, since it may have changed during the request.
    if (self && session_ == session) {
        QList<UserHighlight> current = state_.highlights;
        auto it = std::find_if(current.begin(), current.end(), [&](const UserHighlight& h) { return h.id == tempId; });
        // A reload during the request may have replaced the temporary entry with the server's row,
        // so the verses serve as the second key. If neither matches, the highlight has left the
        // list and is not put back.
        if (it == current.end())
            it = std::find_if(current.begin(), current.end(), passes);
        if (it != current.end()) {
            *it = *stored;
            update({.highlights = current});
        }
    }
    // The result reports that the server stored the highlight, so it is true even when the session
    // has ended and nothing was published.
    co_return true;
}

QCoro::Task<bool> ArchiveNotifier::deleteHighlight(int bookId, QString chapter, QStringList verses)
{
    QPointer<ArchiveNotifier> self(this);
    const int session = session_;
    QList<UserHighlight> list = state_.highlights;
    // Going backwards keeps the indexes still to be visited valid when removeAt shifts the later
    // entries.
    for (qsizetype i = list.size() - 1; i >= 0; --i) {
        const UserHighlight& entry = list.at(i);
        if (entry.bookId != bookId || entry.chapter != chapter)
            continue;
        QStringList remaining;
        for (const QString& verse : entry.verses) {
            if (!verses.contains(verse))
                remaining << verse;
        }
        // This test also keeps a highlight that has no verses at all, which the isEmpty branch
        // below would otherwise remove.
        if (remaining.size() == entry.verses.size())
            continue;  // none of the given verses
        if (remaining.isEmpty()) {
            list.removeAt(i);
        } else {
            // Copying the whole entry keeps its id, colour and reference. Deleting verse 2 from 1,
            // 2, 3 leaves 1, 3 under the same id.
            UserHighlight kept = entry;
            kept.verses = remaining;
            list[i] = kept;
        }
    }
    update({.highlights = list});

    auto remote = remote_;
    bool deleted = false;
    try {
        auto deleting = remote->deleteHighlight(bookId, chapter, verses);
        co_await std::move(deleting);
        deleted = true;
    } catch (const std::exception&) {
        // Undone by the reload below; the caller shows its own message.
    }
    // After a session end there is nothing to reload here, but the caller still learns the
    // server's outcome.
    if (!self || session_ != session)
        co_return deleted;
    if (!deleted) {
        reloadInBackground();
        co_return false;
    }
    // Success waits for the fresh archive before returning. A failure of this load ends up in the
    // state, so the result stays true: the deletion itself was done.
    auto reloading = fetchArchives();
    co_await std::move(reloading);
    co_return true;
}

QCoro::Task<bool> ArchiveNotifier::saveNote(int bookId, QString chapter, QString content, QString reference,
                                            QString title, QStringList verses)
{
    QPointer<ArchiveNotifier> self(this);
    const int session = session_;
    update({.isLoading = true, .clearError = true});
    auto remote = remote_;
    try {
        auto saving = remote->saveNote(bookId, chapter, content, reference, title, verses);
        UserNote stored = co_await std::move(saving);
        // The note is stored on the server, so the answer is true although the list is not
        // touched.
        if (!self || session_ != session)
            co_return true;
        QList<UserNote> list = state_.notes;
        // A note on exactly the same verses is replaced in its place; otherwise the new one goes
        // to the end.
        auto it = std::find_if(list.begin(), list.end(), [&](const UserNote& n) {
            return sameVerses(bookId, chapter, verses, n.bookId, n.chapter, n.verses);
        });
        if (it != list.end())
            *it = stored;
        else
            list.append(stored);
        update({.isLoading = false, .notes = list});
        co_return true;
    } catch (const std::exception& failure) {
        // After a session end the flag is left alone, because reset has already replaced the whole
        // state.
        if (self && session_ == session)
            update({.isLoading = false, .error = textOf(failure)});
    }
    co_return false;
}

QCoro::Task<bool> ArchiveNotifier::deleteNote(QString id)
{
    QPointer<ArchiveNotifier> self(this);
    const int session = session_;
    update({.isLoading = true, .clearError = true});
    auto remote = remote_;
    try {
        auto deleting = remote->deleteNote(id);
        co_await std::move(deleting);
        if (!self || session_ != session)
            co_return true;
        QList<UserNote> list = state_.notes;
        // An id that is not in the list removes nothing, and the result is still true because the
        // server accepted the deletion.
        list.removeIf([&](const UserNote& n) { return n.id == id; });
        update({.isLoading = false, .notes = list});
        co_return true;
    } catch (const std::exception& failure) {
        if (self && session_ == session)
            update({.isLoading = false, .error = textOf(failure)});
    }
    co_return false;
}

namespace archive_provider {

const Provider<ArchiveRemoteDataSource> archiveRemoteDataSourceProvider{
    "archiveRemoteDataSourceProvider", [](ProviderContainer& container) {
        return std::make_shared<ArchiveRemoteDataSource>(
            container.readShared(auth_token_storage::authTokenStorageProvider));
    }};

// Handing over the session manager is what connects the session end to reset. The data source is
// shared with the verse search.
const Provider<ArchiveNotifier> archiveProvider{"archiveProvider", [](ProviderContainer& container) {
                                                    return std::make_shared<ArchiveNotifier>(
                                                        container.readShared(archiveRemoteDataSourceProvider),
                                                        container.services().require<Clock>(),
                                                        &container.read(session_manager::sessionManagerProvider));
                                                }};

} // namespace archive_provider
