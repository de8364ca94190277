#pragma once

#include "alkitab_state.h"

#include "core/di/provider_container.h"
#include "core/models/list_model.h"
#include "features/alkitab/data/models/archive_models.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

class AlkitabRemoteDataSource;
class ArchiveNotifier;


// Where the scripture reader stands, for every reader screen. Creation
// starts `init`: versions, then the last-read position, books, chapters and
// verses. Every verse load that is published records a reading-history
// entry through the archive holder. No operation throws: failures end in
// `state().error`, the matching loading flag cleared.
//
// A load answered after a newer move (another version, book or chapter, a
// next or previous chapter) or after a newer load of the same kind publishes
// nothing and records no history entry, so one chapter's verses never stand
// under another; it only clears its loading flag when no newer load of its
// kind runs. A session end leaves the position as it is.
class AlkitabNotifier : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool isLoadingTypes READ isLoadingTypes NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingBooks READ isLoadingBooks NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingChapters READ isLoadingChapters NOTIFY stateChanged)
    Q_PROPERTY(bool isLoadingVerses READ isLoadingVerses NOTIFY stateChanged)
    Q_PROPERTY(ListModelBase* types READ typesModel CONSTANT)
    Q_PROPERTY(ListModelBase* books READ booksModel CONSTANT)
    Q_PROPERTY(ListModelBase* verses READ versesModel CONSTANT)
    Q_PROPERTY(QStringList chapters READ chapters NOTIFY stateChanged)
    Q_PROPERTY(bool hasSelectedType READ hasSelectedType NOTIFY stateChanged)
    Q_PROPERTY(ScriptureType selectedType READ selectedType NOTIFY stateChanged)
    Q_PROPERTY(bool hasSelectedBook READ hasSelectedBook NOTIFY stateChanged)
    Q_PROPERTY(ScriptureBook selectedBook READ selectedBook NOTIFY stateChanged)
    Q_PROPERTY(QString selectedChapter READ selectedChapter NOTIFY stateChanged)
    Q_PROPERTY(QString targetVerse READ targetVerse NOTIFY stateChanged)
    Q_PROPERTY(QString error READ errorText NOTIFY stateChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY stateChanged)
public:
    AlkitabNotifier(std::shared_ptr<AlkitabRemoteDataSource> remote, std::shared_ptr<ArchiveNotifier> archive,
                    QObject* parent = nullptr);
    ~AlkitabNotifier() override;

    const AlkitabState& state() const { return state_; }

    // Runs fetchTypes.
    QCoro::Task<> init();
    // The versions, then the last-read position (its version, else the
    // first), then books, chapters and verses.
    QCoro::Task<> fetchTypes();
    // The books of a version; selects the last-read book, else the first,
    // and loads its chapters.
    QCoro::Task<> fetchBooks(int typeId, std::optional<UserReadingHistory> lastRead = std::nullopt);
    // The chapters of a book; selects the last-read chapter when the book
    // has it, else the first, and loads its verses.
    QCoro::Task<> fetchChapters(int bookId, std::optional<QString> lastReadChapter = std::nullopt);
    // The verses of the selected chapter; nothing without a selected
    // version, book and chapter.
    QCoro::Task<> fetchVerses();
    // Another version opens its first book's first chapter; the selected one
    // changes nothing.
    QCoro::Task<> selectType(ScriptureType type);
    // Another book opens its first chapter; the selected one changes nothing.
    QCoro::Task<> selectBook(ScriptureBook book);
    // Another chapter loads its verses; the selected one changes nothing.
    QCoro::Task<> selectChapter(QString chapter);
    // One chapter on; after a book's last chapter the next book's first.
    QCoro::Task<> nextChapter();
    // One chapter back; before a book's first chapter the previous book's
    // last.
    QCoro::Task<> previousChapter();
    Q_INVOKABLE void setTargetVerse(const QString& verse);
    Q_INVOKABLE void clearTargetVerse();

    bool isLoadingTypes() const { return state_.isLoadingTypes; }
    bool isLoadingBooks() const { return state_.isLoadingBooks; }
    bool isLoadingChapters() const { return state_.isLoadingChapters; }
    bool isLoadingVerses() const { return state_.isLoadingVerses; }
    ListModelBase* typesModel() { return &types_; }
    ListModelBase* booksModel() { return &books_; }
    ListModelBase* versesModel() { return &verses_; }
    QStringList chapters() const { return state_.chapters; }
    bool hasSelectedType() const { return state_.selectedType.has_value(); }
    ScriptureType selectedType() const { return state_.selectedType.value_or(ScriptureType()); }
    bool hasSelectedBook() const { return state_.selectedBook.has_value(); }
    ScriptureBook selectedBook() const { return state_.selectedBook.value_or(ScriptureBook()); }
    QString selectedChapter() const { return state_.selectedChapter.value_or(QString()); }
    QString targetVerse() const { return state_.targetVerse.value_or(QString()); }
    QString errorText() const { return state_.error.value_or(QString()); }
    bool hasError() const { return state_.error.has_value(); }

signals:
    void stateChanged();

private:
    // A load's tickets: the count of moves and of loads of its kind when it
    // started.
    struct Ticket
    {
        int moves = 0;
        int load = 0;
    };
    enum class Freshness { Current, AfterMove, Superseded };
    Freshness freshness(const Ticket& ticket, const int& loads) const;
    // Ends a load by its freshness: a superseded one changes nothing, one
    // overtaken by a move only turns its loading flag off (`loadingOff`), a
    // current failure shows `failure`. True when a current success may
    // publish its result.
    bool settle(const Ticket& ticket, const int& loads, AlkitabState::Changes loadingOff,
                std::optional<QString> failure = std::nullopt);

    // The chapters of a book (loading flag, list, failure text) without
    // selecting one; none when the load failed or was overtaken.
    QCoro::Task<std::optional<QStringList>> loadChapters(int bookId);
    // A move into the book at `bookIndex` of `books`: its chapters, then its
    // first (or last) chapter's verses.
    QCoro::Task<> enterBook(qsizetype bookIndex, bool atFirstChapter);

    void update(const AlkitabState::Changes& changes);
    void setState(AlkitabState state);

    std::shared_ptr<AlkitabRemoteDataSource> remote_;
    std::shared_ptr<ArchiveNotifier> archive_;
    AlkitabState state_;
    int moves_ = 0;
    int typeLoads_ = 0;
    int bookLoads_ = 0;
    int chapterLoads_ = 0;
    int verseLoads_ = 0;
    ListModel<ScriptureType> types_{[](const ScriptureType& t) { return QString::number(t.id); }};
    ListModel<ScriptureBook> books_{[](const ScriptureBook& b) { return QString::number(b.id); }};
    ListModel<ScriptureVerse> verses_{[](const ScriptureVerse& v) { return QString::number(v.id); }};
};

namespace alkitab_provider {

// The reader's own scripture client (other pages make their own).
extern const Provider<AlkitabRemoteDataSource> alkitabRemoteDataSourceProvider;
extern const Provider<AlkitabNotifier> alkitabProvider;

} // namespace alkitab_provider
