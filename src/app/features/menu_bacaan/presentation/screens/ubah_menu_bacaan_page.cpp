/*
 * Edits one menu reading: it offers a start and an end passage to choose, keeps a one-line text in
 * step with them and lets the user change the icon. Choices cascade downwards: a new book reloads
 * chapters and verses, a new chapter reloads verses, and a new verse only recomposes the text.
 * loading_ is up while lists are fetched, and the choose methods ignore picks meanwhile. A failed
 * load ends in an error text instead of an exception leaving the coroutine. Saving sends the
 * record's id and the icon, and closes the page with true on success.
 */
#include "ubah_menu_bacaan_page.h"

#include "core/di/provider_container.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/themed_notices.h"
#include "core/platform/platform_services.h"
#include "core/platform/preference_store.h"
#include "core/utils/app_exception.h"
#include "features/alkitab/data/datasources/alkitab_remote_data_source.h"
#include "features/menu_bacaan/data/menu_reading.h"
#include "features/menu_bacaan/data/menu_reading_api.h"
#include "features/menu_bacaan/presentation/widgets/menu_bacaan_snackbars.h"

using namespace Qt::StringLiterals;

namespace ubah_menu_bacaan_page {

// Compares from book to chapter to verse and leaves out what both ends share. From Kejadian 1:1,
// an end at Keluaran 2:3 gives "Kejadian 1:1 - Keluaran 2:3", one at Kejadian 2:3 gives "Kejadian
// 1:1 - 2:3", and one at Kejadian 1:5 gives "Kejadian 1:1 - 5".
QString composeMenuText(const QString& startBook, const QString& startChapter, const QString& startVerse,
                        const QString& endBook, const QString& endChapter, const QString& endVerse)
{
    const QString start = startBook + u' ' + startChapter + u':' + startVerse;
    if (startBook != endBook)
        return start + u" - "_s + endBook + u' ' + endChapter + u':' + endVerse;
    // The order of the tests matters: chapter numbers may be compared alone only once the books
    // are known to match.
    if (startChapter != endChapter)
        return start + u" - "_s + endChapter + u':' + endVerse;
    if (startVerse != endVerse)
        return start + u" - "_s + endVerse;
    // Both ends are the same verse, so no range is written.
    return start;
}

} // namespace ubah_menu_bacaan_page

UbahMenuBacaanPageState::UbahMenuBacaanPageState(ProviderContainer& container, Navigator& navigator,
                                                 NoticeArea& notices, QVariantMap reading, QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      reading_(std::move(reading)),
      scripture_(new AlkitabRemoteDataSource(this)),
      iconPicker_(new IconPickerSheetState(container.services().find<PreferenceStore>(),
                                           menu_reading::recommendedIcons(), this))
{
    // The record's own text is shown first. The initial load does not recompose it, so it stays
    // until the text is edited or a passage choice changes.
    menuText_ = menu_reading::textOf(reading_, u"menu_text"_s).value_or(QString());
    // icon_ is filled only for a custom icon, so that unset keeps meaning the default one.
    if (menu_reading::hasCustomIcon(reading_))
        icon_ = menu_reading::textOf(reading_, u"icon"_s);
    // The load can go on after the constructor returns; start_ and end_ are filled only once it
    // has everything.
    launch(loadInitialData());
}

UbahMenuBacaanPageState::~UbahMenuBacaanPageState() = default;

QVariantMap UbahMenuBacaanPageState::texts() const
{
    using namespace ubah_menu_bacaan_page;
    return {{u"title"_s, title},           {u"iconBox"_s, iconBoxLabel},     {u"iconHint"_s, iconHint},
            {u"menuText"_s, menuTextLabel}, {u"start"_s, startCaption},       {u"end"_s, endCaption},
            {u"book"_s, bookHint},          {u"chapter"_s, chapterHint},      {u"verse"_s, verseHint},
            {u"open"_s, openReadingLabel},  {u"save"_s, saveLabel},           {u"cancel"_s, cancelLabel},
            {u"back"_s, backLabel}};
}

QStringList UbahMenuBacaanPageState::bookNames() const
{
    // Keeps the order of books_, so a position in this list is a valid index for chooseBook().
    QStringList names;
    for (const ScriptureBook& book : books_)
        names << book.name;
    return names;
}

ScriptureSelection UbahMenuBacaanPageState::selectionOf(const Side& side) const
{
    using namespace ubah_menu_bacaan_page;
    ScriptureSelection selection;
    if (side.book) {
        // The book is matched by id, and the loop stops at the first hit because bookIndex is then
        // no longer negative.
        for (int i = 0; i < books_.size() && selection.bookIndex < 0; ++i) {
            if (books_.at(i).id == side.book->id)
                selection.bookIndex = i;
        }
    }
    selection.bookText = side.book ? side.book->name : bookHint;
    selection.chapters = side.chapters;
    // indexOf() gives -1 for a chapter the list does not hold, yet chapterText still shows it.
    // With chapter "1" and an empty list the index is -1 and the text "1". Verses work the same
    // way.
    selection.chapterIndex = int(side.chapters.indexOf(side.chapter));
    selection.chapterText = side.chapter.isEmpty() ? chapterHint : side.chapter;
    selection.verses = side.verses;
    selection.verseIndex = int(side.verses.indexOf(side.verse));
    selection.verseText = side.verse.isEmpty() ? verseHint : side.verse;
    return selection;
}

void UbahMenuBacaanPageState::setMenuText(const QString& text)
{
    if (menuText_ == text)
        return;
    menuText_ = text;
    emit menuTextChanged();
}

QString UbahMenuBacaanPageState::defaultIcon() const
{
    return menu_reading::defaultIcon(reading_);
}

QString UbahMenuBacaanPageState::shownIcon() const
{
    return icon_.value_or(defaultIcon());
}

void UbahMenuBacaanPageState::setLoading(bool loading)
{
    if (loading_ == loading)
        return;
    loading_ = loading;
    emit changed();
}

void UbahMenuBacaanPageState::fail(const QString& text)
{
    // Both fields are set before the single signal, so QML sees the error and the end of loading
    // together. Leaving loading_ up would keep the choose methods blocked.
    error_ = text;
    loading_ = false;
    emit changed();
}

// The chapter comes by value because a reference could dangle once the coroutine suspends. Errors
// are not caught here, so each caller can put its own prefix before the message.
QCoro::Task<QStringList> UbahMenuBacaanPageState::versesOf(int bookId, QString chapter)
{
    auto loading = scripture_->getVerses(bookId, std::move(chapter));
    const QList<ScriptureVerse> verses = co_await guarded(loading);
    QStringList numbers;
    for (const ScriptureVerse& verse : verses)
        numbers << verse.verse;
    co_return numbers;
}

QCoro::Task<> UbahMenuBacaanPageState::loadInitialData()
{
    using namespace ubah_menu_bacaan_page;
    try {
        auto loadingBooks = scripture_->getBooks(scriptureTypeId);
        QList<ScriptureBook> books = co_await guarded(loadingBooks);
        // Both sides are built in locals and moved into the members at the end, so a failure on
        // the second side does not leave the page half filled.
        Side sides[2];
        const QString prefixes[2] = {u"start_"_s, u"end_"_s};
        for (int s = 0; s < 2; ++s) {
            const QString& prefix = prefixes[s];
            // A record without a book id takes the first book's id, or 0 when the list is empty.
            const qint64 bookId = menu_reading::integerOf(reading_, prefix + u"book_id"_s)
                                      .value_or(books.isEmpty() ? 0 : books.first().id);
            std::optional<ScriptureBook> book;
            for (const ScriptureBook& candidate : std::as_const(books)) {
                if (candidate.id == bookId) {
                    book = candidate;
                    break;
                }
            }
            // An empty list has no first book to fall back on, so it becomes an error, which the
            // catch below shows. With books present, an unknown id falls back to the first one.
            if (!book && books.isEmpty())
                throw AppException(noBooksText);
            if (!book)
                book = books.first();
            Side& side = sides[s];
            side.book = book;
            auto loadingChapters = scripture_->getChapters(book->id);
            side.chapters = co_await guarded(loadingChapters);
            // The record's chapter wins even if the fetched list lacks it; then comes the first
            // listed chapter, then "1".
            side.chapter = menu_reading::textOf(reading_, prefix + u"chapter"_s)
                               .value_or(side.chapters.isEmpty() ? u"1"_s : side.chapters.first());
            // The verses depend on the chapter, so it has to be settled by now.
            auto loadingVerses = versesOf(book->id, side.chapter);
            side.verses = co_await std::move(loadingVerses);
            side.verse = menu_reading::textOf(reading_, prefix + u"verse"_s)
                             .value_or(side.verses.isEmpty() ? u"1"_s : side.verses.first());
        }
        // Nothing suspends from here to the signal, so QML gets the books and both sides in one
        // step.
        books_ = std::move(books);
        start_ = std::move(sides[0]);
        end_ = std::move(sides[1]);
        loading_ = false;
        emit changed();
    } catch (const AppException& e) {
        fail(loadFailurePrefix + e.message());
    }
}

QCoro::Task<> UbahMenuBacaanPageState::onStartBookChanged(std::optional<ScriptureBook> book)
{
    // Not a coroutine itself: it hands on the task, and the book moves into that task's own frame.
    return bookChanged(false, std::move(book));
}

QCoro::Task<> UbahMenuBacaanPageState::onEndBookChanged(std::optional<ScriptureBook> book)
{
    return bookChanged(true, std::move(book));
}

QCoro::Task<> UbahMenuBacaanPageState::onStartChapterChanged(QString chapter)
{
    return chapterChanged(false, std::move(chapter));
}

QCoro::Task<> UbahMenuBacaanPageState::onEndChapterChanged(QString chapter)
{
    return chapterChanged(true, std::move(chapter));
}

QCoro::Task<> UbahMenuBacaanPageState::bookChanged(bool end, std::optional<ScriptureBook> book)
{
    // Choosing the same book again must not reload, as that would throw away the chosen chapter
    // and verse.
    if (!book || (side(end).book && side(end).book->id == book->id))
        co_return;
    // Set directly instead of through setLoading(), so that one signal announces both the flag and
    // the emptied side.
    loading_ = true;
    // The old chapters and verses belong to the previous book, so the whole side is replaced and
    // not just its book.
    side(end) = Side{book, {}, {}, {}, {}};
    emit changed();
    try {
        auto loadingChapters = scripture_->getChapters(book->id);
        QStringList chapters = co_await guarded(loadingChapters);
        // A new book starts at its first chapter, or at "1" when none are listed.
        const QString chapter = chapters.isEmpty() ? u"1"_s : chapters.first();
        auto loadingVerses = versesOf(book->id, chapter);
        QStringList verses = co_await std::move(loadingVerses);
        // The lists wait in locals until both requests have answered, so chapters do not appear
        // without their verses. If either fails, the side keeps the new book with no chapter.
        Side& changedSide = side(end);
        changedSide.chapters = std::move(chapters);
        changedSide.chapter = chapter;
        // The first verse has to be read before the next line moves the list away.
        changedSide.verse = verses.isEmpty() ? u"1"_s : verses.first();
        changedSide.verses = std::move(verses);
        loading_ = false;
        emit changed();
        updateMenuText();
    } catch (const AppException& e) {
        fail(ubah_menu_bacaan_page::chaptersFailurePrefix + e.message());
    }
}

QCoro::Task<> UbahMenuBacaanPageState::chapterChanged(bool end, QString chapter)
{
    // An empty or unchanged chapter needs no request, and the chosen verse is kept.
    if (chapter.isEmpty() || chapter == side(end).chapter)
        co_return;
    loading_ = true;
    side(end).chapter = chapter;
    // These verses belong to the previous chapter. Clearing them before the signal keeps QML from
    // offering them during the load.
    side(end).verses.clear();
    side(end).verse.clear();
    emit changed();
    try {
        const int bookId = side(end).book ? side(end).book->id : 0;
        auto loadingVerses = versesOf(bookId, chapter);
        QStringList verses = co_await std::move(loadingVerses);
        // As in bookChanged(), the first verse is read before the list is moved.
        side(end).verse = verses.isEmpty() ? u"1"_s : verses.first();
        side(end).verses = std::move(verses);
        loading_ = false;
        emit changed();
        updateMenuText();
    } catch (const AppException& e) {
        fail(ubah_menu_bacaan_page::versesFailurePrefix + e.message());
    }
}

void UbahMenuBacaanPageState::onStartVerseChanged(const QString& verse)
{
    start_.verse = verse;
    emit changed();
    updateMenuText();
}

void UbahMenuBacaanPageState::onEndVerseChanged(const QString& verse)
{
    end_.verse = verse;
    emit changed();
    updateMenuText();
}

void UbahMenuBacaanPageState::updateMenuText()
{
    // After a failed book load a side has no chapter. Leaving early then keeps the earlier text
    // instead of composing one with a gap in it.
    if (!start_.book || !end_.book || start_.chapter.isEmpty() || end_.chapter.isEmpty())
        return;
    setMenuText(ubah_menu_bacaan_page::composeMenuText(start_.book->name, start_.chapter, start_.verse,
                                                      end_.book->name, end_.chapter, end_.verse));
}

void UbahMenuBacaanPageState::chooseBook(bool end, int index)
{
    // The range check also turns away the -1 that stands for no selection. Picks during a load are
    // dropped because the lists are about to be replaced.
    if (index >= 0 && index < books_.size() && !loading_)
        launch(bookChanged(end, books_.at(index)));
}

void UbahMenuBacaanPageState::chooseChapter(bool end, int index)
{
    // The index refers to the chapters of the chosen side, since start and end may lie in
    // different books.
    if (index >= 0 && index < side(end).chapters.size() && !loading_)
        launch(chapterChanged(end, side(end).chapters.at(index)));
}

void UbahMenuBacaanPageState::chooseVerse(bool end, int index)
{
    if (index < 0 || index >= side(end).verses.size() || loading_)
        return;
    // A verse has nothing below it to fetch, so this runs at once and without a coroutine.
    if (end)
        onEndVerseChanged(end_.verses.at(index));
    else
        onStartVerseChanged(start_.verses.at(index));
}

void UbahMenuBacaanPageState::changeIcon()
{
    launch(pickIcon());
}

QCoro::Task<> UbahMenuBacaanPageState::pickIcon()
{
    // The default icon depends on the reading, so it is worked out for the picker instead of being
    // a constant.
    auto showing = icon_picker_sheet::showIconPickerSheet(*iconPicker_, shownIcon(), defaultIcon(), icon_.has_value());
    const std::optional<IconPickResult> result = co_await guarded(showing);
    if (!result)
        co_return;
    icon_ = result->icon;
    emit changed();
}

void UbahMenuBacaanPageState::save()
{
    if (saving_)
        return;
    // Raised before the launch, so a second tap is refused by the check above.
    saving_ = true;
    emit changed();
    launch(saveIcon());
}

QCoro::Task<> UbahMenuBacaanPageState::saveIcon()
{
    using namespace ubah_menu_bacaan_page;
    // Set again so that the flag also holds when this coroutine is awaited without save().
    saving_ = true;
    const QString id = menu_reading::textOf(reading_, u"id"_s).value_or(QString());
    // icon_ goes as it is, unset when the reading shows its default icon.
    auto saving = menu_reading_api::outcomeOf(menu_reading_api::putIcon(container(), id, icon_));
    const menu_reading_api::Outcome outcome = co_await guarded(saving);
    // On success saving_ stays up, so save() ignores further taps while the page closes. The
    // failure path lowers it to allow another try.
    if (outcome.ok()) {
        notices().show(menu_bacaan_snackbars::menuInfoSnackBar(container(), savedText));
        close(true);
        co_return;
    }
    saving_ = false;
    emit changed();
    notices().show(themed_notices::plain(saveFailurePrefix + outcome.failure));
}

void UbahMenuBacaanPageState::openReading()
{
    notices().show(menu_bacaan_snackbars::menuInfoSnackBar(
        container(), ubah_menu_bacaan_page::openingPrefix + menuText_ + u"..."_s));
}

void UbahMenuBacaanPageState::cancel()
{
    // The empty result lets the opener tell leaving from a save, which gives true.
    close({});
}

void UbahMenuBacaanPageState::close(const QVariant& result)
{
    // Popping is right only while this page is on top; otherwise it would close the page above. In
    // that case this page is taken out by its id, without handing over a result.
    if (navigator().currentPage() == pageId())
        navigator().pop(result);
    else if (navigator().contains(pageId()))
        navigator().removePage(pageId());
}
