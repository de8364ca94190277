#pragma once

#include "archive_state.h"

#include "core/di/provider_container.h"
#include "core/models/list_model.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

class ArchiveRemoteDataSource;
class Clock;
class SessionManager;

// The signed-in user's scripture archive for every reader screen: loads it,
// records reading-history entries, and saves or deletes highlights (at once
// in the state, undone by a reload from the server when the server refuses)
// and notes. No operation throws: failures end in `state().error` or in the
// result. Nothing is loaded at creation. A session end empties the state,
// and answers to requests of the ended session are dropped.
class ArchiveNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(ListModelBase* highlights READ highlightsModel CONSTANT)
    Q_PROPERTY(ListModelBase* notes READ notesModel CONSTANT)
    Q_PROPERTY(ListModelBase* history READ historyModel CONSTANT)
public:
    // `clock`: the time that names a highlight until the server stores it.
    // `sessionEvents`: the session manager whose session end resets the
    // state (none in tests that do not need it).
    ArchiveNotifier(std::shared_ptr<ArchiveRemoteDataSource> remote, const Clock& clock,
                    SessionManager* sessionEvents = nullptr, QObject* parent = nullptr);
    ~ArchiveNotifier() override;

    const ArchiveState& state() const { return state_; }

    // Replaces the three lists with the server's.
    QCoro::Task<> fetchArchives();
    // The last-read position; none without a token and on any failure. The
    // state is untouched.
    QCoro::Task<std::optional<UserReadingHistory>> fetchLastRead();
    // Records a history entry and puts it first in `history` (the same
    // chapter of the same version and book only once; at most 20 entries).
    // Failures are dropped silently.
    QCoro::Task<> saveHistory(int bookId, QString chapter, int typeId);
    // The highlight shows at once (replacing one on exactly these verses);
    // true once the server stored it.
    QCoro::Task<bool> saveHighlight(int bookId, QString chapter, QString color, QString reference,
                                    QStringList verses);
    // The verses leave their highlights at once; true once the server
    // deleted them (the archive is then loaded again).
    QCoro::Task<bool> deleteHighlight(int bookId, QString chapter, QStringList verses);
    QCoro::Task<bool> saveNote(int bookId, QString chapter, QString content, QString reference, QString title,
                               QStringList verses);
    QCoro::Task<bool> deleteNote(QString id);

    bool isLoading() const { return state_.isLoading; }
    QString errorText() const { return state_.error.value_or(QString()); }
    bool hasError() const { return state_.error.has_value(); }
    ListModelBase* highlightsModel() { return &highlights_; }
    ListModelBase* notesModel() { return &notes_; }
    ListModelBase* historyModel() { return &history_; }

    // The same-verses test of highlights and notes: equal book and chapter
    // and the same verse texts in the same order.
    static bool sameVerses(int bookId, const QString& chapter, const QStringList& verses, int otherBookId,
                           const QString& otherChapter, const QStringList& otherVerses);

signals:
    void stateChanged();

private:
    void update(const ArchiveState::Changes& changes);
    void setState(ArchiveState state);
    void reset();
    // Starts a reload of the archive without waiting for it.
    void reloadInBackground();

    std::shared_ptr<ArchiveRemoteDataSource> remote_;
    const Clock& clock_;
    ArchiveState state_;
    // Counts session ends: an answer to a request of an earlier session is
    // not published.
    int session_ = 0;
    ListModel<UserHighlight> highlights_{[](const UserHighlight& h) { return h.id; }};
    ListModel<UserNote> notes_{[](const UserNote& n) { return n.id; }};
    ListModel<UserReadingHistory> history_{[](const UserReadingHistory& h) { return h.key(); }};
};

namespace archive_provider {

// The process-wide archive client, over the process-wide session store.
extern const Provider<ArchiveRemoteDataSource> archiveRemoteDataSourceProvider;
extern const Provider<ArchiveNotifier> archiveProvider;

} // namespace archive_provider

// The text a holder keeps for a failure: the message of the app's own
// failures, the plain text of any other.
namespace alkitab_failures {
QString textOf(const std::exception& failure);
} // namespace alkitab_failures
