// The scripture reader in the root view, in a real window, against the fake
// server with a 176-verse chapter: a switch between paragraphs and single
// verses and a window resize keep the verse at the top; at 399 wide the
// cover layout (the chapter as title, a bottom bar, no floating buttons), at
// 400 the ordinary one; another chapter empties the selection and opens at
// its top; an injected hinge moves the same reader item into the book and
// tabletop layouts, keeping the selection and the top verse; "Buka Ayat" on
// Mazmur 119:105, from the archive or from a note editor that gives way to a
// new reader page, scrolls until that verse is in view. No QML warning
// is allowed. With TAVELIN_SHOT_DIR set it saves a
// screenshot per case.
#include "console_capture.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "core/platform/display_features.h"
#include "core/platform/platform_services.h"
#include "core/theme/app_theme_object.h"
#include "features/alkitab/presentation/screens/alkitab_screen.h"
#include "features/alkitab/presentation/screens/archive_screen.h"
#include "features/alkitab/presentation/screens/note_editor_args.h"
#include "features/alkitab/presentation/screens/note_editor_screen.h"
#include "features/alkitab/presentation/screens/search_screen.h"
#include "features/alkitab/presentation/widgets/verse_run.h"
#include "features/alkitab/providers/alkitab_provider.h"
#include "features/alkitab/providers/reader_settings_provider.h"
#include "main/app_root.h"

#include <QDir>
#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlExpression>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

namespace {

// The success envelope that serveScripture puts around its replies: the payload under "data" and a
// status under "meta" that repeats the HTTP status 200 sent with it.
QJsonObject ok(const QJsonValue& data)
{
    return QJsonObject{{"data", data}, {"meta", QJsonObject{{"status", 200}}}};
}

// Mazmur 119 has 176 verses in titled sections of eight; Mazmur 118 has 29.
QJsonArray versesOf(int chapter)
{
    QJsonArray verses;
    // Chapter 119 is the only long one. Other numbers get 29 verses, and so does a request without
    // a readable chapter, because toInt() turns that into 0.
    const int count = chapter == 119 ? 176 : 29;
    for (int v = 1; v <= count; ++v) {
        // The id is unique across chapters: verse 105 of chapter 119 becomes 119105. Chapter and
        // verse go out as strings while the ids are numbers, and the book is 3 whichever book was
        // asked for.
        QJsonObject verse{{"id", chapter * 1000 + v},
                          {"scripture_book_id", 3},
                          {"abbr", "Mzm"},
                          {"chapter", QString::number(chapter)},
                          {"verse", QString::number(v)},
                          {"text", u"Berbahagialah orang-orang yang hidupnya tidak bercela, yang hidup menurut "
                                   "Taurat TUHAN (ayat %1)."_s.arg(v)}};
        // Titles fall on verses 1, 9, 17 and so on. Verse 41 gives (41 - 1) / 8 + 1 = 6, "Bagian
        // 6". The tests count on these blocks: 176 verses make 22 rows in paragraph mode, 29 make
        // 4.
        if ((v - 1) % 8 == 0)
            verse.insert("title", u"Bagian %1"_s.arg((v - 1) / 8 + 1));
        // Eight verses in a row hold at least one multiple of five, so a full titled block has a
        // verse with cross-references for the keyboard test to find.
        if (v % 5 == 0)
            verse.insert("reference", u"Mzm 1:%1"_s.arg(v));
        verses.append(verse);
    }
    return verses;
}

// Registers the replies that the reader and the archive read. The tests depend on the order of
// several lists here, because they choose books, chapters and highlights by position.
void serveScripture(FakeApiServer& server)
{
    const QString api = u"/api/v1"_s;
    server.onJson("GET", api + "/scriptures/types", 200, ok(QJsonArray{QJsonObject{{"id", 1}, {"name", "TB"}}}));
    server.onJson("GET", api + "/scriptures/books", 200,
                  ok(QJsonArray{QJsonObject{{"id", 2}, {"abbr", "Ayb"}, {"name", "Ayub"}},
                                QJsonObject{{"id", 3}, {"abbr", "Mzm"}, {"name", "Mazmur"}},
                                QJsonObject{{"id", 4}, {"abbr", "Ams"}, {"name", "Amsal"}}}));
    // The same three chapters for any book. chooseChapter(1) in the tests means the second entry,
    // 118.
    server.onPattern("GET", api + "/scriptures/books/([0-9]+)/chapters", [](const RecordedRequest&) {
        return FakeResponse::json(200, ok(QJsonArray{117, 118, 119}));
    });
    // The verses are built per request from the chapter in the query alone; the book and the
    // scripture type are not looked at.
    server.on("GET", api + "/scriptures/verses", [](const RecordedRequest& r) {
        return FakeResponse::json(200, ok(versesOf(r.query.queryItemValue("chapter").toInt())));
    });
    // The last-read place decides where the reader starts: Mazmur 119. Tests that expect 22 rows
    // or that title right after open() depend on it.
    server.onJson("GET", api + "/user/last-read", 200,
                  ok(QJsonObject{{"scripture_type_id", 1}, {"book_id", 3}, {"chapter", "119"}}));
    // Echoes the posted body back as the data, so a test needs no fixed answer for each place that
    // is read.
    server.on("POST", api + "/user/reading-history", [](const RecordedRequest& r) {
        return FakeResponse::json(200, ok(r.json().toObject()));
    });
    // Order matters: chooseHighlight(1) in the archive test picks the second entry, verse 105. The
    // list must not be empty either, since open() waits until the reader has highlights.
    const QJsonArray highlights{QJsonObject{{"id", 1},
                                            {"book_id", 3},
                                            {"chapter", "119"},
                                            {"verses", QJsonArray{"1", "2"}},
                                            {"color", "4294947770"},
                                            {"reference", "Mazmur 119:1-2"}},
                                QJsonObject{{"id", 2},
                                            {"book_id", 3},
                                            {"chapter", "119"},
                                            {"verses", QJsonArray{"105"}},
                                            {"color", "4290436075"},
                                            {"reference", "Mazmur 119:105"}}};
    server.onJson("GET", api + "/user/archives", 200,
                  ok(QJsonObject{{"highlights", highlights}, {"notes", QJsonArray{}}, {"history", QJsonArray{}}}));
}

// A stored note on Mazmur 119:105.
UserNote noteOn105()
{
    // The archive reply lists no notes, so this one reaches the editor only through the arguments
    // that the test pushes.
    UserNote note;
    note.id = u"8"_s;
    note.bookId = 3;
    note.chapter = u"119"_s;
    note.verses = QStringList{u"105"_s};
    note.reference = u"Mazmur 119:105"_s;
    note.title = u"Pelita"_s;
    note.content = u"Firman-Mu pelita bagi kakiku."_s;
    return note;
}

// Display features set by the test, as a foldable device reports them.
class GivenDisplayFeatures final : public DisplayFeatures
{
public:
    QList<DisplayFeature> featuresFor(const QWindow*) const override { return features; }
    // Replaces the whole list, so an empty one takes the hinge away. The list is stored before the
    // signal goes out, so that a receiver asking featuresFor() at once gets the new value.
    void set(QList<DisplayFeature> list)
    {
        features = std::move(list);
        emit changed();
    }
    QList<DisplayFeature> features;
};

// The reader shown in the root view of a window `width` wide.
struct ReaderWindow
{
    // The order of the members matters, as they are destroyed from last to first: the QML root
    // goes before the window and the engine, those before the app, and the app before the session
    // whose services it was built from.
    SessionFixture session;
    // Shared with the platform services, so that a test can still change the features while the
    // app is running.
    std::shared_ptr<GivenDisplayFeatures> displayFeatures = std::make_shared<GivenDisplayFeatures>();
    ConsoleCapture console;
    std::unique_ptr<AppRoot> app;
    QQmlEngine engine;
    QQuickWindow window;
    std::unique_ptr<QObject> object;
    // The same object that `object` owns. Parenting it to the window's content item is visual only
    // and passes on no ownership.
    QQuickItem* rootItem = nullptr;
    // The state of the reader page that open() found, not owned. Once a test has replaced the page
    // stack, current() has to be asked instead.
    AlkitabScreenState* state = nullptr;

    // Builds the app, shows it and waits until the reader has loaded. It reports failure by its
    // result, because QVERIFY returns without a value and does not fit a bool function; the
    // callers wrap the call in QVERIFY.
    bool open(int width, bool dark)
    {
        // The replies and the display features are in place before AppRoot is built, so what it
        // reads or requests from then on comes from the test.
        serveScripture(session.server);
        session.platform.services.provide<DisplayFeatures>(displayFeatures);
        app = std::make_unique<AppRoot>(session.platform.services);
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        window.resize(width, 800);
        // A component from a qrc address loads synchronously, so isReady() can be asked straight
        // away without waiting for a status change.
        QQmlComponent root(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/Main.qml")));
        if (!root.isReady()) {
            qWarning() << root.errorString();
            return false;
        }
        // The app is handed over as an initial property, so the bindings in Main.qml find it on
        // their first evaluation. On an error the call gives null, which the cast below passes on.
        object.reset(root.createWithInitialProperties({{QStringLiteral("app"), QVariant::fromValue(app.get())}}));
        rootItem = qobject_cast<QQuickItem*>(object.get());
        if (!rootItem)
            return false;
        app->attachTheme(engine);
        auto* theme = engine.singletonInstance<AppThemeObject*>(qmlTypeId("Tavelin", 1, 0, "Theme"));
        // 2 is dark and 1 is light here. The mode is set before the window is shown, so the first
        // frame already has it.
        theme->setMode(dark ? 2 : 1);
        // The root is a plain item and not a window: it is drawn only once it sits under the
        // content item, and it does not take its size from there.
        rootItem->setParentItem(window.contentItem());
        rootItem->setSize(QSizeF(width, 800));
        window.show();
        if (!QTest::qWaitForWindowExposed(&window))
            return false;
        app->navigator()->replaceAll(Route(routes::alkitab, {}));
        auto* view = rootItem->findChild<PageStackView*>();
        // Waits for the end of the page transition as well as for a page, so that the state read
        // below belongs to the page that stays.
        if (!view || !QTest::qWaitFor([&] { return !view->busy() && view->currentItem(); }, 5000)) {
            fprintf(stderr, "no page: %s\n", qPrintable(console.lines.join(u'\n')));
            return false;
        }
        state = view->currentItem()->property("screenState").value<AlkitabScreenState*>();
        // Text on screen is not enough: the list must be attached and have laid out rows, the
        // highlights must have arrived and the scrolling must be over. A case can then read
        // positions at once, with no start-up load left to disturb it.
        const bool shown = state && QTest::qWaitFor(
                            [&] {
                                return state->content() == AlkitabScreenState::Content::Text &&
                                       state->listController()->isAttached() &&
                                       !state->listController()->positions().isEmpty() &&
                                       !state->highlights().isEmpty() && !state->isSettling();
                            },
                            10000);
        // Names the conditions by their values. If all of them look fulfilled, the reader was
        // still settling, which is not printed. fprintf goes past Qt's message handler.
        if (!shown && state)
            fprintf(stderr, "reader not shown: content %d, error '%s', attached %d, %d positions, %d highlights\n",
                    int(state->content()), qPrintable(state->errorText()), state->listController()->isAttached(),
                    int(state->listController()->positions().size()), int(state->highlights().size()));
        return shown;
    }

    // Window and root are resized together, since no binding ties one to the other. The height
    // stays at 800, which the hinge rectangles in the fold test also use.
    void resize(int width)
    {
        window.resize(width, 800);
        rootItem->setSize(QSizeF(width, 800));
    }

    // Computed from the rows that are laid out now, while anchorIndex() is what the state
    // remembers. Tests compare both, so a remembered anchor that the screen does not follow makes
    // them fail.
    int topItem() const { return alkitab_screen::anchorFromPositions(state->listController()->positions(), -1); }

    PageStackView* stack() const { return rootItem->findChild<PageStackView*>(); }

    // Returns at once when no transition is running, so it does not prove that a navigation has
    // begun. Tests that expect a certain page also ask current().
    bool settled() const
    {
        return QTest::qWaitFor([&] { return !stack()->busy() && stack()->currentItem(); }, 5000);
    }

    // Null when the page on top has a state of another class, which lets the tests use the type as
    // the check for which page is showing.
    template <typename State>
    State* current() const
    {
        QQuickItem* page = stack()->currentItem();
        return page ? page->property("screenState").value<State*>() : nullptr;
    }

    // The notifier lives in the app's container and not in a page, so it can be read before and
    // after a reader page is replaced. Its targetVerse is empty again once a reader has taken up
    // the verse.
    AlkitabNotifier& holder() const { return app->container().read(alkitab_provider::alkitabProvider); }

    // Where the reader's list shows the row of `verse`: its leading and
    // trailing edge as fractions of the viewport; none when it is not laid
    // out in view.
    std::optional<ItemPosition> rowOf(AlkitabScreenState* reader, const QString& verse) const
    {
        // The row depends on the layout. Verse 105 opens the fourteenth block of eight, so it is
        // row 13 among paragraphs and row 104 among single verses.
        const int index = alkitab_screen::itemIndexForVerse(
            holder().state().verses, reader->listMode() ? ReaderSettings::listMode : ReaderSettings::paragraphMode,
            verse);
        for (const ItemPosition& position : reader->listController()->positions()) {
            if (position.index == index)
                return position;
        }
        return std::nullopt;
    }

    // Searches by objectName and finds hidden items too. Null therefore means that the item does
    // not exist, which is how the fold test sees that the book panel is gone.
    QQuickItem* item(const char* name) const { return rootItem->findChild<QQuickItem*>(QLatin1String(name)); }

    // Changes the mode and carries the font size, family and colour over from the current
    // settings. Callers then wait for the reader to follow before they look at its rows.
    void saveMode(const QString& mode)
    {
        auto& settings = app->container().read(reader_settings_provider::readerSettingsProvider);
        const ReaderSettings& now = settings.settings();
        runTask(settings.saveSettings(ReaderSettings(mode, now.fontSize(), now.fontFamily(), now.fontColor())));
    }

    void shoot(const QString& name)
    {
        // Without the directory the function ends before the pause, so ordinary runs lose no time.
        // The directory must exist already, as saving an image does not create it.
        const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR");
        if (dir.isEmpty())
            return;
        QTest::qWait(300);
        window.grabWindow().save(QDir(dir).filePath(name + u".png"_s));
    }
};

} // namespace

// Each test function builds its own ReaderWindow as a local, so no selection, setting or page
// passes from one row to the next. It is destroyed before cleanup() runs, so messages from the
// teardown count as well.
class AlkitabReaderViewTest : public QObject
{
    Q_OBJECT

    ConsoleCapture* console = nullptr;
    // Optional so that init() can start a fresh recorder for each data row and cleanup() can end
    // it.
    std::optional<MessageRecorder> recorder;

private slots:
    // The style has to be chosen before the first QML that imports Qt Quick Controls is loaded;
    // later calls have no effect.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void init() { recorder.emplace(); }

    void cleanup()
    {
        // The text is taken and the recorder ended before the check, because a failing QVERIFY2
        // leaves the function at once.
        const QString messages = recorder->joined();
        recorder.reset();
        QVERIFY2(messages.isEmpty(), qPrintable(messages));
    }

    // Paragraph block 6 at the top opens the list at its first verse (41);
    // switching back opens block 6 again.
    void aLayoutSwitchKeepsTheTopVerse_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void aLayoutSwitchKeepsTheTopVerse()
    {
        QFETCH(bool, dark);
        ReaderWindow reader;
        QVERIFY(reader.open(1300, dark));
        auto* state = reader.state;
        QVERIFY(!state->listMode());
        QCOMPARE(state->items()->rowCount(), 22);

        state->listController()->jumpTo(5);
        QTRY_COMPARE(state->anchorIndex(), 5);
        // Verse 42 lies in the block at the top (41 to 48) but is not its first verse, so the
        // selection and the anchor cannot be mistaken for each other.
        state->toggleSelection(u"42"_s);
        reader.shoot(u"alkitab-paragraph-1300-"_s + (dark ? u"dark"_s : u"light"_s));

        reader.saveMode(ReaderSettings::listMode);
        QTRY_VERIFY(state->listMode());
        QCOMPARE(state->items()->rowCount(), 176);
        // The row count changes first and the scroll to the kept verse follows, so the anchor is
        // compared only after settling.
        QTRY_VERIFY(!state->isSettling());
        QTRY_COMPARE(state->anchorIndex(), 40);
        QTRY_COMPARE(reader.topItem(), 40);
        reader.shoot(u"alkitab-list-1300-"_s + (dark ? u"dark"_s : u"light"_s));

        reader.saveMode(ReaderSettings::paragraphMode);
        QTRY_COMPARE(state->items()->rowCount(), 22);
        QTRY_VERIFY(!state->isSettling());
        QTRY_COMPARE(state->anchorIndex(), 5);
        QTRY_COMPARE(reader.topItem(), 5);
        QCOMPARE(state->selectedVerses(), QStringList{u"42"_s});
    }

    // The verse at the top stays at the top when the window narrows and
    // widens (the text reflows under it).
    void aResizeKeepsTheTopVerse_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<int>("index");
        // Row 9 is the block of verses 73 to 80; row 97 in the other mode is verse 98.
        QTest::newRow("paragraphs") << ReaderSettings::paragraphMode << 9;
        QTest::newRow("verses") << ReaderSettings::listMode << 97;
    }

    void aResizeKeepsTheTopVerse()
    {
        QFETCH(QString, mode);
        QFETCH(int, index);
        ReaderWindow reader;
        QVERIFY(reader.open(1300, false));
        auto* state = reader.state;
        reader.saveMode(mode);
        QTRY_COMPARE(state->listMode(), mode == ReaderSettings::listMode);
        QTRY_VERIFY(!state->isSettling());
        state->listController()->jumpTo(index);
        QTRY_COMPARE(state->anchorIndex(), index);
        // Each width starts from where the last one left the list, so a small shift per resize
        // would add up by the time the window is back at 1300.
        for (const int width : {900, 640, 1300}) {
            reader.resize(width);
            // Right after the resize the old layout still shows the right row, and the check below
            // would pass at once. The pause lets the text reflow first.
            QTest::qWait(150);
            QTRY_COMPARE(reader.topItem(), index);
            QCOMPARE(state->anchorIndex(), index);
        }
    }

    void coverLayoutBelow400_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("cover");
        QTest::newRow("399") << 399 << true;
        QTest::newRow("400") << 400 << false;
    }

    void coverLayoutBelow400()
    {
        QFETCH(int, width);
        QFETCH(bool, cover);
        ReaderWindow reader;
        QVERIFY(reader.open(width, false));
        auto* state = reader.state;
        QTRY_COMPARE(state->coverScreen(), cover);
        QQuickItem* title = reader.item("alkitabTitle");
        QVERIFY(title);
        QCOMPARE(title->property("text").toString(), cover ? u"Mazmur 119"_s : u"Alkitab"_s);
        QCOMPARE(reader.item("alkitabTitleBar")->implicitHeight(), cover ? 44.0 : 56.0);
        // No verse is selected here, so the floating buttons depend on the width alone.
        QCOMPARE(reader.item("alkitabBottomBar")->isVisible(), cover);
        QCOMPARE(reader.item("nextChapterButton")->isVisible(), !cover);
        QCOMPARE(reader.item("previousChapterButton")->isVisible(), !cover);
        reader.shoot(u"alkitab-cover-"_s + QString::number(width));
    }

    // A selected verse hides the floating buttons; another chapter empties
    // the selection and opens at its top.
    void anotherChapterClearsTheSelection()
    {
        ReaderWindow reader;
        QVERIFY(reader.open(900, false));
        auto* state = reader.state;
        // Row 8 does not exist in the next chapter, which has four rows, so a kept scroll position
        // could not go unnoticed.
        state->listController()->jumpTo(8);
        QTRY_COMPARE(state->anchorIndex(), 8);
        state->toggleSelection(u"3"_s);
        state->toggleSelection(u"70"_s);
        QCOMPARE(state->selectionText(), u"Mazmur 119:3, 70"_s);
        QVERIFY(!reader.item("nextChapterButton")->isVisible());
        state->toggleSelection(u"3"_s);
        QCOMPARE(state->selectedVerses(), QStringList{u"70"_s});

        state->chooseChapter(1);
        QTRY_COMPARE(state->chapter(), u"118"_s);
        // Checked without waiting: the selection must be empty by the time the new chapter is
        // reported, not some time later.
        QVERIFY(state->selectedVerses().isEmpty());
        QTRY_COMPARE(state->content(), AlkitabScreenState::Content::Text);
        // 29 verses in blocks of eight: 8 + 8 + 8 + 5.
        QTRY_COMPARE(state->items()->rowCount(), 4);
        QCOMPARE(state->anchorIndex(), 0);
        QTRY_COMPARE(reader.topItem(), 0);
        QTRY_VERIFY(reader.item("nextChapterButton")->isVisible());
    }

    // With the keyboard alone: the verse list takes the focus and hands it
    // to a run of verses whose first verse is focused; Space and Enter
    // toggle the focused verse as a tap does, Right moves to the next verse
    // and Down on to the next run.
    void theKeyboardSelectsSingleVerses()
    {
        ReaderWindow reader;
        QVERIFY(reader.open(900, false));
        auto* state = reader.state;
        state->listController()->view()->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(qobject_cast<VerseRun*>(reader.window.activeFocusItem()));
        auto* run = qobject_cast<VerseRun*>(reader.window.activeFocusItem());
        // Right needs a second verse in the same run. The reader opens with paragraphs, where a
        // run can hold several.
        QVERIFY(run->verses().size() >= 2);
        const QString first = run->verses().at(0).verse;
        const QString second = run->verses().at(1).verse;
        QCOMPARE(run->focusedVerse(), 0);

        QTest::keyClick(&reader.window, Qt::Key_Space);
        QCOMPARE(state->selectedVerses(), QStringList{first});
        QTest::keyClick(&reader.window, Qt::Key_Right);
        QCOMPARE(run->focusedVerse(), 1);
        QTest::keyClick(&reader.window, Qt::Key_Return);
        QCOMPARE(state->selectedVerses(), (QStringList{first, second}));
        // Toggling leaves the focus where it is, so the same key on the second verse takes it out
        // again and leaves the first selected.
        QTest::keyClick(&reader.window, Qt::Key_Space);
        QCOMPARE(state->selectedVerses(), QStringList{first});
        QTest::keyClick(&reader.window, Qt::Key_Left);
        QTest::keyClick(&reader.window, Qt::Key_Left);  // past the first verse: left to the list
        QCOMPARE(run->focusedVerse(), 0);

        // Ctrl+Enter opens the cross-references of a verse that has them.
        const auto marked = std::find_if(run->verses().cbegin(), run->verses().cend(), [](const ScriptureVerse& v) {
            return !v.referenceText().trimmed().isEmpty();
        });
        // In a run that starts at verse 1 the first match is verse 5, so `at` is 4 and Right is
        // pressed four times from the first verse.
        QVERIFY(marked != run->verses().cend());
        const int at = int(marked - run->verses().cbegin());
        for (int i = 0; i < at; ++i)
            QTest::keyClick(&reader.window, Qt::Key_Right);
        QCOMPARE(run->focusedVerse(), at);
        // Empty beforehand, so that the heading seen below can only come from Ctrl+Enter.
        QVERIFY(state->referenceHeading().isEmpty());
        QTest::keyClick(&reader.window, Qt::Key_Return, Qt::ControlModifier);
        QTRY_VERIFY(!state->referenceHeading().isEmpty());
        QCOMPARE(state->selectedVerses(), QStringList{first});  // not a toggle
        QTest::keyClick(&reader.window, Qt::Key_Escape);
        for (int i = 0; i < at; ++i)
            QTest::keyClick(&reader.window, Qt::Key_Left);

        QTest::keyClick(&reader.window, Qt::Key_Down);
        // The focus may move a little after the key press. The cast below then checks that it
        // landed on a run and not on some other item.
        QTRY_VERIFY(reader.window.activeFocusItem() != run);
        auto* next = qobject_cast<VerseRun*>(reader.window.activeFocusItem());
        QVERIFY(next);
        QCOMPARE(next->focusedVerse(), 0);
        QTest::keyClick(&reader.window, Qt::Key_Space);
        QCOMPARE(state->selectedVerses(), (QStringList{first, next->verses().at(0).verse}));
        reader.shoot(u"reader-keyboard-900-light"_s);
    }

    // The verse the keyboard is on reads its number and text; Ctrl+F opens
    // the verse search with the keyboard in its field, Escape comes back.
    void ctrlFOpensTheSearchAndEscapeComesBack()
    {
        ReaderWindow reader;
        QVERIFY(reader.open(900, false));
        reader.state->listController()->view()->forceActiveFocus(Qt::TabFocusReason);
        QTRY_VERIFY(qobject_cast<VerseRun*>(reader.window.activeFocusItem()));
        auto* run = qobject_cast<VerseRun*>(reader.window.activeFocusItem());
        // Evaluated in the run's own QML context, where the attached Accessible type is known.
        // Each evaluate() reads the current value, so one expression serves both verses.
        QQmlExpression name(qmlContext(run), run, u"Accessible.name"_s);
        const auto spoken = [&](int index) { return run->verses().at(index).verse + u" "_s + run->verses().at(index).text; };
        QCOMPARE(name.evaluate().toString(), spoken(0));
        QTest::keyClick(&reader.window, Qt::Key_Right);
        QCOMPARE(name.evaluate().toString(), spoken(1));

        QTest::keyClick(&reader.window, Qt::Key_F, Qt::ControlModifier);
        // settled() alone could be true before the search page is pushed, so the type of the page
        // is part of the condition.
        QTRY_VERIFY(reader.settled() && reader.current<SearchScreenState>());
        // Searched from the current page and not from the root, so a field on a page further down
        // cannot match.
        QQuickItem* field = reader.stack()->currentItem()->findChild<QQuickItem*>(u"searchField"_s);
        QVERIFY(field);
        QTRY_COMPARE(reader.window.activeFocusItem(), field);
        QTest::keyClick(&reader.window, Qt::Key_Escape);
        QTRY_VERIFY(reader.settled() && reader.current<AlkitabScreenState>());
    }

    // A vertical hinge moves the reader right of a book panel, a horizontal
    // one above the controls; the reader item, its list, the selection and
    // the verse at the top stay.
    void foldLayoutsKeepTheReader_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        QTest::newRow("1300 light") << 1300 << false;
        QTest::newRow("900 dark") << 900 << true;
    }

    void foldLayoutsKeepTheReader()
    {
        QFETCH(int, width);
        QFETCH(bool, dark);
        ReaderWindow reader;
        QVERIFY(reader.open(width, dark));
        auto* state = reader.state;
        state->listController()->jumpTo(9);
        QTRY_COMPARE(state->anchorIndex(), 9);
        QTRY_VERIFY(!state->isSettling());
        state->toggleSelection(u"75"_s);
        state->toggleSelection(u"76"_s);
        // The item and its list are remembered as pointers. Finding the same pointers after each
        // fold shows that they were moved and not built anew, which would lose the scroll
        // position.
        QQuickItem* readerItem = reader.item("alkitabReader");
        QVERIFY(readerItem);
        QQuickItem* list = state->listController()->view();
        const QString suffix = QString::number(width) + (dark ? u"-dark"_s : u"-light"_s);

        const double hingeX = width / 2.0;
        reader.displayFeatures->set({DisplayFeature{DisplayFeature::Type::hinge, DisplayFeature::State::halfOpened,
                                                    QRectF(hingeX, 0, 20, 800)}});
        QTRY_COMPARE(state->foldLayout(), AlkitabScreenState::FoldLayout::Book);
        QTRY_VERIFY(reader.item("alkitabBookPanel"));
        QTRY_VERIFY(state->bodyOrigin().has_value());
        // The reader starts at the right edge of the 20 wide hinge: 650 + 20 = 670 in the window
        // 1300 wide, 450 + 20 = 470 at 900.
        QTRY_COMPARE(readerItem->mapToScene(QPointF(0, 0)).x(), hingeX + 20);
        QCOMPARE(reader.item("alkitabReader"), readerItem);
        QCOMPARE(state->listController()->view(), list);
        QCOMPARE(state->selectedVerses(), (QStringList{u"75"_s, u"76"_s}));
        QTest::qWait(150);
        QTRY_VERIFY(!state->isSettling());
        QTRY_COMPARE(reader.topItem(), 9);
        reader.shoot(u"alkitab-fold-book-"_s + suffix);

        // Goes straight from the vertical hinge to a horizontal one, without a flat state between.
        // The reader must end at its upper edge, 420, which leaves 360 below the hinge for the
        // controls.
        reader.displayFeatures->set({DisplayFeature{DisplayFeature::Type::hinge, DisplayFeature::State::halfOpened,
                                                    QRectF(0, 420, width, 20)}});
        QTRY_COMPARE(state->foldLayout(), AlkitabScreenState::FoldLayout::Tabletop);
        QTRY_VERIFY(reader.item("alkitabReaderControls"));
        QTRY_COMPARE(readerItem->mapToScene(QPointF(0, readerItem->height())).y(), 420.0);
        QCOMPARE(reader.item("alkitabReader"), readerItem);
        QCOMPARE(state->listController()->view(), list);
        QCOMPARE(state->selectedVerses().size(), 2);
        QVERIFY(!reader.item("nextChapterButton")->isVisible());
        reader.shoot(u"alkitab-fold-tabletop-"_s + suffix);

        reader.displayFeatures->set({});
        QTRY_COMPARE(state->foldLayout(), AlkitabScreenState::FoldLayout::None);
        QTRY_VERIFY(!reader.item("alkitabBookPanel"));
        // Without a hinge the reader fills the whole width of the body again.
        QTRY_COMPARE(readerItem->width(), reader.item("alkitabBody")->width());
        QCOMPARE(reader.item("alkitabReader"), readerItem);
    }

    // "Buka Ayat" on the archive's highlight of Mazmur 119:105: the archive
    // closes and the reader, on Mazmur 119, scrolls until verse 105 is in
    // view, whether it showed that chapter already, another chapter of the
    // book or another book, with paragraphs or single verses.
    void openingAVerseFromTheArchiveShowsIt_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("from");
        // Two modes by three starting places make six rows. The text in `from` is both the row's
        // label and what the test compares to choose its start, so the two places must agree.
        for (const QString& mode : {ReaderSettings::paragraphMode, ReaderSettings::listMode}) {
            for (const QString& from : {u"the same chapter"_s, u"another chapter"_s, u"another book"_s})
                QTest::addRow("%s, from %s", qPrintable(mode), qPrintable(from)) << mode << from;
        }
    }

    void openingAVerseFromTheArchiveShowsIt()
    {
        QFETCH(QString, mode);
        QFETCH(QString, from);
        ReaderWindow reader;
        QVERIFY(reader.open(1300, false));
        auto* state = reader.state;
        reader.saveMode(mode);
        QTRY_COMPARE(state->listMode(), mode == ReaderSettings::listMode);
        if (from == u"another chapter")
            state->chooseChapter(1);
        else if (from == u"another book")
            state->chooseBook(0);
        QTRY_VERIFY(state->content() == AlkitabScreenState::Content::Text && !state->isSettling());
        // Checks the starting point itself: the reader is on Mazmur 119 in the "same chapter" rows
        // and in no others.
        QCOMPARE(state->chapter() == u"119"_s && state->bookId() == 3, from == u"the same chapter");
        // Verse 105 must be out of view at first, or finding it there at the end would prove
        // nothing.
        QVERIFY(!reader.rowOf(state, u"105"_s));

        reader.app->navigator()->push(routes::to(ArchiveArgs{}));
        QVERIFY(reader.settled());
        auto* archive = reader.current<ArchiveScreenState>();
        QVERIFY(archive);
        QTRY_VERIFY(archive->hasHighlights() && !archive->showsProgressBar());
        // Counted only now, so that scrolls from switching the mode or the chapter are left out
        // and exactly one more is allowed.
        const int scrolls = state->listController()->scrollCount();
        archive->chooseHighlight(1);
        QTRY_VERIFY(archive->sheets()->isOpen());
        // Closes the sheet with the result "open" directly, in place of a tap on its button.
        archive->sheets()->finish(u"open"_s);

        // The same state object as before: the reader page stayed under the archive and was not
        // rebuilt.
        QTRY_COMPARE(reader.current<AlkitabScreenState>(), state);
        QVERIFY(reader.settled());
        // The target is cleared when the reader has taken it up, so the scroll count is read only
        // after that.
        QTRY_VERIFY(!reader.holder().state().targetVerse.has_value());
        QCOMPARE(state->bookId(), 3);
        QCOMPARE(state->chapter(), u"119"_s);
        QCOMPARE(state->listController()->scrollCount(), scrolls + 1);
        // Once the scroll has ended the row is in view.
        QTRY_VERIFY(!state->isSettling());
        const auto row = reader.rowOf(state, u"105"_s);
        QVERIFY2(row, qPrintable(u"top item %1"_s.arg(reader.topItem())));
        // The edges are fractions of the viewport, so 0 to 1 means the entire row is visible, with
        // paragraphs the whole block 105 to 112. The 0.01 allows for rounding.
        QVERIFY2(row->itemLeadingEdge >= -0.01 && row->itemTrailingEdge <= 1.01,
                 qPrintable(u"row at %1 .. %2"_s.arg(row->itemLeadingEdge).arg(row->itemTrailingEdge)));
        reader.shoot(u"alkitab-open-verse-"_s + mode + u"-"_s + QString(from).replace(u' ', u'-'));
    }

    // "Buka Ayat" in a note editor over a page that is not the reader: the
    // editor gives way to a new reader page, which opens Mazmur 119 at
    // verse 105.
    void aReaderBuiltAfterTheTargetScrollsToIt()
    {
        ReaderWindow reader;
        QVERIFY(reader.open(1300, false));
        // Leaves Mazmur 119 first, so that the new reader has to change the chapter as well as
        // scroll.
        reader.state->chooseChapter(1);
        QTRY_VERIFY(reader.state->chapter() == u"118"_s && reader.state->content() == AlkitabScreenState::Content::Text);
        // Drops the reader page, so there is none under the editor to go back to. reader.state is
        // not used from here on.
        reader.app->navigator()->replaceAll(routes::to(ArchiveArgs{}));
        QVERIFY(reader.settled());
        NoteEditorArgs args;
        args.bookId = 3;
        args.chapter = u"119"_s;
        args.verses = QStringList{u"105"_s};
        args.reference = u"Mazmur 119:105"_s;
        args.note = noteOn105();
        reader.app->navigator()->push(routes::to(args));
        QVERIFY(reader.settled());
        auto* editor = reader.current<NoteEditorScreenState>();
        QVERIFY(editor);
        editor->openScripture();

        AlkitabScreenState* shown = nullptr;
        // The assignment inside the macro is repeated until a reader page is on top, and `shown`
        // then holds its state.
        QTRY_VERIFY((shown = reader.current<AlkitabScreenState>()));
        QVERIFY(reader.settled());
        QTRY_VERIFY(!reader.holder().state().targetVerse.has_value());
        QCOMPARE(shown->chapter(), u"119"_s);
        // A new reader counts from zero, so the one scroll is the one to the verse, with none to
        // the top of the chapter before it.
        QCOMPARE(shown->listController()->scrollCount(), 1);
        QTRY_VERIFY(!shown->isSettling());
        const auto row = reader.rowOf(shown, u"105"_s);
        QVERIFY2(row, qPrintable(u"top item %1"_s.arg(alkitab_screen::anchorFromPositions(
                                                     shown->listController()->positions(), -1))));
        QVERIFY(row->itemLeadingEdge >= -0.01 && row->itemTrailingEdge <= 1.01);
        reader.shoot(u"alkitab-open-verse-new-reader"_s);
    }
};

// The generated moc code is included below because the Q_OBJECT class is declared in this source
// file and not in a header.
QTEST_MAIN(AlkitabReaderViewTest)
#include "tst_alkitab_reader_view.moc"
