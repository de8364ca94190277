// The verse search, the reader settings dialog and the archive in the root
// view, in a real window, against the fake server, at 900 and 1300 wide in
// both themes: typing and Enter list the results; the dialog opens on the
// saved values and a tap outside it saves nothing; the archive shows each
// tab (raised note cards, history rows under a book in the primary colour),
// deletes a highlight only after its question, and a note chosen beside the
// list opens in the editor. No QML warning
// is allowed. With TAVELIN_SHOT_DIR set it saves a screenshot per case (also
// of the reader's selection bar and of the editor opened on a stored note).
#include "console_capture.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "core/theme/app_theme_object.h"
#include "features/alkitab/presentation/screens/alkitab_screen.h"
#include "features/alkitab/presentation/screens/archive_screen.h"
#include "features/alkitab/presentation/screens/note_editor_args.h"
#include "features/alkitab/presentation/screens/search_screen.h"
#include "features/alkitab/providers/archive_provider.h"
#include "features/alkitab/providers/reader_settings_provider.h"
#include "features/alkitab/providers/search_provider.h"
#include "main/app_root.h"

#include <QDir>
#include <QJsonArray>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The envelope used for the served replies: the payload under "data" and a status under "meta".
QJsonObject ok(const QJsonValue& data)
{
    return QJsonObject{{"data", data}, {"meta", QJsonObject{{"status", 200}}}};
}

// The id packs the place into one number: book 3, chapter 1, verse 2 gives 300000 + 1000 + 2 =
// 301002. It stays unique while chapters are below 100 and verses below 1000. Chapter and verse
// are sent as text, the book as a number.
QJsonObject verse(int book, const QString& abbr, int chapter, int number, const QString& text)
{
    return QJsonObject{{"id", book * 100000 + chapter * 1000 + number},
                       {"scripture_book_id", book},
                       {"abbr", abbr},
                       {"chapter", QString::number(chapter)},
                       {"verse", QString::number(number)},
                       {"text", text}};
}

// Registers the replies that the reader, search and archive pages need. The server keeps no state
// for them: a reply is fixed or worked out from the request, so the order in which the pages ask
// does not matter.
void serve(FakeApiServer& server)
{
    const QString api = u"/api/v1"_s;
    server.onJson("GET", api + "/scriptures/types", 200,
                  ok(QJsonArray{QJsonObject{{"id", 1}, {"name", "Terjemahan Demo"}}}));
    server.onJson("GET", api + "/scriptures/books", 200,
                  ok(QJsonArray{QJsonObject{{"id", 3}, {"abbr", "Mzm"}, {"name", "Mazmur"}},
                                QJsonObject{{"id", 4}, {"abbr", "Yoh"}, {"name", "Yohanes"}}}));
    server.onPattern("GET", api + "/scriptures/books/([0-9]+)/chapters",
                     [](const RecordedRequest&) { return FakeResponse::json(200, ok(QJsonArray{1, 2, 3})); });
    // Echoes the book and chapter asked for and always gives 12 verses, so any chapter the reader
    // opens has text.
    server.on("GET", api + "/scriptures/verses", [](const RecordedRequest& r) {
        const int book = r.query.queryItemValue("scripture_book_id").toInt();
        const int chapter = r.query.queryItemValue("chapter").toInt();
        QJsonArray verses;
        for (int v = 1; v <= 12; ++v)
            verses.append(verse(book, book == 3 ? u"Mzm"_s : u"Yoh"_s, chapter, v,
                                u"Firman itu pelita bagi kakiku dan terang bagi jalanku (ayat %1)."_s.arg(v)));
        return FakeResponse::json(200, ok(verses));
    });
    // The reading place: type 1, book 3, chapter 1, all of which are among the types, books and
    // chapters served above.
    server.onJson("GET", api + "/user/last-read", 200,
                  ok(QJsonObject{{"scripture_type_id", 1}, {"book_id", 3}, {"chapter", "1"}}));
    server.on("POST", api + "/user/reading-history",
              [](const RecordedRequest& r) { return FakeResponse::json(200, ok(r.json().toObject())); });
    // Ignores the search text and gives the same 12 results. Each third one (3, 6, 9, 12) belongs
    // to book 90, which is not in the served book list; the others alternate, so result 1 is in
    // book 4 and result 2 in book 3.
    server.on("GET", api + "/scriptures/search", [](const RecordedRequest&) {
        QJsonArray results;
        for (int i = 1; i <= 12; ++i)
            results.append(verse(i % 3 == 0 ? 90 : 3 + i % 2, i % 2 ? u"Yoh"_s : u"Mzm"_s, i, i + 2,
                                 u"Kasih itu sabar; kasih itu murah hati; ia tidak cemburu (hasil %1)."_s.arg(i)));
        return FakeResponse::json(200, ok(results));
    });
    // The third entry has a word for its colour where the others have a number as text. It still
    // counts: the tests expect 3 rows.
    const QJsonArray highlights{
        QJsonObject{{"id", 1}, {"book_id", 3}, {"chapter", "1"}, {"verses", QJsonArray{"1", "2"}},
                    {"color", "4294947770"}, {"reference", "Mazmur 1:1-2"}},
        QJsonObject{{"id", 2}, {"book_id", 4}, {"chapter", "3"}, {"verses", QJsonArray{"16"}},
                    {"color", "4290436075"}, {"reference", "Yohanes 3:16"}},
        QJsonObject{{"id", 3}, {"book_id", 4}, {"chapter", "2"}, {"verses", QJsonArray{"4"}},
                    {"color", "kuning"}, {"reference", "Yohanes 2:4"}}};
    // The first note is the one the tests look for by its title; changing its text or the order
    // means changing them too.
    const QJsonArray notes{
        QJsonObject{{"id", 5}, {"book_id", 3}, {"chapter", "1"}, {"verses", QJsonArray{"3"}},
                    {"reference", "Mazmur 1:3"}, {"title", "Pohon di tepi aliran air"},
                    {"content", "Yang berakar dalam firman tetap berbuah pada musimnya. Catatan untuk renungan "
                                "kelompok minggu ini, supaya setiap anggota membawa satu cerita."}},
        QJsonObject{{"id", 6}, {"book_id", 4}, {"chapter", "1"}, {"verses", QJsonArray{"1", "2"}},
                    {"reference", "Yohanes 1:1-2"}, {"title", "Pada mulanya"},
                    {"content", "Awal yang baru setiap pagi."}}};
    // The second row has no "book" object, and its type 2 and book 90 are not among those served,
    // so the list also has to cope with a row it cannot name from this data.
    const QJsonArray history{
        QJsonObject{{"scripture_type_id", 1}, {"book_id", 3}, {"chapter", "1"},
                    {"book", QJsonObject{{"id", 3}, {"name", "Mazmur"}}}},
        QJsonObject{{"scripture_type_id", 2}, {"book_id", 90}, {"chapter", "2"}}};
    // Answers the deletion but removes nothing: the next archive request still returns three
    // highlights. Tests therefore count requests, not rows.
    server.onJson("DELETE", api + "/user/highlights", 200, ok(QJsonValue::Null));
    server.onJson("GET", api + "/user/archives", 200,
                  ok(QJsonObject{{"highlights", highlights}, {"notes", notes}, {"history", history}}));
}

// One running app in one window, made anew for each test row. Call open first: it builds the app
// and sets the view pointer that the other helpers use. Members are destroyed in reverse order, so
// the window goes before the app and the app before the session whose services it uses.
struct PagesWindow
{
    SessionFixture session;
    ConsoleCapture console;
    std::unique_ptr<AppRoot> app;
    RootViewWindow shown;
    // A shorthand for the window inside shown, so it has to be declared after it.
    QQuickWindow& window = shown.window;
    PageStackView* view = nullptr;
    int width = 1300;
    bool dark = false;

    // Returns true once the reader is on top and shows its text, so a test can start from a loaded
    // chapter. A false result means that the window did not open, there is no stack view or a wait
    // ran out.
    bool open(int w, bool d)
    {
        width = w;
        dark = d;
        // The replies must be registered before the app exists, or its first requests could find
        // none.
        serve(session.server);
        app = std::make_unique<AppRoot>(session.platform.services);
        if (!shown.open(*app, QSize(width, 800)))
            return false;
        shown.setDark(dark);
        app->navigator()->replaceAll(Route(routes::alkitab, {}));
        view = shown.stackView();
        // The reader is looked up afresh at each try, as there may be no page or state at first.
        // The limit is 10 seconds.
        return view && settled() && QTest::qWaitFor([&] { return reader() && reader()->content() == AlkitabScreenState::Content::Text; }, 10000);
    }

    // Waits up to 5 seconds until the stack view is idle and has a page. It uses view without a
    // check, so it is valid only after open has set it.
    bool settled()
    {
        return QTest::qWaitFor([&] { return !view->busy() && view->currentItem(); }, 5000);
    }

    // Reads the state from the page on top. The result is null when the stack is empty or the
    // page's state is of another type, so asking for the wrong screen shows up as a null pointer.
    template <typename State>
    State* current() const
    {
        return view->currentItem() ? view->currentItem()->property("screenState").value<State*>() : nullptr;
    }
    AlkitabScreenState* reader() const { return current<AlkitabScreenState>(); }

    // Turns the arguments into a route, pushes it and waits for the page change to end. After
    // true, current() refers to the new page; pointers taken from the page below are not
    // refreshed.
    template <typename Args>
    bool push(const Args& args)
    {
        auto pushed = app->navigator()->push(routes::to(args));
        Q_UNUSED(pushed);
        return settled();
    }

    // Finds an item by its object name anywhere under the root, hidden ones included, and null if
    // it does not exist yet. Callers check visibility themselves.
    QQuickItem* item(const char* name) const { return shown.rootItem->findChild<QQuickItem*>(QLatin1String(name)); }

    QString suffix() const { return u"-%1-%2"_s.arg(width).arg(dark ? u"dark"_s : u"light"_s); }

    // Without the folder it returns before the wait, so ordinary runs lose no time. With it, 400
    // ms let animations finish, and the name gets the width and theme, as in
    // "search-results-1300-dark.png".
    void shoot(const QString& name)
    {
        const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QTest::qWait(400);
        window.grabWindow().save(QDir(dir).filePath(name + suffix() + u".png"_s));
    }
};

} // namespace

// Drives the pages by mouse and keys where the input itself matters and through their state
// objects elsewhere.
class AlkitabPagesViewTest : public QObject
{
    Q_OBJECT

    std::optional<MessageRecorder> recorder;

private slots:
    // Must come before any Controls type is loaded, so it is done once, ahead of the first test.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // Runs before each data row, so a message is charged to the row that caused it.
    void init() { recorder.emplace(); }

    // Fails the row if any message was recorded, which is why the tests hold no warning checks of
    // their own. The text is taken and the recorder removed first, because a failing QVERIFY2
    // returns at once and would leave it installed.
    void cleanup()
    {
        const QString messages = recorder->joined();
        recorder.reset();
        QVERIFY2(messages.isEmpty(), qPrintable(messages));
    }

    // Shared by the three data functions that call it. Qt Test does not run slots ending in _data
    // as tests, so it adds no test itself.
    void widthsAndThemes_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("900 light") << 900 << false;
        QTest::newRow("900 dark") << 900 << true;
        QTest::newRow("1300 light") << 1300 << false;
        QTest::newRow("1300 dark") << 1300 << true;
    }

    void searchListsResultsAfterTypingAndEnter_data() { widthsAndThemes_data(); }

    // Uses real clicks and key presses, so focus, the field's binding to the state and the Return
    // key are tested along with the search.
    void searchListsResultsAfterTypingAndEnter()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        PagesWindow pages;
        QVERIFY(pages.open(width, dark));
        QVERIFY(pages.push(SearchArgs{}));
        auto* state = pages.current<SearchScreenState>();
        QVERIFY(state);
        // The same item carries both messages: the opening hint now and "not found" once there is
        // text.
        auto* empty = pages.item("searchEmptyText");
        QVERIFY(empty && empty->isVisible());
        QCOMPARE(empty->property("text").toString(), u"Mulai ketik untuk mencari ayat..."_s);
        auto* field = pages.item("searchField");
        QVERIFY(field);
        // Aimed 80 from the field's left edge at half its height. Keys go to the focused item, so
        // the typing waits for the focus.
        QTest::mouseClick(&pages.window, Qt::LeftButton, {}, field->mapToScene(QPointF(80, field->height() / 2)).toPoint());
        QTRY_VERIFY(field->hasActiveFocus());
        for (const char key : {'k', 'a', 's', 'i', 'h'})
            QTest::keyClick(&pages.window, key);
        QCOMPARE(state->fieldText(), u"kasih"_s);
        // Typing alone already changes the message, while the result list is awaited after Return.
        QCOMPARE(empty->property("text").toString(), u"Ayat tidak ditemukan."_s);
        QTest::keyClick(&pages.window, Qt::Key_Return);
        QTRY_COMPARE(state->body(), SearchScreenState::Body::Results);
        auto* list = pages.item("searchResults");
        QVERIFY(list && list->isVisible());
        // The 12 served results must all appear, including the four of the unlisted book.
        QTRY_VERIFY(list->property("count").toInt() == 12);
        pages.shoot(u"search-results"_s);
    }

    void theSettingsDialogOpensOnTheSavedValuesAndATapOutsideSavesNothing_data() { widthsAndThemes_data(); }

    void theSettingsDialogOpensOnTheSavedValuesAndATapOutsideSavesNothing()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        PagesWindow pages;
        QVERIFY(pages.open(width, dark));
        auto& settings = pages.app->container().read(reader_settings_provider::readerSettingsProvider);
        // Saved through the provider and run to its end, so the snapshot below holds a finished
        // write. The values are the ones the dialog must open with and keep.
        runTask(settings.saveSettings(ReaderSettings(ReaderSettings::listMode, 18, u"Lora"_s, 0xFF1A2B4C)));
        // The raw stored value, compared again at the end; it would reveal any write, even of a
        // setting not checked by name.
        const QVariant stored = pages.session.platform.preferences->values.value(ReaderSettingsNotifier::preferenceKey);
        pages.reader()->openSettings();
        // Looked up as a QObject because item() finds QQuickItems alone, and a popup of Qt Quick
        // Controls is not one.
        auto* dialog = pages.shown.rootItem->findChild<QObject*>(u"readerSettingsDialog"_s);
        QVERIFY(dialog);
        QTRY_VERIFY(dialog->property("opened").toBool());
        auto* sizeText = dialog->findChild<QQuickItem*>(u"readerSizeText"_s);
        QVERIFY(sizeText);
        QCOMPARE(sizeText->property("text").toString(), u"18 px"_s);
        pages.shoot(u"reader-settings"_s);
        // An edit, then a tap outside the dialog: closed, nothing saved.
        pages.reader()->settingsDialog()->chooseColor(4);
        // 5 from the left and 10 above the bottom of the 800 high window, a point outside the
        // dialog.
        QTest::mouseClick(&pages.window, Qt::LeftButton, {}, QPoint(5, 790));
        // Two sides are checked: the popup has gone from the screen, and the state also knows that
        // it is closed. If they disagreed, the dialog might not open again.
        QTRY_VERIFY(!dialog->property("visible").toBool());
        QVERIFY(!pages.reader()->settingsDialog()->isOpen());
        // The colour chosen in the dialog must not have reached the live settings, nor, on the
        // next line, the stored ones.
        QCOMPARE(settings.settings().fontColor(), 0xFF1A2B4Cu);
        QCOMPARE(pages.session.platform.preferences->values.value(ReaderSettingsNotifier::preferenceKey), stored);
    }

    void theArchiveShowsEachTab_data() { widthsAndThemes_data(); }

    // Goes through the tabs by index: 0 for highlights, where the page opens, 1 for notes and 2
    // for history.
    void theArchiveShowsEachTab()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        PagesWindow pages;
        QVERIFY(pages.open(width, dark));
        QVERIFY(pages.push(ArchiveArgs{}));
        auto* state = pages.current<ArchiveScreenState>();
        QVERIFY(state);
        // Data alone is not enough: with a progress sign still showing, the list could change
        // again or spoil the screenshot.
        QTRY_VERIFY(state->hasHighlights() && !state->showsProgressBar() && !state->showsSpinner());
        QTRY_COMPARE(pages.item("archiveHighlights")->property("count").toInt(), 3);
        pages.shoot(u"archive-highlights"_s);
        state->setCurrentTab(1);
        // The list may not exist until its tab is shown, so the pointer is tested before its
        // visibility.
        QTRY_VERIFY(pages.item("archiveNotes") && pages.item("archiveNotes")->isVisible());
        // The note cards are raised.
        QQuickItem* card = nullptr;
        // The inner parentheses make this an assignment within the macro: it is repeated until the
        // text is found, and card then holds the text item.
        QTRY_VERIFY((card = qml_items::findByText(pages.item("archiveNotes"), u"Pohon di tepi aliran air"_s)));
        // Climbs from the text to the enclosing card, recognised by its noteId property. It ends
        // with null if no parent has one.
        while (card && !card->property("noteId").isValid())
            card = card->parentItem();
        QVERIFY(card);
        // The raised look is checked through the card's background, which must be drawn in its own
        // layer.
        auto* layer = card->property("background").value<QQuickItem*>()->property("layer").value<QObject*>();
        QVERIFY(layer && layer->property("enabled").toBool());
        pages.shoot(u"archive-notes"_s);
        state->setCurrentTab(2);
        QTRY_VERIFY(pages.item("archiveHistory")->isVisible());
        QQuickItem* icon = nullptr;
        QTRY_VERIFY((icon = qml_items::findVisible(pages.item("archiveHistory"), u"archiveHistoryIcon"_s)));
        // Compared with the theme in use, so the same check covers the light and the dark colour.
        QCOMPARE(icon->property("color").value<QColor>(), pages.shown.theme->primary());
        pages.shoot(u"archive-history"_s);
    }

    // A highlight tapped in the list: its sheet's "Hapus Stabilo" asks in
    // the confirmation dialog; "Batal" sends nothing, "Hapus" deletes and
    // fetches the archive again.
    void deletingAHighlightAsksInTheDialog()
    {
        // One width and theme are enough here, as the test is about the order of question, request
        // and reload.
        PagesWindow pages;
        QVERIFY(pages.open(900, false));
        QVERIFY(pages.push(ArchiveArgs{}));
        auto* state = pages.current<ArchiveScreenState>();
        QTRY_VERIFY(state->hasHighlights() && !state->showsProgressBar());
        auto* list = pages.item("archiveHighlights");
        QTRY_COMPARE(list->property("count").toInt(), 3);
        // Searches start at the window's content item, since sheets and dialogs lie in an overlay
        // beside the page and not inside it.
        QQuickItem* scene = pages.window.contentItem();
        const auto tap = [&](QQuickItem* item) {
            QTest::mouseClick(&pages.window, Qt::LeftButton, {},
                              item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        };
        // Does one whole round: tap the first highlight, tap delete in its sheet, then tap the
        // named button in the question. It leaves the page as it found it, so it can be called
        // again.
        const auto answer = [&](const QString& button) {
            // 36 below the top of the list, which falls on its first row.
            QTest::mouseClick(&pages.window, Qt::LeftButton, {},
                              list->mapToScene(QPointF(list->width() / 2, 36)).toPoint());
            QTRY_VERIFY(state->sheets()->isOpen());
            QQuickItem* remove = nullptr;
            QTRY_VERIFY((remove = qml_items::findVisible(scene, u"archiveDeleteHighlight"_s)));
            // The sheet has risen into the window.
            QTRY_VERIFY(remove->mapToScene(QPointF(0, remove->height())).y() <= pages.window.height());
            QTest::qWait(100);
            tap(remove);
            QQuickItem* choice = nullptr;
            QTRY_VERIFY((choice = qml_items::findVisible(scene, button)));
            // Gives the dialog time to finish opening, so the tap meets the button where it comes
            // to rest.
            QTest::qWait(300);
            pages.shoot(u"archive-delete-question"_s);
            tap(choice);
            QTRY_VERIFY(!state->confirm()->isOpen());
            // Both have left the screen before the next tap.
            QTRY_VERIFY(!qml_items::findVisible(scene, button));
            // A button still fading out would be found by the next round and tapped in place of
            // the new one.
            QTRY_VERIFY(!qml_items::findVisible(scene, u"archiveDeleteHighlight"_s));
        };
        const auto deletes = [&] { return pages.session.server.countOf("DELETE", "/api/v1/user/highlights"); };
        answer(u"confirmCancel"_s);
        // Cancel comes first, so the count must still be zero and the later 1 can come from the
        // accepted question alone.
        QCOMPARE(deletes(), 0);
        // Counted just before accepting. The test asks for more than this number, so it does not
        // depend on how often the page fetched while opening.
        const int fetches = pages.session.server.countOf("GET", "/api/v1/user/archives");
        answer(u"confirmAccept"_s);
        QTRY_COMPARE(deletes(), 1);
        QTRY_VERIFY(pages.session.server.countOf("GET", "/api/v1/user/archives") > fetches);
    }

    // At 1300 wide the archive has room for the editor beside its list, so the tap selects a note
    // in the page and no route is pushed by the test.
    void aNoteChosenBesideTheListOpensInTheEditor()
    {
        PagesWindow pages;
        QVERIFY(pages.open(1300, false));
        QVERIFY(pages.push(ArchiveArgs{}));
        auto* state = pages.current<ArchiveScreenState>();
        QTRY_VERIFY(state->hasNotes() && !state->showsProgressBar());
        state->setCurrentTab(1);
        auto* notes = pages.item("archiveNotes");
        // Both served notes must be laid out before a position in the list is used.
        QTRY_VERIFY(notes && notes->isVisible() && notes->property("count").toInt() == 2);
        QTest::qWait(200);
        // The middle of the list, 60 below its top, lies on the first card: note 5.
        const QPointF first = notes->mapToScene(QPointF(notes->width() / 2, 60));
        QTest::mouseClick(&pages.window, Qt::LeftButton, {}, first.toPoint());
        // The selection changes first and the editor follows from it, so they are awaited in that
        // order.
        QTRY_VERIFY(state->selection()->hasValue());
        QTRY_VERIFY(pages.item("noteEditorTitle") && pages.item("noteEditorTitle")->isVisible());
        // The title must come from the served note, which shows that the editor was opened on the
        // tapped one.
        QTRY_COMPARE(pages.item("noteTitleField")->property("text").toString(), u"Pohon di tepi aliran air"_s);
        pages.shoot(u"archive-note-editor"_s);
    }

    // Covers two views that differ from the archive's: the reader with verses 3 and 4 selected,
    // and the editor pushed as its own page.
    void theSelectionBarAndAStoredNoteEditor()
    {
        PagesWindow pages;
        QVERIFY(pages.open(1300, false));
        // Verses are named by their number as text, as the server sends them. Toggling the same
        // one twice would take it out again.
        pages.reader()->toggleSelection(u"3"_s);
        pages.reader()->toggleSelection(u"4"_s);
        QTRY_VERIFY(pages.reader()->hasSelection());
        pages.shoot(u"selection-bar"_s);
        // The place is given twice, in the arguments and in the note, so the verses and reference
        // are copied from the note to keep the two equal. Setting args.note is what makes this a
        // stored note and not a new one.
        NoteEditorArgs args;
        UserNote note;
        note.id = u"5"_s;
        note.bookId = 3;
        note.chapter = u"1"_s;
        note.verses = QStringList{"3"};
        note.reference = u"Mazmur 1:3"_s;
        note.title = u"Pohon di tepi aliran air"_s;
        note.content = u"Yang berakar dalam firman tetap berbuah pada musimnya."_s;
        args.bookId = 3;
        args.chapter = u"1"_s;
        args.verses = note.verses;
        args.reference = note.reference;
        args.note = note;
        QVERIFY(pages.push(args));
        QTRY_VERIFY(pages.item("noteEditorTitle") && pages.item("noteEditorTitle")->isVisible());
        QTest::qWait(300);
        pages.shoot(u"note-editor-stored"_s);
    }
};

QTEST_MAIN(AlkitabPagesViewTest)
#include "tst_alkitab_pages_view.moc"
