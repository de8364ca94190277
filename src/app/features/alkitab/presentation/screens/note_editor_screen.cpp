/*
 * Runs the note editor page: it holds the typed title and note and hands saving and deleting to
 * the shared archive notifier. save(), remove() and openScripture() check whether they may run and
 * then launch a coroutine that does the work. Saving and deleting set working_ around the archive
 * call, report the outcome as a notice and end in finish() on success, while a failure leaves the
 * page and its texts as they were. The quote is loaded separately without making the page busy,
 * and openScripture() moves the shared reader before it navigates.
 */
#include "note_editor_screen.h"

#include "core/di/provider_container.h"
#include "core/layout/app_destinations.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"
#include "core/navigation/stack_navigator.h"
#include "core/navigation/themed_notices.h"
#include "core/theme/status_colors.h"
#include "features/alkitab/data/datasources/alkitab_remote_data_source.h"
#include "features/alkitab/presentation/screens/reader_passage.h"
#include "features/alkitab/presentation/widgets/selection_texts.h"
#include "features/alkitab/presentation/widgets/verse_selection.h"
#include "features/alkitab/providers/alkitab_provider.h"
#include "features/alkitab/providers/archive_provider.h"

namespace note_editor_screen {

void registerRoute(RouteTable& table)
{
    table.add<NoteEditorArgs>(route_table::moduleComponent(QStringLiteral("NoteEditorScreen")),
                              [](const PageContext& c, const NoteEditorArgs& args) -> ScreenState* {
                                  return new NoteEditorScreenState(c.container, c.navigator, c.notices, args);
                              });
}

} // namespace note_editor_screen

namespace {

// Whether the first page of the stack is the reader; unknown reads as no.
bool readerIsFirst(Navigator& navigator)
{
    // Only a StackNavigator lets its pages be read here, so with another navigator the passage is
    // reached as a destination instead.
    const auto* stack = qobject_cast<StackNavigator*>(&navigator);
    if (!stack)
        return false;
    const auto pages = stack->pages();
    return !pages.empty() && pages.front().route.name == routes::alkitab;
}

// A chapter's verses; none on any failure.
QCoro::Task<std::optional<QList<ScriptureVerse>>> versesOrNone(std::shared_ptr<AlkitabRemoteDataSource> remote,
                                                                int bookId, QString chapter)
{
    // The try covers both the call and the await, so an error thrown at once and one from the
    // awaited request end alike as no verses.
    try {
        auto loading = remote->getVerses(bookId, chapter);
        co_return co_await std::move(loading);
    } catch (...) {
        co_return std::nullopt;
    }
}

} // namespace

NoteEditorScreenState::NoteEditorScreenState(ProviderContainer& container, Navigator& navigator,
                                             NoticeArea& notices, NoteEditorArgs args, QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      args_(std::move(args)),
      alkitab_(container.readShared(alkitab_provider::alkitabProvider)),
      archive_(container.readShared(archive_provider::archiveProvider))
{
    // Reads args_, since args has been moved from. A new note starts with its reference as title,
    // for example "Yohanes 3:16", and with empty content.
    title_ = args_.note ? args_.note->title : args_.reference;
    content_ = args_.note ? args_.note->content : QString();
    quote_ = args_.quoteText;
    // isBusy() also reads the archive's loading flag, so an archive change has to announce it,
    // even when the value stays the same.
    connect(archive_.get(), &ArchiveNotifier::stateChanged, this, &NoteEditorScreenState::busyChanged);
    if (quote_.isEmpty() && !args_.verses.isEmpty())
        launch(loadQuoteText());
}

NoteEditorScreenState::~NoteEditorScreenState() = default;

void NoteEditorScreenState::setTitleText(const QString& text)
{
    // Equal text stops here, so a field that writes back the value it was just given sets off no
    // further signal.
    if (title_ == text)
        return;
    title_ = text;
    emit textsChanged();
}

void NoteEditorScreenState::setContentText(const QString& text)
{
    if (content_ == text)
        return;
    content_ = text;
    emit textsChanged();
}

QColor NoteEditorScreenState::textOn(const QColor& fill) const { return status_colors::onFill(fill); }

// Loading started elsewhere on the shared archive counts as well, and holds back save() and
// remove() here.
bool NoteEditorScreenState::isBusy() const { return working_ || archive_->state().isLoading; }

void NoteEditorScreenState::setWorking(bool working)
{
    if (working_ == working)
        return;
    working_ = working;
    emit busyChanged();
}

QString NoteEditorScreenState::failureText(const QString& fixed) const
{
    // A failure that carries no text of its own still says what failed.
    const auto& error = archive_->state().error;
    // An error of "  " trims to nothing and gives `fixed`; "Timeout" is returned as it is.
    return error && !error->trimmed().isEmpty() ? *error : fixed;
}

QCoro::Task<> NoteEditorScreenState::loadQuoteText()
{
    loadingQuote_ = true;
    emit quoteChanged();
    auto loading = versesOrNone(container().readShared(alkitab_provider::alkitabRemoteDataSourceProvider),
                                args_.bookId, args_.chapter);
    const std::optional<QList<ScriptureVerse>> verses = co_await guarded(loading);
    if (verses)
        quote_ = selection_texts::quote(*verses, verse_selection::sortedLabels(args_.verses));
    // Cleared on both paths; without verses quote_ is still empty here, so the quote stays hidden.
    loadingQuote_ = false;
    emit quoteChanged();
}

void NoteEditorScreenState::save()
{
    if (!isBusy())
        launch(saveNote());
}

QCoro::Task<> NoteEditorScreenState::saveNote()
{
    // Works on trimmed copies: "  " counts as empty, while the fields keep what was typed. Both
    // checks return before setWorking(), so a refused save does not leave the page busy.
    const QString title = title_.trimmed();
    const QString content = content_.trimmed();
    if (title.isEmpty()) {
        notices().show(themed_notices::plain(note_editor_screen::emptyTitle));
        co_return;
    }
    if (content.isEmpty()) {
        notices().show(themed_notices::plain(note_editor_screen::emptyContent));
        co_return;
    }
    // Set before the archive is called, so a second save() or a remove() is refused while this one
    // runs.
    setWorking(true);
    auto saving = archive_->saveNote(args_.bookId, args_.chapter, content, args_.reference, title, args_.verses);
    const bool ok = co_await guarded(saving);
    setWorking(false);
    if (ok) {
        notices().show(themed_notices::success(container(), note_editor_screen::saved));
        finish();
    } else {
        notices().show(themed_notices::error(container(), failureText(note_editor_screen::saveFailed)));
    }
}

void NoteEditorScreenState::remove()
{
    // The check for a note also makes the dereference of args_.note in deleteNote() valid.
    if (!isBusy() && args_.note && !args_.note->id.isEmpty())
        launch(deleteNote());
}

QCoro::Task<> NoteEditorScreenState::deleteNote()
{
    ConfirmDialogHost::Request request;
    request.title = note_editor_screen::deleteQuestionTitle;
    request.text = note_editor_screen::deleteQuestion;
    request.confirmLabel = note_editor_screen::deleteConfirm;
    request.tone = ConfirmDialogHost::Tone::Error;
    auto asking = confirm_.ask(std::move(request));
    if (!co_await guarded(asking))
        co_return;
    // Busy starts only after the user has agreed; declining returns above with nothing changed.
    setWorking(true);
    auto deleting = archive_->deleteNote(args_.note->id);
    const bool ok = co_await guarded(deleting);
    setWorking(false);
    if (ok) {
        notices().show(themed_notices::error(container(), note_editor_screen::deleted));
        finish();
    } else {
        notices().show(themed_notices::error(container(), failureText(note_editor_screen::deleteFailed)));
    }
}

void NoteEditorScreenState::finish()
{
    // A pop acts on the navigator, not on this page, so it is made only while the page is still
    // mounted.
    if (!args_.embedded && mounted())
        navigator().pop(true);
}

void NoteEditorScreenState::cancel()
{
    if (mounted() && !args_.embedded)
        navigator().pop();
}

void NoteEditorScreenState::openScripture()
{
    if (!isNew())
        launch(openPassage());
}

QCoro::Task<> NoteEditorScreenState::openPassage()
{
    // The first label as given, not the lowest: verses "5", "3" target "5". Without verses it
    // stays empty and the reader is not asked to scroll.
    QString target;
    if (!args_.verses.isEmpty())
        target = args_.verses.first();
    // The reader moves to the passage even when this page closes meanwhile.
    auto opening = reader_passage::open(alkitab_, args_.bookId, args_.chapter, std::move(target));
    // False means the reader has no books; the editor then stays where it is.
    if (!co_await guarded(opening))
        co_return;
    // With the reader at the bottom of the stack, dropping the pages above it is enough; otherwise
    // the app goes to the reader's destination.
    if (readerIsFirst(navigator())) {
        navigator().popToFirst();
        co_return;
    }
    if (const auto* reader = app_destinations::find(QStringLiteral("/alkitab")))
        app_destinations::goToDestination(navigator(), *reader, navigator().currentRoute().name);
}
