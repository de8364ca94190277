/*
 * Keeps the typed query, its results and the search status in one state, and mirrors the results
 * into a list model. updateQuery only records text; executeSearch sends the current query to the
 * archive data source and publishes the answer. As the search runs across an await, it checks
 * afterwards that the notifier still exists and that the session has not changed.
 */
#include "search_provider.h"

#include "archive_provider.h"

#include "core/session/session_manager.h"
#include "features/alkitab/data/datasources/archive_remote_data_source.h"

#include <QPointer>

SearchState SearchState::copyWith(const Changes& changes) const
{
    SearchState next = *this;
    if (changes.isLoading)
        next.isLoading = *changes.isLoading;
    if (changes.error)
        next.error = changes.error;
    // Clearing comes after the assignment, so it wins when both are given.
    if (changes.clearError)
        next.error.reset();
    if (changes.results)
        next.results = *changes.results;
    if (changes.query)
        next.query = *changes.query;
    return next;
}

SearchNotifier::SearchNotifier(std::shared_ptr<ArchiveRemoteDataSource> remote, SessionManager* sessionEvents,
                               QObject* parent)
    : QObject(parent), remote_(std::move(remote))
{
    if (sessionEvents) {
        // The next user starts with an empty search, not this user's query.
        connect(sessionEvents, &SessionManager::sessionEnded, this, [this] {
            // Counting first lets a search started from the stateChanged handler belong to the new
            // session.
            ++session_;
            setState(SearchState{});
        });
    }
}

SearchNotifier::~SearchNotifier() = default;

void SearchNotifier::setState(SearchState state)
{
    state_ = std::move(state);
    // Equal results skip the model reset, so a change of query text or loading flag alone does not
    // disturb the list.
    if (results_.rows() != state_.results)
        results_.reset(state_.results);
    emit stateChanged();
}

void SearchNotifier::update(const SearchState::Changes& changes)
{
    setState(state_.copyWith(changes));
}

void SearchNotifier::updateQuery(const QString& text)
{
    if (text == state_.query)
        return;
    // The old results go together with the old query, so they do not stand under a text they were
    // not found for.
    update({.results = QList<ScriptureVerse>(), .query = text, .clearError = true});
}

QCoro::Task<> SearchNotifier::executeSearch()
{
    // Only the request uses the trimmed text; the state keeps the query as typed, spaces included.
    // A query of spaces returns before the loading flag or error is touched.
    const QString q = state_.query.trimmed();
    if (q.isEmpty())
        co_return;
    QPointer<SearchNotifier> self(this);
    const int session = session_;
    update({.isLoading = true, .clearError = true});
    auto remote = remote_;
    try {
        auto searching = remote->searchVerses(q);
        QList<ScriptureVerse> results = co_await std::move(searching);
        if (self && session_ == session)
            update({.isLoading = false, .results = results});
    } catch (const std::exception& failure) {
        // The change names no results, so the earlier ones stay beside the error.
        if (self && session_ == session)
            update({.isLoading = false, .error = alkitab_failures::textOf(failure)});
    }
}

namespace search_provider {

const Provider<SearchNotifier> searchProvider{"searchProvider", [](ProviderContainer& container) {
                                                  // The search reads the same data source provider as
                                                  // the archive, and the session manager lets a
                                                  // session end empty it.
                                                  return std::make_shared<SearchNotifier>(
                                                      container.readShared(
                                                          archive_provider::archiveRemoteDataSourceProvider),
                                                      &container.read(session_manager::sessionManagerProvider));
                                              }};

} // namespace search_provider
