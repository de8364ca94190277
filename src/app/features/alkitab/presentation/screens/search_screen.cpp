/*
 * Connects the search page to two shared notifiers: one holds the query and its results, the other
 * the reader and its books. Typed text goes to the search notifier, whose state changes come back
 * through rebuildRows(), which joins results and book names into rows. A row's position equals its
 * result's index, and openResult() relies on that to find the verse, move the reader there and
 * close the page.
 */
#include "search_screen.h"

#include "reader_passage.h"

#include "core/di/provider_container.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"
#include "features/alkitab/providers/alkitab_provider.h"
#include "features/alkitab/providers/search_provider.h"

namespace search_screen {

// A verse "16" of chapter "3" in the book "Yohanes" gives "Yohanes 3:16". The abbreviation is used
// only when `books` is empty, since bookFor() otherwise falls back to the first book.
QString rowLabel(const ScriptureVerse& verse, const QList<ScriptureBook>& books)
{
    const std::optional<ScriptureBook> book = reader_passage::bookFor(books, verse.scriptureBookId);
    const QString name = book ? book->name : verse.abbr;
    return name + QLatin1Char(' ') + verse.chapter + QLatin1Char(':') + verse.verse;
}

void registerRoute(RouteTable& table)
{
    table.add<SearchArgs>(route_table::moduleComponent(QStringLiteral("SearchScreen")),
                          [](const PageContext& c, const SearchArgs&) -> ScreenState* {
                              return new SearchScreenState(c.container, c.navigator, c.notices);
                          });
}

} // namespace search_screen

SearchScreenState::SearchScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                     QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      search_(container.readShared(search_provider::searchProvider)),
      alkitab_(container.readShared(alkitab_provider::alkitabProvider))
{
    // Rows are rebuilt before the signal, so whoever reads the body on it finds rows that match.
    connect(search_.get(), &SearchNotifier::stateChanged, this, [this] {
        rebuildRows();
        emit bodyChanged();
    });
    // Labels carry book names, so a changed book list needs new rows even when the results stay
    // the same.
    connect(alkitab_.get(), &AlkitabNotifier::stateChanged, this, &SearchScreenState::rebuildRows);
    rebuildRows();
}

SearchScreenState::~SearchScreenState() = default;

void SearchScreenState::setFieldText(const QString& text)
{
    if (fieldText_ != text) {
        fieldText_ = text;
        emit fieldTextChanged();
        // emptyText() depends on the field, hence this second signal.
        emit bodyChanged();
    }
    search_->updateQuery(text);
}

SearchScreenState::Body SearchScreenState::body() const
{
    const SearchState& s = search_->state();
    // Loading wins over an error, and an error over results, so older results stay hidden in both
    // cases.
    if (s.isLoading)
        return Body::Loading;
    if (s.error)
        return Body::Error;
    return s.results.isEmpty() ? Body::Empty : Body::Results;
}

QString SearchScreenState::emptyText() const
{
    return fieldText_.trimmed().isEmpty() ? search_screen::startTyping : search_screen::notFound;
}

QString SearchScreenState::errorText() const { return search_->state().error.value_or(QString()); }

void SearchScreenState::rebuildRows()
{
    const auto& results = search_->state().results;
    const auto& books = alkitab_->state().books;
    // Both notifiers also report changes that touch neither list; skipping those spares the view a
    // reset.
    if (results == shownResults_ && books == shownBooks_)
        return;
    shownResults_ = results;
    shownBooks_ = books;
    QList<SearchResultRow> rows;
    rows.reserve(results.size());
    for (qsizetype i = 0; i < results.size(); ++i) {
        const ScriptureVerse& verse = results.at(i);
        rows.append({int(i), search_screen::rowLabel(verse, books), verse.text.trimmed()});
    }
    rows_.reset(rows);
}

void SearchScreenState::submit()
{
    launch(search_->executeSearch());
}

void SearchScreenState::back()
{
    if (mounted())
        navigator().maybePop();
}

void SearchScreenState::openResult(int index)
{
    const auto& results = search_->state().results;
    // Without books reader_passage::open() could not move anywhere, so the tap is ignored.
    if (index < 0 || index >= results.size() || alkitab_->state().books.isEmpty())
        return;
    launch(openVerse(results.at(index)));
}

// Takes the verse by value, because the result list may be replaced while the reader is still
// moving.
QCoro::Task<> SearchScreenState::openVerse(ScriptureVerse verse)
{
    auto opening = reader_passage::open(alkitab_, verse.scriptureBookId, verse.chapter, QString());
    // False leaves the search page open.
    const bool opened = co_await guarded(opening);
    if (opened)
        navigator().pop();
}
