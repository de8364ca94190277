// The edit page of one menu day: the first load (defaults, the record's own
// range, empty chapter and verse lists, no books, failures), the selector
// changes and what they load, the composed menu text, the icon and its
// save (sent once, null for the default, failure) and a page closed while
// it loads.
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "features/group/presentation/utils/reading_day_emoji.h"
#include "features/menu_bacaan/presentation/screens/ubah_menu_bacaan_page.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

const QString booksPath = QStringLiteral("/api/v1/scriptures/books");
// Book and chapter travel in the query, not in the path, so one handler serves the verses of every
// chapter.
const QString versesPath = QStringLiteral("/api/v1/scriptures/verses");

QString chaptersPath(int book)
{
    return QStringLiteral("/api/v1/scriptures/books/%1/chapters").arg(book);
}

QString iconPath(int id)
{
    return QStringLiteral("/api/v1/admin/menu-readings/%1/icon").arg(id);
}

// Kejadian (chapters 1-3; verses 1-5, 1-4 and none), Keluaran (chapters 1-2,
// three verses each) and Kosong (no chapters).
struct Scripture
{
    // A test may empty this list before install to act as a version without books. Changing it
    // afterwards has no effect on a server already set up.
    QJsonArray books = {QJsonObject{{"id", 1}, {"abbr", "Kej"}, {"name", "Kejadian"}},
                        QJsonObject{{"id", 2}, {"abbr", "Kel"}, {"name", "Keluaran"}},
                        QJsonObject{{"id", 3}, {"abbr", "Ksg"}, {"name", "Kosong"}}};

    void install(FakeApiServer& server) const
    {
        // The handler keeps its own copy, because it runs long after a temporary Scripture, such
        // as the one in EditScreen, has gone.
        const QJsonArray shelf = books;
        server.on("GET", booksPath, [shelf](const RecordedRequest& request) {
            // Any other scripture type, or a request without one, gets an empty list, so a page
            // asking for the wrong type fails its first load.
            const bool type1 = request.query.queryItemValue("scripture_type_id") == "1";
            return FakeResponse::json(200, QJsonObject{{"data", type1 ? shelf : QJsonArray{}}});
        });
        server.onPattern("GET", "/api/v1/scriptures/books/([^/]+)/chapters", [](const RecordedRequest& request) {
            const int book = request.match.captured(1).toInt();
            // Chapters come as numbers, while the verse records below carry chapter and verse as
            // text. The page has to cope with both forms.
            const QJsonArray chapters = book == 1 ? QJsonArray{1, 2, 3} : book == 2 ? QJsonArray{1, 2} : QJsonArray{};
            return FakeResponse::json(200, QJsonObject{{"data", chapters}});
        });
        server.on("GET", versesPath, [](const RecordedRequest& request) {
            const int book = request.query.queryItemValue("scripture_book_id").toInt();
            const int chapter = request.query.queryItemValue("chapter").toInt();
            // Keluaran has three verses in whichever chapter is asked for. Kejadian depends on the
            // chapter, and its chapter 3 stays at 0 to give the empty verse list.
            int count = book == 2 ? 3 : 0;
            if (book == 1)
                count = chapter == 1 ? 5 : chapter == 2 ? 4 : 0;
            QJsonArray verses;
            // The ids are built to be unique within the data: book 1, chapter 2, verse 3 becomes
            // 1000 + 200 + 3 = 1203.
            for (int v = 1; v <= count; ++v)
                verses.append(QJsonObject{{"id", book * 1000 + chapter * 100 + v}, {"scripture_book_id", book},
                                          {"chapter", QString::number(chapter)}, {"verse", QString::number(v)},
                                          {"text", "Ayat"}});
            return FakeResponse::json(200, QJsonObject{{"data", verses}});
        });
    }
};

// Holds one edit page with its session. The state uses the session until it is destroyed, so
// session must remain the first member.
struct EditScreen
{
    SessionFixture session;
    std::unique_ptr<UbahMenuBacaanPageState> state;
    PageId menuPage;
    // The page's closing value, as the reading-menu page awaits it.
    std::shared_ptr<TaskOutcome<QVariant>> closed;

    // The scripture replies go in before the page opens, because the state starts loading as soon
    // as it is built.
    explicit EditScreen(const QVariantMap& reading, bool installScripture = true)
    {
        if (installScripture)
            Scripture().install(session.server);
        menuPage = session.platform.navigator.startWith(Route(routes::menuBacaan));
        open(reading);
    }

    // Pushes the route first and only then builds the state, so the page id it receives is that of
    // the page on top. The push's outcome is kept as the closing value.
    void open(const QVariantMap& reading)
    {
        auto& navigator = session.platform.navigator;
        closed = startTask(navigator.push(routes::to(UbahMenuBacaanArgs{reading})));
        navigator.operations.clear();
        state = std::make_unique<UbahMenuBacaanPageState>(session.container(), navigator, session.platform.notices,
                                                          reading);
        state->setPageId(navigator.currentPage());
    }

    // Ends when loading stops, also after a failure, so callers check the texts or error() next.
    // It serves the first load and the later selector loads alike.
    bool loaded() { return QTest::qWaitFor([&] { return !state->isLoading(); }, 10000); }

    // Puts one side of the range into a single string such as "Kejadian 2:3", with false for the
    // start and true for the end.
    QString side(bool end) const
    {
        const ScriptureSelection s = end ? state->endSelection() : state->startSelection();
        return s.bookText + u' ' + s.chapterText + u':' + s.verseText;
    }
    int requests() const { return int(session.server.requests().size()); }
};

// Lets the data tables write records as JSON, while the page itself takes a variant map.
QVariantMap record(const QJsonObject& json)
{
    return json.toVariantMap();
}

} // namespace

class UbahMenuBacaanPageTest : public QObject
{
    Q_OBJECT
private slots:
    void firstLoad_data()
    {
        QTest::addColumn<QJsonObject>("reading");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("end");
        QTest::newRow("no range: first book, chapter and verse")
            << QJsonObject{{"id", 5}, {"day", 3}, {"menu_text", "Bebas"}} << "Kejadian 1:1" << "Kejadian 1:1";
        // One chapter is given as the text "2" and the others as numbers, and both forms must find
        // their entry in the loaded list.
        QTest::newRow("the record's own range")
            << QJsonObject{{"id", 5}, {"day", 3}, {"start_book_id", 1}, {"start_chapter", 2}, {"start_verse", 3},
                           {"end_book_id", 2}, {"end_chapter", "2"}, {"end_verse", 3}}
            << "Kejadian 2:3" << "Keluaran 2:3";
        // Book 99 is not in the list, so the start falls back to the first book and, without a
        // chapter or verse, to 1:1. The end keeps its own book.
        QTest::newRow("unknown book: the first one") << QJsonObject{{"id", 5}, {"start_book_id", 99}, {"end_book_id", 2}}
                                                     << "Kejadian 1:1" << "Keluaran 1:1";
        // Kosong has no chapters and Kejadian 3 no verses, so each empty list must yield the text
        // 1 instead of an empty label or a failure.
        QTest::newRow("no chapters, no verses: 1 and 1")
            << QJsonObject{{"id", 5}, {"start_book_id", 3}, {"end_book_id", 1}, {"end_chapter", 3}}
            << "Kosong 1:1" << "Kejadian 3:1";
    }

    void firstLoad()
    {
        QFETCH(QJsonObject, reading);
        QFETCH(QString, start);
        QFETCH(QString, end);
        EditScreen screen(record(reading));
        // Checked before the event loop runs: the constructor alone has started the load, and no
        // reply can have been handled yet.
        QVERIFY(screen.state->showsSpinnerOnly());
        QVERIFY(screen.loaded());
        QCOMPARE(screen.state->error(), QString());
        QCOMPARE(screen.side(false), start);
        QCOMPARE(screen.side(true), end);
        QCOMPARE(screen.state->bookNames(), (QStringList{"Kejadian", "Keluaran", "Kosong"}));
        // The menu text is the record's, not composed.
        QCOMPARE(screen.state->menuText(), reading.value("menu_text").toString());
        QVERIFY(!screen.state->showsScrim());
    }

    void failedFirstLoads_data()
    {
        QTest::addColumn<QString>("failing");
        QTest::newRow("no books of the version") << "no books";
        QTest::newRow("books refused") << "books";
        QTest::newRow("chapters refused") << "chapters";
    }

    // Builds the state without EditScreen, since the failing replies have to be in place before
    // the constructor starts the load.
    void failedFirstLoads()
    {
        QFETCH(QString, failing);
        SessionFixture session;
        Scripture scripture;
        if (failing == "no books")
            scripture.books = {};
        scripture.install(session.server);
        if (failing == "books")
            session.server.onJson("GET", booksPath, 500, QJsonObject{});
        // Registered after install so that it answers for book 1 in place of the general pattern.
        // Book 1 is the one loaded, as the record names no book.
        if (failing == "chapters")
            session.server.onJson("GET", chaptersPath(1), 500, QJsonObject{});
        session.platform.navigator.startWith(Route(routes::ubahMenuBacaan));
        UbahMenuBacaanPageState state(session.container(), session.platform.navigator, session.platform.notices,
                                      QVariantMap{{"id", 5}, {"day", 1}});
        QTRY_VERIFY(!state.isLoading());
        // The prefix is exactly 30 characters long with its final space, so a size above 30 means
        // a cause follows it.
        QVERIFY2(state.error().startsWith(QStringLiteral("Gagal memuat data Kitab Suci: "))
                     && state.error().size() > 30,
                 qPrintable(state.error()));
    }

    void changingABookLoadsItsFirstChapterAndVerse()
    {
        EditScreen screen(QVariantMap{{"id", 5}, {"day", 3}, {"menu_text", "Bebas"}});
        QVERIFY(screen.loaded());
        // The first argument picks the end side and the second is an index into the book list, so
        // 1 means Keluaran and not the book with id 1.
        screen.state->chooseBook(true, 1);
        // A later load covers the form with a scrim, whereas the first load shows only a spinner
        // because there is no form yet.
        QVERIFY(screen.state->showsScrim());
        // The old chapter must not stay visible beside the new book, so a placeholder stands there
        // until the chapters have arrived.
        QCOMPARE(screen.state->endSelection().chapterText, QStringLiteral("Pasal"));
        QVERIFY(screen.loaded());
        QCOMPARE(screen.side(true), QStringLiteral("Keluaran 1:1"));
        QCOMPARE(screen.state->endSelection().verses, (QStringList{"1", "2", "3"}));
        // Changing a selector composes the text anew and so replaces the record's "Bebas".
        QCOMPARE(screen.state->menuText(), QStringLiteral("Kejadian 1:1 - Keluaran 1:1"));

        screen.state->chooseBook(false, 2);
        QVERIFY(screen.loaded());
        QCOMPARE(screen.side(false), QStringLiteral("Kosong 1:1"));
        // Index 1 is chapter 2. The verse returns to 1 because the new chapter has its own verse
        // list.
        screen.state->chooseChapter(true, 1);
        QVERIFY(screen.loaded());
        QCOMPARE(screen.side(true), QStringLiteral("Keluaran 2:1"));
        QCOMPARE(screen.state->menuText(), QStringLiteral("Kosong 1:1 - Keluaran 2:1"));
    }

    // Choosing what is already chosen must be a complete no-op: no request, no loading state, and
    // no composed text over the record's own.
    void theSameBookOrChapterLoadsNothing()
    {
        EditScreen screen(QVariantMap{{"id", 5}, {"day", 3}, {"menu_text", "Bebas"}});
        QVERIFY(screen.loaded());
        const int before = screen.requests();
        screen.state->chooseBook(false, 0);
        screen.state->chooseChapter(true, 0);
        QVERIFY(!screen.state->isLoading());
        // Gives an unwanted request time to arrive, since there is nothing to wait for when none
        // is sent.
        QTest::qWait(50);
        QCOMPARE(screen.requests(), before);
        QCOMPARE(screen.state->menuText(), QStringLiteral("Bebas"));
    }

    void failedSelectorLoadsEndTheForm_data()
    {
        QTest::addColumn<bool>("chapter");
        QTest::addColumn<QString>("prefix");
        QTest::newRow("chapters of a new book") << false << QStringLiteral("Gagal memuat pasal: ");
        QTest::newRow("verses of a new chapter") << true << QStringLiteral("Gagal memuat ayat: ");
    }

    void failedSelectorLoadsEndTheForm()
    {
        QFETCH(bool, chapter);
        QFETCH(QString, prefix);
        EditScreen screen(QVariantMap{{"id", 5}, {"day", 3}});
        QVERIFY(screen.loaded());
        // Both failures are set only after the first load has succeeded. A new book asks for its
        // chapters first and stops there, while a new chapter asks only for verses, so the prefix
        // shows which step failed.
        screen.session.server.onJson("GET", chaptersPath(2), 500, QJsonObject{});
        screen.session.server.onJson("GET", versesPath, 500, QJsonObject{});
        if (chapter)
            screen.state->chooseChapter(false, 1);
        else
            screen.state->chooseBook(false, 1);
        QVERIFY(screen.loaded());
        QVERIFY2(screen.state->error().startsWith(prefix), qPrintable(screen.state->error()));
    }

    void composedMenuText_data()
    {
        QTest::addColumn<QStringList>("range");
        QTest::addColumn<QString>("text");
        QTest::newRow("one verse") << QStringList{"B1", "1", "1", "B1", "1", "1"} << "B1 1:1";
        // Parts shared by both ends are left out: with the same book and chapter only the end
        // verse follows the dash, and with the same book only chapter and verse do.
        QTest::newRow("verses of one chapter") << QStringList{"B1", "1", "1", "B1", "1", "3"} << "B1 1:1 - 3";
        QTest::newRow("chapters of one book") << QStringList{"B1", "1", "1", "B1", "2", "4"} << "B1 1:1 - 2:4";
        QTest::newRow("two books") << QStringList{"B1", "1", "1", "B2", "3", "5"} << "B1 1:1 - B2 3:5";
        // The range is written as chosen, with no swapping or refusal when the end lies before the
        // start.
        QTest::newRow("an end before the start") << QStringList{"B1", "3", "2", "B1", "1", "1"} << "B1 3:2 - 1:1";
    }

    void composedMenuText()
    {
        QFETCH(QStringList, range);
        QFETCH(QString, text);
        // The first three entries are book, chapter and verse of the start, the last three those
        // of the end.
        QCOMPARE(ubah_menu_bacaan_page::composeMenuText(range[0], range[1], range[2], range[3], range[4], range[5]),
                 text);
    }

    void aVerseChangeReplacesTypedText()
    {
        EditScreen screen(QVariantMap{{"id", 5}, {"day", 3}, {"menu_text", "Bebas"}});
        QVERIFY(screen.loaded());
        screen.state->setMenuText(QStringLiteral("diketik sendiri"));
        // Index 2 is verse 3. The verses are already there, so no load starts and the text changes
        // before the call returns.
        screen.state->chooseVerse(true, 2);
        QVERIFY(!screen.state->isLoading());
        QCOMPARE(screen.state->menuText(), QStringLiteral("Kejadian 1:1 - 3"));
        // Index 0 brings the end back to verse 1, equal to the start, so the range shrinks to a
        // single reference.
        screen.state->chooseVerse(true, 0);
        QCOMPARE(screen.state->menuText(), QStringLiteral("Kejadian 1:1"));
    }

    void savingSendsTheChosenIconOnce_data()
    {
        QTest::addColumn<QJsonObject>("reading");
        QTest::addColumn<QString>("choice");  // "keep", "reset" or an index of the recommended row
        QTest::addColumn<QJsonValue>("sent");
        QTest::addColumn<bool>("canReset");
        QTest::newRow("own icon kept") << QJsonObject{{"id", 7}, {"day", 2}, {"icon", "🐑"}} << "keep"
                                       << QJsonValue("🐑") << true;
        QTest::newRow("no icon: null") << QJsonObject{{"id", 7}, {"day", 2}, {"icon", ""}} << "keep"
                                       << QJsonValue(QJsonValue::Null) << false;
        QTest::newRow("reset to the default: null") << QJsonObject{{"id", 7}, {"day", 2}, {"icon", "🐑"}} << "reset"
                                                    << QJsonValue(QJsonValue::Null) << true;
        // The default for day 2 is looked up at run time, so the row holds even if the emoji list
        // is reordered. The loop relies on that default being in the list.
        const QString dayTwo = reading_day_emoji::readingDayEmoji(2);
        int index = 0;
        while (reading_day_emoji::dayEmojis.at(index) != dayTwo)
            ++index;
        // Picking the default by hand counts as a choice and is sent as the emoji itself, unlike a
        // reset, which sends null. With no own icon at the start there is nothing to reset.
        QTest::newRow("the default emoji picked is sent")
            << QJsonObject{{"id", 7}, {"day", 2}} << QString::number(index) << QJsonValue(dayTwo) << false;
    }

    void savingSendsTheChosenIconOnce()
    {
        QFETCH(QJsonObject, reading);
        QFETCH(QString, choice);
        QFETCH(QJsonValue, sent);
        QFETCH(bool, canReset);
        EditScreen screen(record(reading));
        QVERIFY(screen.loaded());
        // Holding the reply keeps the save running, so the extra save calls below really fall into
        // it.
        screen.session.server.on("PUT", iconPath(7), [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{}));
        });
        if (choice != "keep") {
            screen.state->changeIcon();
            IconPickerSheetState& sheet = *screen.state->iconPicker();
            QTRY_VERIFY(sheet.host()->isOpen());
            QCOMPARE(sheet.canReset(), canReset);
            QCOMPARE(sheet.request().defaultIcon, reading_day_emoji::readingDayEmoji(2));
            // The sheet may hand over its result later, so the test remembers the old choice and
            // waits until it has changed before saving.
            const std::optional<QString> before = screen.state->chosenIcon();
            if (choice == "reset")
                sheet.resetToDefault();
            else
                sheet.chooseRecommended(choice.toInt());
            QTRY_VERIFY(screen.state->chosenIcon() != before);
            QCOMPARE(screen.state->shownIcon(), choice == "reset" ? reading_day_emoji::readingDayEmoji(2) : sent.toString());
        }
        // Choosing an icon only changes the page; nothing may be sent before save is called.
        QCOMPARE(screen.session.server.countOf("PUT", iconPath(7)), 0);
        screen.state->save();
        screen.state->save();
        QTRY_COMPARE(screen.session.server.withheldCount(), 1);
        // By now the request has reached the server and is still unanswered. This call and the
        // double call above must all end in a single PUT.
        screen.state->save();
        screen.session.server.releaseWithheld();
        auto& navigator = screen.session.platform.navigator;
        QTRY_COMPARE(navigator.kinds(), QStringList{"pop"});
        QTRY_VERIFY(screen.closed->done);
        QCOMPARE(*screen.closed->value, QVariant(true));
        QCOMPARE(screen.session.server.countOf("PUT", iconPath(7)), 1);
        QCOMPARE(screen.session.server.requestsTo(iconPath(7)).first().json()["icon"], sent);
        QCOMPARE(screen.session.platform.notices.texts(), QStringList{"Ikon bacaan berhasil disimpan"});
    }

    void aFailedSaveKeepsThePageOpen()
    {
        EditScreen screen(QVariantMap{{"id", 7}, {"day", 2}});
        QVERIFY(screen.loaded());
        screen.session.server.onJson("PUT", iconPath(7), 422, QJsonObject{});
        screen.state->save();
        QTRY_VERIFY(!screen.state->isSaving());
        QCOMPARE(screen.session.platform.notices.texts().size(), 1);
        QVERIFY(screen.session.platform.notices.texts().first().startsWith(QStringLiteral("Gagal menyimpan ikon: ")));
        QVERIFY(!screen.session.platform.notices.shown.front().backgroundColor.has_value());
        QVERIFY(screen.session.platform.navigator.operations.isEmpty());
        // A failure has to release the saving flag. If it stayed set, this second save would be
        // ignored and the count would remain 1.
        screen.state->save();
        QTRY_COMPARE(screen.session.server.countOf("PUT", iconPath(7)), 2);
    }

    void leavingAndOpeningTheReading()
    {
        EditScreen screen(QVariantMap{{"id", 7}, {"day", 2}, {"menu_text", "Kejadian 1:1"}});
        QVERIFY(screen.loaded());
        // Opening the reading only shows a notice here. The single "pop" checked below comes from
        // cancel, so this call must not navigate.
        screen.state->openReading();
        QCOMPARE(screen.session.platform.notices.texts(), QStringList{"Membuka bacaan: Kejadian 1:1..."});
        screen.state->cancel();
        QCOMPARE(screen.session.platform.navigator.kinds(), QStringList{"pop"});
        QTRY_VERIFY(screen.closed->done);
        // Leaving without a save closes the page with an invalid value, which the opener can tell
        // apart from the true of a saved icon.
        QVERIFY(!screen.closed->value->isValid());
    }

    void aPageClosedWhileLoadingShowsNothing()
    {
        SessionFixture session;
        Scripture().install(session.server);
        // Takes the place of the books reply from install. The first request of the load is held,
        // so the page can be closed while it waits.
        session.server.on("GET", booksPath, [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(500, QJsonObject{}));
        });
        session.platform.navigator.startWith(Route(routes::ubahMenuBacaan));
        auto state = std::make_unique<UbahMenuBacaanPageState>(session.container(), session.platform.navigator,
                                                               session.platform.notices, QVariantMap{{"id", 5}});
        QTRY_COMPARE(session.server.withheldCount(), 1);
        // The state goes away in the middle of its first load. The 500 released next must neither
        // raise a notice nor navigate.
        state.reset();
        session.server.releaseWithheld();
        QTest::qWait(100);
        QVERIFY(session.platform.notices.texts().isEmpty());
        QVERIFY(session.platform.navigator.operations.isEmpty());
    }
};

// Provides main and runs the slots above. The generated .moc file is included below it because the
// Q_OBJECT class is defined here and not in a header.
QTEST_MAIN(UbahMenuBacaanPageTest)
#include "tst_ubah_menu_bacaan_page.moc"
