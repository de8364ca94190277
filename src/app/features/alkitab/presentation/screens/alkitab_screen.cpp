/*
 * Drives the scripture reading page: it turns the shared reader, archive and settings state into
 * values and signals for the view, and turns taps into calls on those holders. A change of reader
 * or settings state passes through sync(), which resets the selection, rebuilds the list rows and
 * moves the list back to the anchor, the index of the row being read. Position reports from the
 * list update the anchor unless holdAnchor_ is above zero, which marks a rebuild, jump or scroll
 * under way. A target verse waits in the reader state until followTarget() finds the list ready.
 * Fold layouts are computed separately by relayoutBody().
 */
#include "alkitab_screen.h"

#include "core/di/provider_container.h"
#include "core/layout/reader_fold_layout.h"
#include "core/navigation/app_routes.h"
#include "core/platform/platform_services.h"
#include "core/navigation/route_table.h"
#include "core/navigation/themed_notices.h"
#include "core/platform/share_service.h"
#include "features/alkitab/widgets/reader_settings_dialog.h"
#include "features/alkitab/presentation/widgets/selection_texts.h"
#include "features/alkitab/presentation/widgets/verse_selection.h"
#include "features/auth/providers/auth_provider.h"
#include "core/theme/app_theme.h"
#include "features/alkitab/presentation/screens/archive_screen.h"
#include "features/alkitab/presentation/screens/note_editor_screen.h"
#include "features/alkitab/presentation/screens/search_screen.h"
#include "features/alkitab/providers/alkitab_provider.h"
#include "features/alkitab/providers/archive_provider.h"
#include "features/alkitab/providers/reader_settings_provider.h"

#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <algorithm>

namespace alkitab_screen {

void registerRoutes(RouteTable& table)
{
    table.add<AlkitabArgs>(route_table::moduleComponent(QStringLiteral("AlkitabScreen")),
                           [](const PageContext& c, const AlkitabArgs&) -> ScreenState* {
                               return new AlkitabScreenState(c.container, c.navigator, c.notices);
                           });
    archive_screen::registerRoute(table);
    search_screen::registerRoute(table);
    note_editor_screen::registerRoute(table);
}

} // namespace alkitab_screen

AlkitabScreenState::AlkitabScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                       QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      alkitab_(container.readShared(alkitab_provider::alkitabProvider)),
      archive_(container.readShared(archive_provider::archiveProvider)),
      settings_(container.readShared(reader_settings_provider::readerSettingsProvider))
{
    settingsDialog_ = new ReaderSettingsDialogState(*settings_, this);
    // sync() has to run first: followTarget() accepts a target only when shownVerses_ equals the
    // verses in the state, and sync() is what brings shownVerses_ up to date.
    connect(alkitab_.get(), &AlkitabNotifier::stateChanged, this, [this] {
        sync();
        followTarget();
    });
    connect(settings_.get(), &ReaderSettingsNotifier::stateChanged, this, [this] {
        sync();
        emit settingsChanged();
    });
    connect(archive_.get(), &ArchiveNotifier::stateChanged, this, &AlkitabScreenState::highlightsChanged);
    connect(&list_, &PositionedListController::positionsChanged, this, &AlkitabScreenState::onPositionsChanged);
    connect(&list_, &PositionedListController::viewChanged, this, &AlkitabScreenState::onViewChanged);
    connect(&list_, &PositionedListController::scrollEnded, this, &AlkitabScreenState::onScrollEnded);
    // Fills the rows from state that is already there, since the holders are shared and may have
    // been loaded before this page. No list is attached yet, so the jump is skipped and the
    // initial position set in rebuildItems() counts instead.
    sync();
    // The highlights drawn on the text are fetched again once the page stands.
    QMetaObject::invokeMethod(
        this, [this] { launch(archive_->fetchArchives()); }, Qt::QueuedConnection);
}

// Cuts the view's signals while the members still exist. QObject would drop these connections only
// in its own destructor, after the members used by the slots are gone.
AlkitabScreenState::~AlkitabScreenState()
{
    for (const auto& connection : std::as_const(viewConnections_))
        disconnect(connection);
}

// Stops position, view and scroll reports from the list, so none of them moves the anchor or
// starts a jump after disposal.
void AlkitabScreenState::onDispose()
{
    disconnect(&list_, nullptr, this, nullptr);
}

// ---- reading the holders ----

ListModelBase* AlkitabScreenState::types() const { return alkitab_->typesModel(); }
ListModelBase* AlkitabScreenState::books() const { return alkitab_->booksModel(); }

QStringList AlkitabScreenState::chapterLabels() const
{
    QStringList labels;
    for (const auto& chapter : alkitab_->state().chapters)
        labels << alkitab_screen::chapterPrefix + chapter;
    return labels;
}

// Finds the selected type by id, not by comparing whole records. Gives -1 when nothing is selected
// or the selected id is not in the current list.
int AlkitabScreenState::typeIndex() const
{
    const auto& s = alkitab_->state();
    if (!s.selectedType)
        return -1;
    for (qsizetype i = 0; i < s.types.size(); ++i) {
        if (s.types.at(i).id == s.selectedType->id)
            return int(i);
    }
    return -1;
}

int AlkitabScreenState::bookIndex() const
{
    const auto& s = alkitab_->state();
    if (!s.selectedBook)
        return -1;
    for (qsizetype i = 0; i < s.books.size(); ++i) {
        if (s.books.at(i).id == s.selectedBook->id)
            return int(i);
    }
    return -1;
}

// Chapters are texts, so the match is by exact string; indexOf() gives -1 for a chapter that is
// not in the list, the same answer as for no selection.
int AlkitabScreenState::chapterIndex() const
{
    const auto& s = alkitab_->state();
    return s.selectedChapter ? int(s.chapters.indexOf(*s.selectedChapter)) : -1;
}

// The order of the tests decides what shows when several conditions hold. Loading comes before the
// error, so an error still in the state stays hidden during a reload, and Empty is reached only
// when nothing loads and nothing failed.
AlkitabScreenState::Content AlkitabScreenState::content() const
{
    const auto& s = alkitab_->state();
    if (s.isLoadingTypes || s.isLoadingBooks || s.isLoadingChapters)
        return Content::Loading;
    if (s.isLoadingVerses)
        return Content::LoadingVerses;
    if (s.error)
        return Content::Error;
    if (s.verses.isEmpty())
        return Content::Empty;
    return Content::Text;
}

QString AlkitabScreenState::errorText() const { return alkitab_->state().error.value_or(QString()); }
bool AlkitabScreenState::listMode() const { return readingMode() == ReaderSettings::listMode; }
QString AlkitabScreenState::readingMode() const { return settings_->settings().readingMode(); }
QString AlkitabScreenState::fontFamily() const { return settings_->settings().fontFamily(); }
double AlkitabScreenState::fontSize() const { return settings_->settings().fontSize(); }
const QList<UserHighlight>& AlkitabScreenState::highlights() const { return archive_->state().highlights; }

// Gives 0 when no book is selected; the note and highlight actions pass this value on as it is.
int AlkitabScreenState::bookId() const
{
    const auto& book = alkitab_->state().selectedBook;
    return book ? book->id : 0;
}

QString AlkitabScreenState::chapter() const { return alkitab_->state().selectedChapter.value_or(QString()); }

QColor AlkitabScreenState::textColorFor(bool dark) const
{
    return settings_->settings().effectiveFontColor(dark ? AppTheme::dark().scheme : AppTheme::light().scheme);
}

// Lists the verses in the order they were tapped: verse 3 and then verse 1 of chapter 2 give
// "<book> 2:3, 1". The three texts go into one arg() call, so a percent sign in a book name is not
// taken for a placeholder.
QString AlkitabScreenState::selectionText() const
{
    const auto& s = alkitab_->state();
    const QString book = s.selectedBook ? s.selectedBook->name : QString();
    return QStringLiteral("%1 %2:%3").arg(book, s.selectedChapter.value_or(QString()), selected_.join(u", "));
}

QString AlkitabScreenState::selectedReference() const
{
    const auto& s = alkitab_->state();
    return selection_texts::reference(s.selectedBook ? s.selectedBook->name : QString(),
                                      s.selectedChapter.value_or(QString()), selected_);
}

// Passes no version at all when no type is selected, and uses the book's abbreviation where
// selectedReference() uses its full name.
QString AlkitabScreenState::formattedTextForSharing() const
{
    const auto& s = alkitab_->state();
    std::optional<QString> version;
    if (s.selectedType)
        version = s.selectedType->name;
    return selection_texts::shareText(s.verses, selected_, version, s.selectedBook ? s.selectedBook->abbr : QString(),
                                      s.selectedChapter.value_or(QString()));
}

QList<QColor> AlkitabScreenState::highlightColors()
{
    QList<QColor> colors;
    // fromRgba() keeps the alpha part of the palette value; fromRgb() would make each colour
    // opaque.
    for (const auto argb : verse_selection::highlightColors())
        colors << QColor::fromRgba(argb);
    return colors;
}

// ---- frame ----

void AlkitabScreenState::setCoverScreen(bool cover)
{
    if (cover_ == cover)
        return;
    cover_ = cover;
    emit layoutChanged();
    // The fold layout depends on cover_ as well, so it is chosen again even though the body has
    // not changed size.
    relayoutBody();
}

QString AlkitabScreenState::titleText() const
{
    const auto& s = alkitab_->state();
    if (!cover_ || !s.selectedBook || !s.selectedChapter)
        return alkitab_screen::title;
    return s.selectedBook->name + QLatin1Char(' ') + *s.selectedChapter;
}

double AlkitabScreenState::titleBarHeight() const
{
    return cover_ ? alkitab_screen::coverTitleBarHeight : alkitab_screen::titleBarHeight;
}

double AlkitabScreenState::titleSize() const { return cover_ ? 17 : 20; }

bool AlkitabScreenState::showsBottomBar() const { return cover_ && foldLayout_ != FoldLayout::Tabletop; }

// Depends on the selection, the cover screen, the fold layout and the verses together, so a change
// to any of them has to emit layoutChanged() for the buttons to follow.
bool AlkitabScreenState::showsFloatingButtons() const
{
    const auto& s = alkitab_->state();
    return !cover_ && foldLayout_ != FoldLayout::Tabletop && selected_.isEmpty() && !s.isLoadingVerses && !s.verses.isEmpty();
}

// Copies the ids, chapters and selection into a plain value, so that hasNext() and hasPrevious()
// are decided by free functions that know nothing of the holders.
alkitab_screen::ChapterPosition AlkitabScreenState::chapterPosition() const
{
    const auto& s = alkitab_->state();
    alkitab_screen::ChapterPosition position;
    for (const auto& book : s.books)
        position.bookIds << book.id;
    position.chapters = s.chapters;
    if (s.selectedBook)
        position.selectedBookId = s.selectedBook->id;
    position.selectedChapter = s.selectedChapter;
    return position;
}

bool AlkitabScreenState::hasNext() const { return alkitab_screen::hasNext(chapterPosition()); }
bool AlkitabScreenState::hasPrevious() const { return alkitab_screen::hasPrevious(chapterPosition()); }

// ---- actions ----

void AlkitabScreenState::chooseType(int index)
{
    const auto& types = alkitab_->state().types;
    if (index >= 0 && index < types.size())
        launch(alkitab_->selectType(types.at(index)));
}

void AlkitabScreenState::chooseBook(int index)
{
    const auto& books = alkitab_->state().books;
    if (index >= 0 && index < books.size())
        launch(alkitab_->selectBook(books.at(index)));
}

void AlkitabScreenState::chooseChapter(int index)
{
    const auto& chapters = alkitab_->state().chapters;
    if (index >= 0 && index < chapters.size())
        launch(alkitab_->selectChapter(chapters.at(index)));
}

void AlkitabScreenState::showVerses() { launch(alkitab_->fetchVerses()); }
void AlkitabScreenState::previousChapter() { launch(alkitab_->previousChapter()); }
void AlkitabScreenState::nextChapter() { launch(alkitab_->nextChapter()); }

// removeOne() reports whether the verse was there, so one call both tests and removes. A verse is
// therefore held at most once, and selected_ keeps the order of tapping; callers that need verse
// order use sortedLabels().
void AlkitabScreenState::toggleSelection(const QString& verse)
{
    if (!selected_.removeOne(verse))
        selected_.append(verse);
    emit selectionChanged();
    // The floating buttons show only without a selection, so the layout properties have to be read
    // again too.
    emit layoutChanged();
}

void AlkitabScreenState::clearSelection()
{
    if (selected_.isEmpty())
        return;
    selected_.clear();
    emit selectionChanged();
    emit layoutChanged();
}

// ---- the fold layouts ----

QStringList AlkitabScreenState::chapters() const { return alkitab_->state().chapters; }
double AlkitabScreenState::sliderValue() const { return reader_fold::sliderValue(fontSize()); }
QString AlkitabScreenState::sliderLabel() const { return reader_fold::sliderLabel(fontSize()); }
double AlkitabScreenState::sliderMin() { return reader_fold::sliderMin; }
double AlkitabScreenState::sliderMax() { return reader_fold::sliderMax; }

// A slider that reports the size it was just given stops here, so a settings change does not come
// back as another save.
void AlkitabScreenState::setFontSizeFromSlider(double size)
{
    if (size == fontSize())
        return;
    launch(settings_->saveSettings(settings_->settings().copyWith(size)));
}

// The measured origin belongs to one body item and is dropped when another takes its place. The
// connection to the display features is made once, however often the view calls this.
void AlkitabScreenState::layoutBody(QQuickItem* body)
{
    if (body_ != body)
        bodyOrigin_.reset();
    body_ = body;
    if (auto* features = container().services().find<DisplayFeatures>(); features && !featuresConnection_)
        featuresConnection_ = connect(features, &DisplayFeatures::changed, this, &AlkitabScreenState::relayoutBody);
    relayoutBody();
}

// Computes the whole layout into locals, compares it with the stored one, stores it, and only then
// signals, so a slot never reads a mix of old and new rectangles. Without a fold the reader fills
// the body and there is no panel, divider or controls area.
void AlkitabScreenState::relayoutBody()
{
    if (!body_)
        return;
    QQuickWindow* window = body_->window();
    const FoldState fold = FoldState::of(container().services(), window);
    const auto kind = reader_fold::choose(fold, cover_);
    const double width = body_->width();
    const double height = body_->height();
    FoldLayout layout = FoldLayout::None;
    QRectF reader(0, 0, width, height);
    std::optional<QRectF> panel;
    std::optional<QRectF> divider;
    QRectF controls;
    if (kind == reader_fold::Kind::book) {
        layout = FoldLayout::Book;
        // The body's place in the window is unknown on the first pass, so book() gets no origin
        // then. measureBodyOrigin() supplies it after a frame and the layout is computed a second
        // time.
        std::optional<double> originX;
        if (bodyOrigin_)
            originX = bodyOrigin_->x();
        const auto book = reader_fold::book(width, height, fold.hingeBounds, originX, window ? window->width() : width);
        reader = book.reader;
        panel = book.panel;
        divider = book.divider;
    } else if (kind == reader_fold::Kind::tabletop) {
        layout = FoldLayout::Tabletop;
        std::optional<double> originY;
        if (bodyOrigin_)
            originY = bodyOrigin_->y();
        // hingeBounds is dereferenced here, so choose() must answer tabletop only for a fold that
        // has bounds. The book layout passes the optional on as it is.
        const auto table =
            reader_fold::tabletop(width, height, *fold.hingeBounds, originY, window ? window->height() : height);
        reader = table.reader;
        controls = table.controls;
    }
    const bool changed = layout != foldLayout_ || reader != readerRect_ || panel != panelRect_
        || divider != dividerRect_ || controls != controlsRect_;
    const bool layoutChange = layout != foldLayout_;
    foldLayout_ = layout;
    readerRect_ = reader;
    panelRect_ = panel;
    dividerRect_ = divider;
    controlsRect_ = controls;
    if (changed)
        emit foldChanged();
    if (layoutChange)
        emit layoutChanged();
    // measuring_ allows one measurement in flight, however many relayouts arrive before the frame.
    // The cycle of layout and measurement ends when the origin comes back unchanged.
    if (layout != FoldLayout::None && !measuring_) {
        measuring_ = true;
        afterFrame([this] { measureBodyOrigin(); });
    }
}

void AlkitabScreenState::measureBodyOrigin()
{
    // Cleared before the early returns and before relayoutBody(), so that a later layout can queue
    // a measurement again.
    measuring_ = false;
    if (!mounted() || !body_ || foldLayout_ == FoldLayout::None || body_->width() <= 0)
        return;
    const QPointF origin = body_->mapToScene(QPointF(0, 0));
    if (bodyOrigin_ && *bodyOrigin_ == origin)
        return;
    bodyOrigin_ = origin;
    relayoutBody();
}

// ---- the selection bar ----

void AlkitabScreenState::copySelection()
{
    if (selected_.isEmpty())
        return;
    if (auto* clipboard = container().services().find<Clipboard>())
        clipboard->setText(formattedTextForSharing());
    Notice notice = themed_notices::plain(alkitab_screen::copiedNotice);
    notice.duration = std::chrono::seconds(1);
    notices().show(std::move(notice));
}

void AlkitabScreenState::shareSelection()
{
    if (selected_.isEmpty())
        return;
    auto* sharing = container().services().find<ShareService>();
    if (!sharing)
        return;
    // Only the clipboard fallback gets a notice; with any other outcome this method shows nothing.
    if (sharing->shareText(formattedTextForSharing()) == ShareService::Outcome::CopiedToClipboard)
        notices().show(themed_notices::plain(ShareService::copiedNotice()));
}

// Not a plain query: without a verify result it shows a notice and pushes the login page. The
// caller's action is dropped, not resumed after login, so the user has to start it again. The
// selection is left as it was.
bool AlkitabScreenState::signedInThisRun()
{
    if (container().read(auth_provider::authProvider).state().lastVerifyResult)
        return true;
    notices().show(themed_notices::plain(alkitab_screen::signInFirst));
    auto signingIn = navigator().push(routes::to(LoginArgs{}));
    Q_UNUSED(signingIn);
    return false;
}

void AlkitabScreenState::writeNote()
{
    // The sign-in test comes last because it can open the login page; an empty selection must
    // return before that. The other selection actions keep the same order.
    if (selected_.isEmpty() || !signedInThisRun())
        return;
    const auto& s = alkitab_->state();
    NoteEditorArgs args;
    args.bookId = bookId();
    args.chapter = chapter();
    args.verses = verse_selection::sortedLabels(selected_);
    args.reference = selectedReference();
    // Quotes by the sorted labels just stored in args, so the quoted verses and the note's verse
    // list come from the same list.
    args.quoteText = selection_texts::quote(s.verses, args.verses);
    launch(writeNoteOn(std::move(args)));
}

// Takes its arguments by value because the coroutine goes on after writeNote() has returned. The
// selection is cleared and the archive fetched once the pushed page's task is done, whether or not
// a note was written.
QCoro::Task<> AlkitabScreenState::writeNoteOn(NoteEditorArgs args)
{
    auto editing = navigator().push(routes::to(args));
    co_await guarded(editing);
    clearSelection();
    auto fetching = archive_->fetchArchives();
    co_await guarded(fetching);
}

void AlkitabScreenState::highlightSelection(int index)
{
    const auto& palette = verse_selection::highlightColors();
    if (selected_.isEmpty() || index < 0 || index >= palette.size() || !signedInThisRun())
        return;
    launch(saveHighlightOn(bookId(), chapter(), verse_selection::colorText(palette.at(index)), selectedReference(),
                           verse_selection::sortedLabels(selected_)));
}

// The book, chapter and verses are those at the time of the tap, so paging on while the save runs
// does not change its target. The selection is cleared only when the save reports success;
// otherwise the verses stay marked for another try.
QCoro::Task<> AlkitabScreenState::saveHighlightOn(int bookId, QString chapter, QString color, QString reference,
                                                  QStringList verses)
{
    auto saving = archive_->saveHighlight(bookId, chapter, color, reference, verses);
    if (co_await guarded(saving))
        clearSelection();
}

void AlkitabScreenState::removeHighlight()
{
    if (selected_.isEmpty() || !signedInThisRun())
        return;
    launch(deleteHighlightOn(bookId(), chapter(), verse_selection::sortedLabels(selected_)));
}

QCoro::Task<> AlkitabScreenState::deleteHighlightOn(int bookId, QString chapter, QStringList verses)
{
    auto deleting = archive_->deleteHighlight(bookId, chapter, verses);
    if (co_await guarded(deleting))
        clearSelection();
}

void AlkitabScreenState::openArchive() { launch(openArchivePage()); }

// The archive is fetched again after the page closes, because the highlights drawn on the text
// come from that same state.
QCoro::Task<> AlkitabScreenState::openArchivePage()
{
    auto closing = navigator().push(routes::to(ArchiveArgs{}));
    co_await guarded(closing);
    auto fetching = archive_->fetchArchives();
    co_await guarded(fetching);
}

void AlkitabScreenState::openSearch()
{
    // Ignores a request while another page is in front, so that a quick second tap does not stack
    // a second search page. A page id of 0 skips the test.
    if (pageId() != 0 && !navigator().isActive(pageId()))
        return;
    auto closing = navigator().push(routes::to(SearchArgs{}));
    Q_UNUSED(closing);
}

void AlkitabScreenState::openSettings() { settingsDialog_->open(); }

void AlkitabScreenState::showReference(const ScriptureVerse& verse)
{
    referenceHeading_ = verse.abbr + QLatin1Char(' ') + verse.chapter + QLatin1Char(':') + verse.verse;
    referenceText_ = verse.referenceText();
    // Both texts are set before the signals, so the dialog opens with the new reference, with a
    // heading in the form "<abbr> 2:3".
    emit referenceChanged();
    emit referenceDialogRequested();
}

// ---- keeping the view in line ----

void AlkitabScreenState::sync()
{
    const auto& s = alkitab_->state();
    const std::optional<int> book = s.selectedBook ? std::optional<int>(s.selectedBook->id) : std::nullopt;
    bool jump = false;
    if (book != lastBookId_ || s.selectedChapter != lastChapter_) {
        lastBookId_ = book;
        lastChapter_ = s.selectedChapter;
        if (!selected_.isEmpty()) {
            selected_.clear();
            emit selectionChanged();
        }
        setAnchor(0);
        jump = true;
    }
    const QString mode = readingMode();
    // An anchor counts verses in list mode and paragraph blocks otherwise, so the same number
    // means another place after a switch. The first run has no earlier mode and converts nothing.
    if (lastReadingMode_ && *lastReadingMode_ != mode) {
        setAnchor(alkitab_screen::convertAnchor(s.verses, anchor_, *lastReadingMode_, mode));
        jump = true;
    }
    lastReadingMode_ = mode;
    if (s.verses != shownVerses_ || mode != shownMode_) {
        rebuildItems();
        jump = true;
    }
    if (jump)
        jumpToAnchor(anchor_, true);
    emit readerChanged();
    emit layoutChanged();
}

// Makes one row per verse in list mode, else one per paragraph block, keyed by the block's first
// verse; a block must therefore hold at least one verse. The mode is part of the key, so rows of
// the two modes never share one.
void AlkitabScreenState::rebuildItems()
{
    const auto& verses = alkitab_->state().verses;
    shownVerses_ = verses;
    shownMode_ = readingMode();
    QList<ReaderItem> rows;
    if (shownMode_ == ReaderSettings::listMode) {
        rows.reserve(verses.size());
        for (const auto& verse : verses)
            rows.append({shownMode_ + QString::number(verse.id) + QLatin1Char('/') + verse.verse,
                         verse.titleText().trimmed(), {verse}});
    } else {
        const auto blocks = alkitab_screen::groupParagraphs(verses);
        rows.reserve(blocks.size());
        for (const auto& block : blocks) {
            const auto& first = block.verses.first();
            rows.append({shownMode_ + QString::number(first.id) + QLatin1Char('/') + first.verse,
                         block.title.value_or(QString()), block.verses});
        }
    }
    // Resetting the model can make the list report positions at once; the hold keeps those reports
    // from overwriting the anchor.
    ++holdAnchor_;
    // With 10 rows an anchor of 14 becomes 9. With no rows the upper bound would be -1, so max()
    // lifts it to 0, since std::clamp needs a lower bound that is not above the upper one.
    list_.setInitialPosition(std::clamp(anchor_, 0, std::max(0, int(rows.size()) - 1)), 0);
    items_.reset(rows);
    --holdAnchor_;
}

void AlkitabScreenState::setAnchor(int index)
{
    if (anchor_ == index)
        return;
    anchor_ = index;
    emit anchorChanged();
}

void AlkitabScreenState::onPositionsChanged()
{
    if (holdAnchor_ > 0)
        return;
    setAnchor(alkitab_screen::anchorFromPositions(list_.positions(), anchor_));
}

// Drops the connections to the previous view before taking on the new one, so a replaced item
// cannot trigger jumps. Clearing lastViewport_ makes the new view's first real size count as a
// first layout.
void AlkitabScreenState::onViewChanged()
{
    for (const auto& connection : std::as_const(viewConnections_))
        disconnect(connection);
    viewConnections_.clear();
    lastViewport_ = {};
    QQuickItem* view = list_.view();
    if (!view)
        return;
    lastViewport_ = view->size();
    viewConnections_ << connect(view, &QQuickItem::widthChanged, this, &AlkitabScreenState::onViewportResized);
    viewConnections_ << connect(view, &QQuickItem::heightChanged, this, &AlkitabScreenState::onViewportResized);
    viewConnections_ << connect(view, &QQuickItem::visibleChanged, this, &AlkitabScreenState::followTarget);
    followTarget();
}

void AlkitabScreenState::onViewportResized()
{
    QQuickItem* view = list_.view();
    if (!view)
        return;
    const QSizeF size = view->size();
    // Width and height arrive as separate signals. Going from 0x0 to 400x0 to 400x800, both steps
    // find an empty earlier size and cause no jump; a later change to 800x800 does.
    const bool first = lastViewport_.isEmpty();
    lastViewport_ = size;
    // The anchor as it was when the change arrived; reports while the moved
    // layout settles do not replace it.
    if (!first)
        jumpToAnchor(anchor_, true);
    followTarget();
}

// Holds the anchor from the call until the last jump is done. With settle the row is placed twice,
// one frame apart, so the second jump works on the layout the first one produced. Each call raises
// the counter once and lowers it once, so overlapping jumps release the anchor only when the last
// has finished.
void AlkitabScreenState::jumpToAnchor(int index, bool settle)
{
    if (!list_.isAttached())
        return;
    ++holdAnchor_;
    afterFrame([this, index, settle] {
        list_.jumpTo(index);
        if (!settle) {
            --holdAnchor_;
            followTarget();
            return;
        }
        afterFrame([this, index] {
            list_.jumpTo(index);
            --holdAnchor_;
            setAnchor(alkitab_screen::anchorFromPositions(list_.positions(), index));
            followTarget();
        });
    });
}

void AlkitabScreenState::afterFrame(std::function<void()> action)
{
    // Runs once: after the next frame the window shows, or after a short
    // wait when no frame comes (a hidden or unexposed window).
    auto pending = std::make_shared<std::function<void()>>(std::move(action));
    // Shared by the frame signal and the timer. Whichever comes first takes the action out of
    // pending, and the other finds it empty; the same holds for a second frame signal already
    // queued.
    auto run = [self = QPointer<AlkitabScreenState>(this), pending] {
        if (!*pending)
            return;
        auto action = std::move(*pending);
        *pending = nullptr;
        if (self)
            action();
    };
    QQuickItem* view = list_.view();
    if (QQuickWindow* window = view ? view->window() : nullptr) {
        // The connection is held in a shared pointer so that the lambda can cut it by itself. The
        // queued type matters because frameSwapped can be emitted on the render thread, while the
        // action has to run on this object's thread.
        auto connection = std::make_shared<QMetaObject::Connection>();
        *connection = connect(
            window, &QQuickWindow::frameSwapped, this,
            [connection, run] {
                QObject::disconnect(*connection);
                run();
            },
            Qt::QueuedConnection);
        // An idle window draws no frames, so one is requested; otherwise only the timer would run
        // the action.
        window->update();
    }
    QTimer::singleShot(alkitab_screen::frameWaitMs, this, run);
}

int AlkitabScreenState::targetIndex() const
{
    const auto& s = alkitab_->state();
    // The list must hold the items of these verses (sync() rebuilds them).
    if (!s.targetVerse || s.isLoadingVerses || s.verses.isEmpty() || s.verses != shownVerses_)
        return -1;
    return alkitab_screen::itemIndexForVerse(s.verses, shownMode_, *s.targetVerse);
}

// A held anchor counts as not ready: a target scroll must not start in the middle of a rebuild, a
// jump or another scroll. Each of these calls for another followTarget() when it ends or is
// followed by one.
bool AlkitabScreenState::listLaidOut() const
{
    const QQuickItem* view = list_.view();
    return view && view->isVisible() && view->height() > 0 && holdAnchor_ == 0;
}

void AlkitabScreenState::followTarget()
{
    // Called on every change that may let the scroll start: the reader's
    // state, the list attached, shown or resized, a jump settled. A target
    // whose verse the list does not show yet stays for a later call.
    if (targetQueued_ || targetIndex() == -1 || !listLaidOut())
        return;
    targetQueued_ = true;
    afterFrame([this] {
        targetQueued_ = false;
        // Looked up again because the chapter, the mode or the view may have changed while waiting
        // for the frame. The target is then still in the state and a later call can take it up.
        const int index = targetIndex();
        if (index == -1 || !listLaidOut())
            return;
        setAnchor(index);
        // While the list scrolls the anchor stays the target, so that a
        // resize meanwhile jumps there (onScrollEnded lets it go).
        ++holdAnchor_;
        // Cleared only now that the scroll is certain to start, and after the hold is raised: the
        // state change this may cause runs followTarget() again, which then finds the list busy.
        alkitab_->clearTargetVerse();
        list_.scrollTo(index, alkitab_screen::targetScrollMs, QEasingCurve::InOutCubic);
    });
}

// Releases the hold taken in followTarget(), so each scrollTo() must be matched by exactly one
// scrollEnded. The anchor is then read from where the list really stopped, and a target that
// arrived during the scroll gets its turn.
void AlkitabScreenState::onScrollEnded()
{
    --holdAnchor_;
    setAnchor(alkitab_screen::anchorFromPositions(list_.positions(), anchor_));
    followTarget();
}
