/*
 * Drives the reader through a chain of loads: versions, books, chapters, verses, where each step
 * selects an entry and starts the next. A user's move enters the chain at its own level after
 * clearing what lies below it. State changes go through update and setState, which refresh the
 * list models and then signal. Because a coroutine may resume after the user has moved on, each
 * load takes a ticket from the move and load counters before it suspends, and has settle check it
 * before publishing.
 */
#include "alkitab_provider.h"

#include "archive_provider.h"

#include "core/utils/async.h"
#include "features/alkitab/data/datasources/alkitab_remote_data_source.h"

#include <QPointer>

using namespace Qt::StringLiterals;
using alkitab_failures::textOf;

namespace {

// Compares first, because setState runs for each change, even a mere loading flag; without the
// test every such change would reset all three lists.
template <typename Row>
void show(ListModel<Row>& model, const QList<Row>& rows)
{
    if (model.rows() != rows)
        model.reset(rows);
}

} // namespace

AlkitabNotifier::AlkitabNotifier(std::shared_ptr<AlkitabRemoteDataSource> remote,
                                 std::shared_ptr<ArchiveNotifier> archive, QObject* parent)
    : QObject(parent), remote_(std::move(remote)), archive_(std::move(archive))
{
    // QCoro tasks start at once, so fetchTypes already runs up to its first suspension inside this
    // constructor. That works because the members, counters and list models included, are
    // initialised before the body.
    fireAndForget(init(), u"[Alkitab] init failed: "_s);
}

AlkitabNotifier::~AlkitabNotifier() = default;

// The models are refreshed before the signal, so a slot that reads them on stateChanged finds rows
// that match state_.
void AlkitabNotifier::setState(AlkitabState state)
{
    state_ = std::move(state);
    show(types_, state_.types);
    show(books_, state_.books);
    show(verses_, state_.verses);
    emit stateChanged();
}

void AlkitabNotifier::update(const AlkitabState::Changes& changes)
{
    setState(state_.copyWith(changes));
}

// The load counter is tested first, since a newer load of the same kind owns the loading flag even
// if a move happened too. A ticket of moves 2, load 3 is Superseded once the counters read 3 and
// 4, but AfterMove at 3 and 3.
AlkitabNotifier::Freshness AlkitabNotifier::freshness(const Ticket& ticket, const int& loads) const
{
    if (ticket.load != loads)
        return Freshness::Superseded;
    if (ticket.moves != moves_)
        return Freshness::AfterMove;
    return Freshness::Current;
}

bool AlkitabNotifier::settle(const Ticket& ticket, const int& loads, AlkitabState::Changes loadingOff,
                             std::optional<QString> failure)
{
    switch (freshness(ticket, loads)) {
    case Freshness::Superseded:
        return false;
    case Freshness::AfterMove:
        // No newer load of this kind has started, so nobody else would turn the flag off. A move
        // to another version, for instance, overtakes a running verse load long before the next
        // verse load begins.
        update(loadingOff);
        return false;
    case Freshness::Current:
        break;
    }
    // On success the flag is left on; the caller turns it off in the same update that publishes
    // the result, so observers never see an idle state with the old list.
    if (!failure)
        return true;
    loadingOff.error = std::move(failure);
    update(loadingOff);
    return false;
}

void AlkitabNotifier::setTargetVerse(const QString& verse)
{
    // This does not count as a move, so loads already running still publish.
    update({.targetVerse = verse});
}

void AlkitabNotifier::clearTargetVerse()
{
    update({.clearTargetVerse = true});
}

QCoro::Task<> AlkitabNotifier::init()
{
    auto loading = fetchTypes();
    co_await std::move(loading);
}

QCoro::Task<> AlkitabNotifier::fetchTypes()
{
    // The notifier may be destroyed while the coroutine is suspended. After each co_await this
    // pointer has to be tested before any member is touched.
    QPointer<AlkitabNotifier> self(this);
    // Raising the counter here, before the first suspension, makes any earlier load of versions
    // Superseded.
    const Ticket ticket{moves_, ++typeLoads_};
    update({.isLoadingTypes = true, .clearError = true});
    // The local copy lives in the coroutine frame and keeps the data source alive during the
    // request, even if the notifier goes away.
    auto remote = remote_;
    QList<ScriptureType> types;
    try {
        auto loading = remote->getTypes();
        types = co_await std::move(loading);
    } catch (const std::exception& failure) {
        if (self)
            settle(ticket, typeLoads_, {.isLoadingTypes = false}, textOf(failure));
        co_return;
    }
    if (!self || !settle(ticket, typeLoads_, {.isLoadingTypes = false}))
        co_return;
    update({.isLoadingTypes = false, .types = types});
    if (types.isEmpty())
        co_return;

    auto archive = archive_;
    auto reading = archive->fetchLastRead();
    const std::optional<UserReadingHistory> lastRead = co_await std::move(reading);
    // Reading the history suspends a second time, so the ticket is checked again; a version picked
    // meanwhile must not be replaced by the last-read one. The loading flag is already off, so
    // settle is not needed.
    if (!self || freshness(ticket, typeLoads_) != Freshness::Current)
        co_return;
    ScriptureType version = types.first();
    if (lastRead) {
        for (const ScriptureType& type : types) {
            if (type.id == lastRead->scriptureTypeId) {
                version = type;
                break;
            }
        }
    }
    update({.selectedType = version});
    auto books = fetchBooks(version.id, lastRead);
    co_await std::move(books);
}

// Does not raise moves_ itself: it runs under the move of its caller, and only a later move or
// book load overtakes it. Without a last-read entry, as from selectType, the first book is opened.
QCoro::Task<> AlkitabNotifier::fetchBooks(int typeId, std::optional<UserReadingHistory> lastRead)
{
    QPointer<AlkitabNotifier> self(this);
    const Ticket ticket{moves_, ++bookLoads_};
    update({.isLoadingBooks = true, .clearError = true});
    auto remote = remote_;
    QList<ScriptureBook> books;
    try {
        auto loading = remote->getBooks(typeId);
        books = co_await std::move(loading);
    } catch (const std::exception& failure) {
        if (self)
            settle(ticket, bookLoads_, {.isLoadingBooks = false}, textOf(failure));
        co_return;
    }
    if (!self || !settle(ticket, bookLoads_, {.isLoadingBooks = false}))
        co_return;
    update({.isLoadingBooks = false, .books = books});
    if (books.isEmpty())
        co_return;
    ScriptureBook book = books.first();
    std::optional<QString> chapter;
    if (lastRead) {
        for (const ScriptureBook& candidate : books) {
            if (candidate.id == lastRead->bookId) {
                book = candidate;
                break;
            }
        }
        chapter = lastRead->chapter;
    }
    update({.selectedBook = book});
    auto chapters = fetchChapters(book.id, chapter);
    co_await std::move(chapters);
}

// An empty list is a successful answer and is published; no value means there is nothing to go on
// with. Choosing a chapter is left to the caller, because fetchChapters and enterBook choose
// differently.
QCoro::Task<std::optional<QStringList>> AlkitabNotifier::loadChapters(int bookId)
{
    QPointer<AlkitabNotifier> self(this);
    const Ticket ticket{moves_, ++chapterLoads_};
    update({.isLoadingChapters = true, .clearError = true});
    auto remote = remote_;
    QStringList chapters;
    try {
        auto loading = remote->getChapters(bookId);
        chapters = co_await std::move(loading);
    } catch (const std::exception& failure) {
        if (self)
            settle(ticket, chapterLoads_, {.isLoadingChapters = false}, textOf(failure));
        co_return std::nullopt;
    }
    if (!self || !settle(ticket, chapterLoads_, {.isLoadingChapters = false}))
        co_return std::nullopt;
    update({.isLoadingChapters = false, .chapters = chapters});
    co_return chapters;
}

QCoro::Task<> AlkitabNotifier::fetchChapters(int bookId, std::optional<QString> lastReadChapter)
{
    QPointer<AlkitabNotifier> self(this);
    auto loading = loadChapters(bookId);
    const std::optional<QStringList> chapters = co_await std::move(loading);
    if (!self || !chapters || chapters->isEmpty())
        co_return;
    // A last-read "30" in a book whose chapters end at "28" falls back to the first chapter. The
    // list is known not to be empty here, which first() requires.
    const QString chapter =
        lastReadChapter && chapters->contains(*lastReadChapter) ? *lastReadChapter : chapters->first();
    update({.selectedChapter = chapter});
    auto verses = fetchVerses();
    co_await std::move(verses);
}

QCoro::Task<> AlkitabNotifier::fetchVerses()
{
    if (!state_.selectedType || !state_.selectedBook || !state_.selectedChapter)
        co_return;
    QPointer<AlkitabNotifier> self(this);
    // The ids and chapter are copied before suspending, because the selection may change during
    // the request. The history entry below then names the position these verses were requested
    // for.
    const int typeId = state_.selectedType->id;
    const int bookId = state_.selectedBook->id;
    const QString chapter = *state_.selectedChapter;
    const Ticket ticket{moves_, ++verseLoads_};
    // The old verses go at once, so they do not stand under the new chapter while it loads; after
    // a failure the list stays empty.
    update({.isLoadingVerses = true, .clearVerses = true, .clearError = true});
    auto remote = remote_;
    QList<ScriptureVerse> verses;
    try {
        auto loading = remote->getVerses(bookId, chapter);
        verses = co_await std::move(loading);
    } catch (const std::exception& failure) {
        if (self)
            settle(ticket, verseLoads_, {.isLoadingVerses = false}, textOf(failure));
        co_return;
    }
    if (!self || !settle(ticket, verseLoads_, {.isLoadingVerses = false}))
        co_return;
    update({.isLoadingVerses = false, .verses = verses});
    // Recorded in the background; the archive holder drops its failures.
    fireAndForget(archive_->saveHistory(bookId, chapter, typeId), u"[Alkitab] history failed: "_s);
}

QCoro::Task<> AlkitabNotifier::selectType(ScriptureType type)
{
    if (state_.selectedType && state_.selectedType->id == type.id)
        co_return;
    // Raised before anything else changes, so loads still running for the old position can no
    // longer publish.
    ++moves_;
    // Books, chapters, the selected book and chapter, and the verses all belonged to the old
    // version, so they are emptied in one update together with the new selection.
    update({.books = QList<ScriptureBook>(), .chapters = QStringList(), .selectedType = type, .clearBook = true,
            .clearChapter = true, .clearVerses = true});
    auto loading = fetchBooks(type.id);
    co_await std::move(loading);
}

QCoro::Task<> AlkitabNotifier::selectBook(ScriptureBook book)
{
    if (state_.selectedBook && state_.selectedBook->id == book.id)
        co_return;
    ++moves_;
    // The version and its book list stay, since only what hangs below the book has become stale.
    update({.chapters = QStringList(), .selectedBook = book, .clearChapter = true, .clearVerses = true});
    auto loading = fetchChapters(book.id);
    co_await std::move(loading);
}

QCoro::Task<> AlkitabNotifier::selectChapter(QString chapter)
{
    // An empty selection never equals a chapter, so the first choice always goes through.
    if (state_.selectedChapter == chapter)
        co_return;
    ++moves_;
    update({.selectedChapter = chapter, .clearVerses = true});
    auto loading = fetchVerses();
    co_await std::move(loading);
}

// The shared step of nextChapter and previousChapter across a book boundary. The index must lie
// within books; both callers check that. It uses loadChapters because fetchChapters would open the
// first chapter, while going back needs the last.
QCoro::Task<> AlkitabNotifier::enterBook(qsizetype bookIndex, bool atFirstChapter)
{
    QPointer<AlkitabNotifier> self(this);
    ++moves_;
    update({.chapters = QStringList(), .selectedBook = state_.books.at(bookIndex), .clearChapter = true,
            .clearVerses = true});
    // The update above leaves books alone, so the index still names the same book.
    auto loading = loadChapters(state_.books.at(bookIndex).id);
    const std::optional<QStringList> chapters = co_await std::move(loading);
    if (!self || !chapters || chapters->isEmpty())
        co_return;
    update({.selectedChapter = atFirstChapter ? chapters->first() : chapters->last()});
    auto verses = fetchVerses();
    co_await std::move(verses);
}

QCoro::Task<> AlkitabNotifier::nextChapter()
{
    if (!state_.selectedChapter || state_.chapters.isEmpty())
        co_return;
    const qsizetype i = state_.chapters.indexOf(*state_.selectedChapter);
    // With chapters 1 to 5, "3" is index 2 and moves to "4"; "5" is index 4, fails the test
    // against 4, and goes on to the next book.
    if (i >= 0 && i < state_.chapters.size() - 1) {
        ++moves_;
        update({.selectedChapter = state_.chapters.at(i + 1), .clearVerses = true});
        auto loading = fetchVerses();
        co_await std::move(loading);
        co_return;
    }
    if (!state_.selectedBook || state_.books.isEmpty())
        co_return;
    const int bookId = state_.selectedBook->id;
    const auto it = std::find_if(state_.books.cbegin(), state_.books.cend(),
                                 [bookId](const ScriptureBook& b) { return b.id == bookId; });
    const qsizetype j = it - state_.books.cbegin();
    // At the last book there is nowhere to go, so the position stays and no move is counted.
    if (it == state_.books.cend() || j == state_.books.size() - 1)
        co_return;
    auto entering = enterBook(j + 1, true);
    co_await std::move(entering);
}

QCoro::Task<> AlkitabNotifier::previousChapter()
{
    if (!state_.selectedChapter || state_.chapters.isEmpty())
        co_return;
    const qsizetype i = state_.chapters.indexOf(*state_.selectedChapter);
    // Index 0 is the book's first chapter and has no predecessor in the list, so it falls through
    // to the previous book.
    if (i >= 1) {
        ++moves_;
        update({.selectedChapter = state_.chapters.at(i - 1), .clearVerses = true});
        auto loading = fetchVerses();
        co_await std::move(loading);
        co_return;
    }
    if (!state_.selectedBook || state_.books.isEmpty())
        co_return;
    const int bookId = state_.selectedBook->id;
    const auto it = std::find_if(state_.books.cbegin(), state_.books.cend(),
                                 [bookId](const ScriptureBook& b) { return b.id == bookId; });
    const qsizetype j = it - state_.books.cbegin();
    // The first book has none before it; this test also keeps j - 1 from going below zero.
    if (it == state_.books.cend() || j == 0)
        co_return;
    auto entering = enterBook(j - 1, false);
    co_await std::move(entering);
}

namespace alkitab_provider {

const Provider<AlkitabRemoteDataSource> alkitabRemoteDataSourceProvider{
    "alkitabRemoteDataSourceProvider",
    [](ProviderContainer&) { return std::make_shared<AlkitabRemoteDataSource>(); }};

// Both collaborators come from the container, and the notifier holds them as shared pointers for
// its whole life.
const Provider<AlkitabNotifier> alkitabProvider{"alkitabProvider", [](ProviderContainer& container) {
                                                    return std::make_shared<AlkitabNotifier>(
                                                        container.readShared(alkitabRemoteDataSourceProvider),
                                                        container.readShared(archive_provider::archiveProvider));
                                                }};

} // namespace alkitab_provider
