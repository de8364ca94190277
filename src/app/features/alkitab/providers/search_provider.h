#pragma once

#include "core/di/provider_container.h"
#include "core/models/list_model.h"
#include "features/alkitab/data/models/scripture_models.h"

#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

class ArchiveRemoteDataSource;
class SessionManager;

// The verse search as the search screen shows it.
struct SearchState
{
    bool isLoading = false;
    std::optional<QString> error;
    QList<ScriptureVerse> results;
    QString query;

    struct Changes
    {
        std::optional<bool> isLoading = std::nullopt;
        std::optional<QString> error = std::nullopt;
        std::optional<QList<ScriptureVerse>> results = std::nullopt;
        std::optional<QString> query = std::nullopt;
        bool clearError = false;
    };
    SearchState copyWith(const Changes& changes) const;

    friend bool operator==(const SearchState&, const SearchState&) = default;
};

// The verse search: the query as typed, and a search only on request (no
// search while typing, no delay). No operation throws. A session end empties
// the state, and an answer to a search of the ended session is dropped.
class SearchNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY stateChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
    Q_PROPERTY(QString query READ query WRITE updateQuery NOTIFY stateChanged)
    Q_PROPERTY(ListModelBase* results READ resultsModel CONSTANT)
public:
    SearchNotifier(std::shared_ptr<ArchiveRemoteDataSource> remote, SessionManager* sessionEvents = nullptr,
                   QObject* parent = nullptr);
    ~SearchNotifier() override;

    const SearchState& state() const { return state_; }

    // A different text becomes the query and empties the results and the
    // error; the same text changes nothing.
    Q_INVOKABLE void updateQuery(const QString& text);
    // Searches for the trimmed query; nothing for a blank one. The results
    // stay as they were when the search fails.
    QCoro::Task<> executeSearch();

    bool isLoading() const { return state_.isLoading; }
    QString errorText() const { return state_.error.value_or(QString()); }
    bool hasError() const { return state_.error.has_value(); }
    QString query() const { return state_.query; }
    ListModelBase* resultsModel() { return &results_; }

signals:
    void stateChanged();

private:
    void update(const SearchState::Changes& changes);
    void setState(SearchState state);

    std::shared_ptr<ArchiveRemoteDataSource> remote_;
    SearchState state_;
    int session_ = 0;
    ListModel<ScriptureVerse> results_{[](const ScriptureVerse& v) { return QString::number(v.id); }};
};

namespace search_provider {
extern const Provider<SearchNotifier> searchProvider;
} // namespace search_provider
