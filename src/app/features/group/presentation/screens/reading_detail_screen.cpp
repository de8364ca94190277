/*
 * Runs the page of one group reading: it loads the Bible verses, lets the user select and
 * highlight them, and records attendance. Once the page is built, queued work fetches the archive,
 * loads the verses and reports the opening to the server. Verses, settings and book names all feed
 * rebuildBlocks(), which produces the rows on display. Attendance goes from notifyGroup() through
 * a question to submitAbsen(), which ends by popping the page with a result for the list. Page
 * work waits through guarded awaits, whereas the opening report depends on nothing the page owns.
 */
#include "reading_detail_screen.h"

#include "core/network/http_client.h"
#include "core/network/http_recipes.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"
#include "core/navigation/themed_notices.h"
#include "core/platform/platform_services.h"
#include "core/platform/share_service.h"
#include "core/session/session_store.h"
#include "core/theme/app_theme.h"
#include "core/utils/clock.h"
#include "core/utils/console.h"
#include "core/utils/signal_wait.h"
#include "features/alkitab/data/alkitab_api_exception.h"
#include "features/alkitab/data/datasources/alkitab_remote_data_source.h"
#include "features/alkitab/providers/archive_provider.h"
#include "features/alkitab/providers/reader_settings_provider.h"
#include "features/auth/providers/auth_provider.h"
#include "features/group/data/json_values.h"
#include "khatam_screen.h"

#include <QJsonDocument>
#include <QLocale>
#include <QSet>

using namespace Qt::StringLiterals;

namespace reading_detail_screen {

void registerRoutes(RouteTable& table)
{
    // The factory starts the state itself, since the constructor only sets up members and
    // connections.
    table.add<ReadingDetailArgs>(route_table::moduleComponent(u"ReadingDetailScreen"_s),
                                 [](const PageContext& context, const ReadingDetailArgs& args) -> ScreenState* {
                                     auto* state = new ReadingDetailScreenState(context.container, context.navigator,
                                                                                context.notices, args);
                                     state->initState();
                                     return state;
                                 });
    // The completion page is pushed from submitAbsen(), so its route is registered along with this
    // one.
    khatam_screen::registerRoutes(table);
}

} // namespace reading_detail_screen

namespace {

namespace reading_rules = reading_detail_screen;

// The opening reports of every reading page. A report runs on after its page
// closed, and ends when the app goes: its client is this holder's child, and
// the holder goes with the app's container.
class OpeningReports : public QObject
{
public:
    explicit OpeningReports(ProviderContainer& container) : clock_(container.services().require<Clock>()) {}

    QDateTime now() const { return clock_.now(); }

private:
    const Clock& clock_;
};

const Provider<OpeningReports> openingReportsProvider{
    "openingReportsProvider", [](ProviderContainer& container) { return std::make_shared<OpeningReports>(container); }};

// The opening report. What it needs is its own (the item is shared with the
// readings list), and it writes the marks into the item whenever the server
// took the report, with the time it did.
QCoro::Task<> reportOpening(ProviderContainer* container, ReadingItem::Ptr item, QString groupId)
{
    // The container is used only before the first await. After that the report relies on this weak
    // pointer, which turns null when the holder is destroyed.
    const QPointer<OpeningReports> reports(&container->read(openingReportsProvider));
    auto reading = container->read(session_store::sessionStoreProvider).getToken();
    const std::optional<QString> token = co_await std::move(reading);
    // Without a token there is nobody to report for, and without the holder the client would have
    // no parent to end it. Both cases stop quietly and leave the item unmarked.
    if (!token || token->isEmpty() || !reports)
        co_return;
    // Request bodies never go to the console, so the request itself is not
    // announced there; its outcome is.
    const QByteArray body = reading_rules::openingBody(*item, groupId);
    HttpOptions options;
    options.baseUrl = http_recipes::apiBaseUrl();
    options.statusTest = status_tests::success2xx;
    // The holder owns the client, so destroying the holder destroys a client still in use. The
    // QPointer notices that, and the delete at the end then acts on null, which does nothing.
    const QPointer<HttpClient> client(new HttpClient(std::move(options), reports.data()));
    HttpRequestOptions request;
    request.headers = bearer(*token);
    try {
        auto posting = client->post(u"/readings/opens"_s, HttpBody::jsonText(body), std::move(request));
        const HttpReply reply = co_await std::move(posting);
        console::line(reading_rules::savedLine + QString::fromUtf8(reply.body));
        // Only a post that came back without an exception gets here, so a failed report leaves the
        // item unmarked. The time is this device's local time with milliseconds.
        if (reports)
            item->markOpened(reports->now().toLocalTime().toString(Qt::ISODateWithMs));
    } catch (const HttpException& failure) {
        // A report cut off because the app went says nothing.
        if (failure.kind() != HttpFailureKind::Cancelled)
            console::line(reading_rules::failedLine + failure.message());
    }
    delete client.data();
}

// Failures of the verse load become values, so that the page's guarded
// awaits stay outside any catch.
struct RangeResult
{
    QList<ScriptureVerse> verses;
    std::optional<QString> error;
};

// Only AppException becomes an error value; another exception type would still pass to the caller.
// On failure the verse list stays empty.
QCoro::Task<RangeResult> fetchRange(AlkitabRemoteDataSource* scripture, int startId, int endId)
{
    RangeResult result;
    try {
        auto fetching = scripture->getVersesByRange(startId, endId);
        result.verses = co_await std::move(fetching);
    } catch (const AppException& failure) {
        result.error = failure.message();
    }
    co_return result;
}

// Shared by the two loaders below: fetchTypes() fills `types`, fetchBooks() fills `books`, and
// either sets `failed` in place of throwing.
struct BookResult
{
    QList<ScriptureType> types;
    QList<ScriptureBook> books;
    bool failed = false;
};

QCoro::Task<BookResult> fetchTypes(AlkitabRemoteDataSource* scripture)
{
    BookResult result;
    try {
        auto fetching = scripture->getTypes();
        result.types = co_await std::move(fetching);
    } catch (const AppException&) {
        result.failed = true;
    }
    co_return result;
}

QCoro::Task<BookResult> fetchBooks(AlkitabRemoteDataSource* scripture, int typeId)
{
    BookResult result;
    try {
        auto fetching = scripture->getBooks(typeId);
        result.books = co_await std::move(fetching);
    } catch (const AppException&) {
        result.failed = true;
    }
    co_return result;
}

// Shown when a part of the reading has a start or end id that is not an integer.
const QString invalidRange = u"Terjadi kesalahan memuat ayat Alkitab."_s;

} // namespace

// The later initialisers read args_ and not the parameter, which has been moved from by then. Tabs
// and prologues are worked out once here, so later changes to the item do not alter them.
ReadingDetailScreenState::ReadingDetailScreenState(ProviderContainer& container, Navigator& navigator,
                                                   NoticeArea& notices, ReadingDetailArgs args, QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      args_(std::move(args)),
      tabs_(reading_rules::tabsOf(*args_.reading)),
      prologues_(reading_rules::prologueTexts(*args_.reading)),
      archive_(container.readShared(archive_provider::archiveProvider)),
      settings_(container.readShared(reader_settings_provider::readerSettingsProvider)),
      bookNames_(reading_rules::bookNameCache())
{
    settingsDialog_ = new ReaderSettingsDialogState(*settings_, this);
    // The reading mode decides which block builder is used, so the rows are rebuilt before the
    // view hears that the settings changed.
    connect(settings_.get(), &ReaderSettingsNotifier::stateChanged, this, [this] {
        rebuildBlocks();
        emit settingsChanged();
    });
    connect(archive_.get(), &ArchiveNotifier::stateChanged, this, &ReadingDetailScreenState::highlightsChanged);
}

ReadingDetailScreenState::~ReadingDetailScreenState() = default;

void ReadingDetailScreenState::initState()
{
    // A value that is not null counts as attended even when its text is not a readable date. In
    // that case attendedAt_ stays empty and attendedTime() uses the current time.
    const QVariant attended = args_.reading->attendedAt();
    if (!json_values::isNull(attended)) {
        isAttended_ = true;
        const QDateTime parsed = QDateTime::fromString(attended.toString(), Qt::ISODateWithMs);
        if (parsed.isValid())
            attendedAt_ = parsed.toLocalTime();
    }
    // Queued so that the work starts in a later turn of the event loop, after the route factory
    // has returned the state. With `this` as context, the call is dropped if the page is destroyed
    // first.
    QMetaObject::invokeMethod(
        this,
        [this] {
            launch(archive_->fetchArchives());
            launch(loadVerses());
            launch(markOpened());
        },
        Qt::QueuedConnection);
}

// The labels follow the order of tabs_.tabs, as tabKinds() does, so an index means the same tab in
// both lists. The reading tab is labelled with the reading's own menu text.
QStringList ReadingDetailScreenState::tabLabels() const
{
    QStringList labels;
    for (const Tab tab : tabs_.tabs) {
        switch (tab) {
        case Tab::Prologue:
            labels << reading_rules::prologueTab;
            break;
        case Tab::Reading:
            labels << menuText();
            break;
        case Tab::Attendance:
            labels << reading_rules::attendanceTab;
            break;
        }
    }
    return labels;
}

QVariantList ReadingDetailScreenState::tabKinds() const
{
    QVariantList kinds;
    for (const Tab tab : tabs_.tabs)
        kinds << int(tab);
    return kinds;
}

QString ReadingDetailScreenState::menuText() const
{
    return reading_rules::menuTextOf(*args_.reading);
}

QString ReadingDetailScreenState::prologueHeading(int index) const
{
    // A single prologue needs no number. With two of them, indexes 0 and 1 give headings ending in
    // 1 and 2.
    if (prologues_.size() <= 1)
        return {};
    return reading_rules::prologueHeading + QString::number(index + 1);
}

QString ReadingDetailScreenState::prologueHtml(int index, bool dark) const
{
    if (index < 0 || index >= prologues_.size())
        return {};
    // The surface colour of the theme goes into the HTML, so the view has to ask again with the
    // other flag when the theme switches.
    const QColor surface = (dark ? AppTheme::dark() : AppTheme::light()).scheme.surface;
    return reading_rules::prologueHtml(prologues_.at(index), surface);
}

bool ReadingDetailScreenState::listMode() const
{
    return settings_->settings().readingMode() == ReaderSettings::listMode;
}

QString ReadingDetailScreenState::fontFamily() const { return settings_->settings().fontFamily(); }

double ReadingDetailScreenState::fontSize() const { return settings_->settings().fontSize(); }

const QList<UserHighlight>& ReadingDetailScreenState::highlights() const { return archive_->state().highlights; }

QColor ReadingDetailScreenState::textColorFor(bool dark) const
{
    return settings_->settings().effectiveFontColor(dark ? AppTheme::dark().scheme : AppTheme::light().scheme);
}

QStringList ReadingDetailScreenState::selectedVerses() const { return selectedVerses_; }

QStringList ReadingDetailScreenState::selectionIn(int bookId, const QString& chapter) const
{
    // The stored book and chapter are optional, and an empty optional never equals a value. A page
    // without a selection therefore gives an empty list for whatever chapter is asked.
    if (selectedBookId_ != bookId || selectedChapter_ != chapter)
        return {};
    return selectedVerses_;
}

QString ReadingDetailScreenState::referenceText() const
{
    if (!hasSelection())
        return {};
    return reading_rules::reference(verses_, selectedBookId(), selectedChapter(), selectedVerses_);
}

// Has no check of its own for an empty selection; the copy and share actions test hasSelection()
// before they call it.
QString ReadingDetailScreenState::sharedText() const
{
    return reading_rules::sharedText(verses_, selectedBookId(), selectedChapter(), selectedVerses_);
}

// Keeps the order of highlightPalette(), because applyColor() looks up the index chosen in the
// view in that same list.
QList<QColor> ReadingDetailScreenState::palette() const
{
    QList<QColor> colors;
    for (const quint32 argb : reading_rules::highlightPalette())
        colors << QColor::fromRgba(argb);
    return colors;
}

void ReadingDetailScreenState::toggleVerse(int bookId, const QString& chapter, const QString& verse)
{
    // A selection stays within one chapter of one book. With verses 3 and 4 of chapter 1 selected,
    // choosing verse 5 of chapter 2 leaves just that verse 5, while choosing 3 again leaves 4.
    if (selectedVerses_.isEmpty() || selectedBookId_ != bookId || selectedChapter_ != chapter) {
        selectedVerses_ = {verse};
        selectedBookId_ = bookId;
        selectedChapter_ = chapter;
    } else if (selectedVerses_.contains(verse)) {
        selectedVerses_.removeAll(verse);
        // Removing the last verse also clears the book and chapter, so the three fields are either
        // all set or all empty.
        if (selectedVerses_.isEmpty()) {
            selectedBookId_.reset();
            selectedChapter_.reset();
        }
    } else {
        // Verses are kept in the order they were chosen, not in verse order. Saving and deleting
        // therefore pass them through sortedLabels() first.
        selectedVerses_.append(verse);
    }
    emit selectionChanged();
}

void ReadingDetailScreenState::clearSelection()
{
    selectedVerses_.clear();
    selectedBookId_.reset();
    selectedChapter_.reset();
    emit selectionChanged();
}

void ReadingDetailScreenState::copySelection()
{
    if (!hasSelection())
        return;
    if (auto* clipboard = container().services().find<Clipboard>())
        clipboard->setText(sharedText());
    Notice notice = themed_notices::plain(reading_rules::copied);
    notice.duration = std::chrono::seconds(1);
    notices().show(notice);
}

void ReadingDetailScreenState::shareSelection()
{
    if (!hasSelection())
        return;
    auto* share = container().services().find<ShareService>();
    if (!share)
        return;
    // A notice appears only when sharing fell back to the clipboard, since the user would
    // otherwise not know where the text went.
    if (share->shareText(sharedText()) == ShareService::Outcome::CopiedToClipboard) {
        Notice notice = themed_notices::plain(reading_rules::copied);
        notice.duration = std::chrono::seconds(1);
        notices().show(notice);
    }
}

// Goes by the last verify result in the auth state, whereas the requests further down read the
// session token.
bool ReadingDetailScreenState::signedIn() const
{
    return container().read(auth_provider::authProvider).state().lastVerifyResult.has_value();
}

void ReadingDetailScreenState::openNote()
{
    if (!hasSelection())
        return;
    // Only the note action asks the user to log in; applyColor() and removeHighlight() return
    // without a notice.
    if (!signedIn()) {
        notices().show(themed_notices::plain(reading_rules::loginFirst));
        return;
    }
    launch(openNoteEditor());
}

QCoro::Task<> ReadingDetailScreenState::openNoteEditor()
{
    // The book, chapter and quote are taken before the editor opens, so the route holds the
    // selection as it was at that moment.
    const int bookId = selectedBookId();
    const QString chapter = selectedChapter();
    Route route = reading_rules::noteEditorRoute(bookId, chapter, selectedVerses_, referenceText(),
                                         reading_rules::noteQuote(verses_, bookId, chapter, selectedVerses_));
    auto editing = navigator().push(std::move(route));
    co_await guarded(editing);
    // The editor's result is not looked at: closing it in whatever way clears the selection and
    // fetches the archive again, so that a new note shows up here.
    clearSelection();
    auto fetching = archive_->fetchArchives();
    co_await guarded(fetching);
}

void ReadingDetailScreenState::applyColor(int index)
{
    const QList<quint32> colors = reading_rules::highlightPalette();
    if (!hasSelection() || index < 0 || index >= colors.size() || !signedIn())
        return;
    launch(saveColor(reading_rules::colorText(colors.at(index))));
}

QCoro::Task<> ReadingDetailScreenState::saveColor(QString color)
{
    auto saving = archive_->saveHighlight(selectedBookId(), selectedChapter(), color, referenceText(),
                                          reading_rules::sortedLabels(selectedVerses_));
    // The selection is cleared only when saving reports success. After a failure the verses stay
    // selected and the user can choose a colour again.
    if (co_await guarded(saving))
        clearSelection();
}

void ReadingDetailScreenState::removeHighlight()
{
    if (!hasSelection() || !signedIn())
        return;
    launch(deleteSelection());
}

QCoro::Task<> ReadingDetailScreenState::deleteSelection()
{
    auto deleting =
        archive_->deleteHighlight(selectedBookId(), selectedChapter(), reading_rules::sortedLabels(selectedVerses_));
    // As with saving, a failed deletion leaves the selection in place for another try.
    if (co_await guarded(deleting))
        clearSelection();
}

void ReadingDetailScreenState::openArchive() { launch(openArchivePage()); }

QCoro::Task<> ReadingDetailScreenState::openArchivePage()
{
    auto closing = navigator().push(routes::to(ArchiveArgs{}));
    co_await guarded(closing);
    // Fetched again after the archive page closes, so that highlights removed or changed there are
    // up to date in this reading.
    auto fetching = archive_->fetchArchives();
    co_await guarded(fetching);
}

void ReadingDetailScreenState::openSettings() { settingsDialog_->open(); }

void ReadingDetailScreenState::goBack() { navigator().pop(); }

QCoro::Task<> ReadingDetailScreenState::markOpened()
{
    // Hands over the shared item and a copy of the group id, but nothing the page owns, which is
    // what lets the report outlive the page.
    return reportOpening(&container(), args_.reading, args_.groupId);
}

QCoro::Task<> ReadingDetailScreenState::loadVerses()
{
    isLoading_ = true;
    error_.reset();
    emit changed();
    scripture_ = std::make_unique<AlkitabRemoteDataSource>();
    // Verses gather in a local list and replace verses_ only when each part has loaded. A failure
    // halfway shows the error and never a partial reading.
    QList<ScriptureVerse> collected;
    for (const QVariant& element : args_.reading->parts()) {
        const QVariantMap part = element.toMap();
        const QVariant start = part.value(u"start_id"_s);
        const QVariant end = part.value(u"end_id"_s);
        // A part without a start or end id has no verses to fetch and is skipped, while an id that
        // is present but not an integer ends the whole load.
        if (json_values::isNull(start) || json_values::isNull(end))
            continue;
        if (!json_values::isInteger(start) || !json_values::isInteger(end)) {
            error_ = invalidRange;
            isLoading_ = false;
            emit changed();
            co_return;
        }
        // The parts are fetched one after another, which keeps the verses in the order of the
        // reading's parts.
        auto fetching = fetchRange(scripture_.get(), start.toInt(), end.toInt());
        RangeResult range = co_await guarded(fetching);
        if (range.error) {
            error_ = range.error;
            isLoading_ = false;
            emit changed();
            co_return;
        }
        collected.append(range.verses);
    }
    verses_ = collected;
    isLoading_ = false;
    rebuildBlocks();
    emit changed();
    // The verses are shown before the book names are known. Names arrive in a second pass that
    // rebuilds the rows, and its failure leaves the text readable.
    launch(loadBookNames());
}

QCoro::Task<> ReadingDetailScreenState::loadBookNames()
{
    // This is a reference to the shared cache, so names added here also serve reading pages opened
    // later. The page itself draws from its own copy in bookNames_.
    QHash<int, QString>& cache = reading_rules::bookNameCache();
    QSet<int> missing;
    for (const auto& verse : std::as_const(verses_)) {
        if (!cache.contains(verse.scriptureBookId))
            missing.insert(verse.scriptureBookId);
    }
    if (missing.isEmpty())
        co_return;
    auto typesFetch = fetchTypes(scripture_.get());
    const BookResult types = co_await guarded(typesFetch);
    if (types.failed)
        co_return;
    for (const ScriptureType& type : types.types) {
        // Stops as soon as each needed name is known. If book 40 is the only one missing and the
        // second type contains it, a third type is never requested.
        if (missing.isEmpty())
            break;
        auto booksFetch = fetchBooks(scripture_.get(), type.id);
        const BookResult books = co_await guarded(booksFetch);
        if (books.failed)
            co_return;
        for (const ScriptureBook& book : books.books) {
            // The whole book list of a type is cached, including books this reading does not use,
            // which spares later readings the request.
            cache.insert(book.id, book.name);
            missing.remove(book.id);
        }
    }
    // Reached only when no request failed. After a failure the names found so far stay in the
    // cache, but the rows on display do not change.
    bookNames_ = cache;
    rebuildBlocks();
    emit changed();
}

void ReadingDetailScreenState::rebuildBlocks()
{
    const QList<reading_rules::ParagraphBlock> blocks =
        listMode() ? reading_rules::listBlocks(verses_, bookNames_) : reading_rules::paragraphBlocks(verses_, bookNames_);
    QList<ReadingBlockRow> rows;
    bool headingShown = false;
    for (const auto& block : blocks) {
        ReadingBlockRow row;
        // The key is the row's position, counted from 0, so it is unique within one build but can
        // belong to another passage after the next.
        row.key = int(rows.size());
        row.title = block.title.value_or(QString());
        row.chapterHeading = block.chapterHeading.value_or(QString());
        if (block.chapterHeading) {
            // The first chapter heading gets a space of 12 and each later one 28. Blocks without a
            // heading do not count, so the first heading gets 12 even if it is further down.
            row.headingSpace = headingShown ? 28 : 12;
            headingShown = true;
        }
        row.verses = block.verses;
        // The reading is read as one passage: the reader's cross-reference
        // markers stay in the reader.
        for (ScriptureVerse& verse : row.verses)
            verse.reference.reset();
        // Needs a block with at least one verse, as first() on an empty list is not allowed. The
        // view needs the book and chapter to match a row with the selection.
        row.bookId = block.verses.first().scriptureBookId;
        row.chapter = block.verses.first().chapter;
        rows << row;
    }
    blocks_.reset(rows);
}

// Having left the group takes precedence: a former member sees one of the two "left" views and is
// never asked to confirm. The heading and text below both follow from this choice.
ReadingDetailScreenState::AttendanceView ReadingDetailScreenState::attendanceView() const
{
    if (args_.hasLeftGroup)
        return isAttended_ ? AttendanceView::LeftAttended : AttendanceView::Left;
    return isAttended_ ? AttendanceView::Thanked : AttendanceView::Ask;
}

QString ReadingDetailScreenState::attendedTime() const
{
    // The current time stands in when the attendance is known but its time could not be read.
    const QDateTime at = attendedAt_.value_or(container().services().require<Clock>().now().toLocalTime());
    return QLocale().toString(at, reading_rules::attendedTimePattern);
}

QString ReadingDetailScreenState::attendanceHeading() const
{
    switch (attendanceView()) {
    case AttendanceView::Ask:
        return reading_rules::askHeading;
    case AttendanceView::Thanked:
        return reading_rules::attendedHeading;
    case AttendanceView::LeftAttended:
        return reading_rules::leftAttendedHeading;
    case AttendanceView::Left:
        return reading_rules::leftHeading;
    }
    return {};
}

QString ReadingDetailScreenState::attendanceText() const
{
    switch (attendanceView()) {
    case AttendanceView::Ask:
        return reading_rules::askText;
    case AttendanceView::Thanked:
        return reading_rules::attendedPrefix + attendedTime() + u'.';
    case AttendanceView::LeftAttended:
        return reading_rules::leftAttendedPrefix + attendedTime() + reading_rules::leftAttendedSuffix;
    case AttendanceView::Left:
        return reading_rules::leftText;
    }
    return {};
}

void ReadingDetailScreenState::notifyGroup()
{
    // A former member, a reading already attended and a submission under way are all ignored, so
    // repeated taps do no harm once submitting has begun.
    if (isSubmitting_ || isAttended_ || args_.hasLeftGroup)
        return;
    launch(askAndSubmit());
}

QCoro::Task<> ReadingDetailScreenState::askAndSubmit()
{
    // With earlier readings outstanding the sheet or the read-first dialog
    // asks instead; a retry after a recorded attendance only announces it.
    const QVariant pending = args_.reading->value(u"pending_before"_s);
    const bool hasPending = pending.typeId() == QMetaType::QVariantList && !pending.toList().isEmpty();
    if (!hasPending && !recorded_) {
        ConfirmDialogHost::Request question{
            .title = reading_rules::confirmTitle, .text = reading_rules::confirmText, .confirmLabel = reading_rules::confirmLabel};
        auto asking = confirm_.ask(std::move(question));
        if (!co_await guarded(asking))
            co_return;
    }
    // Checked again because isSubmitting_ is not yet set while the question is open. A second tap
    // in that time could start another flow, and only the first to arrive here may submit.
    if (isSubmitting_ || isAttended_)
        co_return;
    auto submitting = submitAbsen();
    co_await guarded(submitting);
}

// Each failure ends here so that the button works again before the notice appears. recorded_ is
// left alone, because the next try needs it.
void ReadingDetailScreenState::failSubmit(const QString& text)
{
    isSubmitting_ = false;
    emit changed();
    notices().show(themed_notices::error(container(), text));
}

QCoro::Task<> ReadingDetailScreenState::submitAbsen()
{
    isSubmitting_ = true;
    emit changed();
    auto reading = container().read(session_store::sessionStoreProvider).getToken();
    const std::optional<QString> token = co_await guarded(reading);
    if (!token || token->isEmpty()) {
        failSubmit(reading_rules::notifyFailed);
        co_return;
    }

    attendance_flow::Request request;
    request.token = *token;
    request.groupId = args_.groupId;
    // An earlier try got the attendance recorded but did not finish. The saved announcement and
    // completion are sent again, and no new request body is built, so the attendance is not
    // recorded twice.
    if (recorded_) {
        request.alreadyRecorded = true;
        request.announcement = recorded_->announcement;
        request.completion = recorded_->completion;
    } else {
        const ReadingItem& item = *args_.reading;
        request.announcement = attendance_flow::singleAnnouncement(item, args_.title, args_.emoji, args_.isLate);
        QList<PendingReadingItem> pending;
        PendingReadingItem current;
        try {
            pending = attendance_flow::pendingOf(item);
            // The current item is built only when it will be used: with nothing pending there is
            // no sheet, and above the maximum the read-first dialog takes over.
            if (!pending.isEmpty() && pending.size() <= attendance_flow::maxPendingAtOnce)
                current = attendance_flow::currentItem(item, args_.title, args_.emoji);
        } catch (const ReadingFormatException&) {
            failSubmit(reading_rules::notifyFailed);
            co_return;
        }
        // Too many earlier readings to confirm at once, so the user is sent to the first of them.
        // The busy state ends before the dialog opens, since nothing is sent on this path.
        if (pending.size() > attendance_flow::maxPendingAtOnce) {
            isSubmitting_ = false;
            emit changed();
            auto asking = showReadFirstDialog(pending.first());
            co_await guarded(asking);
            co_return;
        }
        std::optional<QList<PendingReadingItem>> confirmed;
        if (!pending.isEmpty()) {
            // The sheet lists the pending readings first and the current one last. With two
            // pending it shows three entries.
            auto showing = susulan_absen_dialog::showSusulanAbsenDialog(susulan_, pending + QList{current});
            const std::optional<SusulanAbsenResult> result = co_await guarded(showing);
            if (!result || !result->confirmed) {
                isSubmitting_ = false;
                emit changed();
                // Leaving the sheet through one of its entries closes this page with a request to
                // open that reading. Leaving it without a choice keeps the page as it was.
                if (result && result->openItem)
                    navigator().pop(ReadingDetailResult::openReading(result->openItem->type(), result->openItem->id()));
                co_return;
            }
            // Stays empty when nothing was pending, so the request body can tell a single
            // attendance from one that confirms earlier readings too. The announcement is replaced
            // to cover them all.
            confirmed = pending;
            request.announcement = attendance_flow::confirmedAnnouncement(pending, current, args_.isLate);
        }
        request.body = attendance_flow::requestBody(item, args_.groupId, confirmed);
    }

    // The flow's requests run to their end even when the page closes now.
    auto sending = attendance_flow::send(std::move(request));
    const attendance_flow::Outcome outcome = co_await guarded(sending);
    // Stored before the outcome is judged, because a try can be recorded and still fail later, for
    // example at the announcement. The next try then takes the branch for recorded attendance.
    if (outcome.recorded)
        recorded_ = Recorded{outcome.announcement, outcome.completion};
    if (outcome.kind == attendance_flow::Outcome::Kind::Refused) {
        failSubmit(outcome.refusal);
        co_return;
    }
    if (outcome.kind == attendance_flow::Outcome::Kind::Failed) {
        failSubmit(reading_rules::notifyFailed);
        co_return;
    }

    isAttended_ = true;
    isSubmitting_ = false;
    // The time shown is this device's clock at the moment of success, not a value returned by the
    // server.
    attendedAt_ = container().services().require<Clock>().now().toLocalTime();
    emit changed();
    notices().show(themed_notices::success(container(), reading_rules::notified));
    // A finished menu shows the celebration page and waits until it closes. Otherwise a short
    // delay leaves the thank-you view visible before the page goes.
    if (outcome.completion) {
        const attendance_flow::Completion& completion = *outcome.completion;
        auto celebrating = navigator().push(
            routes::to(KhatamArgs{completion.groupName, completion.lastMenuText, completion.khatamCount}));
        co_await guarded(celebrating);
    } else {
        auto waiting = delay(container().services().require<TimerScheduler>(), reading_rules::closeDelay);
        co_await guarded(waiting);
    }
    // Has to come after the wait, since popping earlier would remove the page that is on top at
    // that moment. The result tells the list that the reading was attended.
    navigator().pop(ReadingDetailResult::attended());
}

QCoro::Task<> ReadingDetailScreenState::showReadFirstDialog(PendingReadingItem item)
{
    readFirstIcon_ = item.icon();
    readFirstName_ = attendance_flow::readFirstName(item);
    readFirstOpen_ = true;
    emit readFirstChanged();
    // The signal just emitted may already have led the view to close the dialog. Its finishing
    // signal would then be over, and waiting for the next one would never end.
    if (readFirstOpen_) {
        auto closing = readFirstDialogClosed();
        co_await guarded(closing);
    }
    // The dialog offers no way to stay: however it closes, the page pops and asks the list to open
    // the earlier reading.
    navigator().pop(ReadingDetailResult::openReading(item.type(), item.id()));
}

QCoro::Task<> ReadingDetailScreenState::readFirstDialogClosed()
{
    co_await nextEmission(this, &ReadingDetailScreenState::readFirstFinished);
}

void ReadingDetailScreenState::readFirstClosed()
{
    // Makes repeated calls harmless. The flag is lowered before the signals go out, so a call made
    // from one of their handlers returns here and the waiting flow resumes only once.
    if (!readFirstOpen_)
        return;
    readFirstOpen_ = false;
    emit readFirstChanged();
    emit readFirstFinished();
}

// On a page with no dialog open this call has no effect.
void ReadingDetailScreenState::onDispose()
{
    // A flow waiting for the read-first dialog resumes and stops at its guard.
    readFirstClosed();
}
