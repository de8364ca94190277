// The verse search page against the fake server: the empty text follows the
// field (blank: the prompt; typed but not searched: not found); Enter on
// spaces sends nothing; rows are labelled with the reader's books (a book the
// version lacks takes the first book; with no books, the verse's own
// abbreviation and a tap does nothing); a reopened page starts with an empty
// field over the last results and the button repeats the query; a failure
// shows until the next change; a result of another book, of the book shown
// or of another version opens its chapter in the reader and closes the page,
// and a page closed meanwhile pops nothing.
#include "session_fixture.h"

#include "features/alkitab/presentation/screens/search_screen.h"
#include "features/alkitab/providers/alkitab_provider.h"
#include "features/alkitab/providers/search_provider.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Wraps a payload in the envelope used by the successful replies here: the payload under "data",
// the status under "meta".
QJsonObject ok(const QJsonValue& data)
{
    return QJsonObject{{"data", data}, {"meta", QJsonObject{{"status", 200}}}};
}

// The handlers capture this struct by value, so booksFail and searchStatus are fixed once serve()
// has run. Only the flag behind the shared pointer can still be changed during a test, because all
// copies point to the same bool.
struct Server
{
    bool booksFail = false;
    int searchStatus = 200;
    // Switched on once the reader stands: verse loads then wait.
    std::shared_ptr<bool> withholdVerses = std::make_shared<bool>(false);
};

// The id is built from the numbers: book 43, chapter "3", verse "16" gives 43000 + 30 + 16 =
// 43046.
QJsonObject verse(int bookId, const QString& abbr, const QString& chapter, const QString& number, const QString& text)
{
    return QJsonObject{{"id", bookId * 1000 + chapter.toInt() * 10 + number.toInt()},
                       {"scripture_book_id", bookId},
                       {"abbr", abbr},
                       {"chapter", chapter},
                       {"verse", number},
                       {"text", text}};
}

// Registers the replies for the reader and the search. It has to run before the reader loads,
// since the choice between good and failing books is made here and not per request.
void serve(FakeApiServer& server, const Server& how)
{
    const QString api = u"/api/v1"_s;
    server.onJson("GET", api + "/scriptures/types", 200, ok(QJsonArray{QJsonObject{{"id", 1}, {"name", "TB"}}}));
    if (how.booksFail)
        server.onJson("GET", api + "/scriptures/books", 500, QJsonObject{{"meta", QJsonObject{{"status", 500}}}});
    else
        server.onJson("GET", api + "/scriptures/books", 200,
                      ok(QJsonArray{QJsonObject{{"id", 19}, {"abbr", "Mzm"}, {"name", "Mazmur"}},
                                    QJsonObject{{"id", 43}, {"abbr", "Yoh"}, {"name", "Yohanes"}}}));
    // Any book id gets the same three chapters, so opening a result in chapter "2" or "3" works
    // for both books.
    server.onPattern("GET", api + "/scriptures/books/([0-9]+)/chapters",
                     [](const RecordedRequest&) { return FakeResponse::json(200, ok(QJsonArray{1, 2, 3})); });
    server.on("GET", api + "/scriptures/verses", [how](const RecordedRequest& r) {
        const int book = r.query.queryItemValue("scripture_book_id").toInt();
        const QString chapter = r.query.queryItemValue("chapter");
        QJsonArray verses;
        // The requested book and chapter are echoed in each verse, which lets a test tell from the
        // loaded verses which chapter was really fetched.
        for (int v = 1; v <= 5; ++v)
            verses.append(verse(book, u"X"_s, chapter, QString::number(v), u"Ayat %1"_s.arg(v)));
        const FakeResponse response = FakeResponse::json(200, ok(verses));
        // The flag is read on each request. A withheld reply is complete but stays with the server
        // until releaseWithheld(), which keeps a chapter load in progress for as long as a test
        // needs.
        return *how.withholdVerses ? FakeResponse::withheld(response) : response;
    });
    // The last-read place puts the reader on book 19, chapter "1". Tests that expect 19 as the
    // shown book rely on it.
    server.onJson("GET", api + "/user/last-read", 200,
                  ok(QJsonObject{{"scripture_type_id", 1}, {"book_id", 19}, {"chapter", "1"}}));
    server.on("POST", api + "/user/reading-history",
              [](const RecordedRequest& r) { return FakeResponse::json(200, ok(r.json().toObject())); });
    server.onJson("GET", api + "/user/archives", 200,
                  ok(QJsonObject{{"highlights", QJsonArray{}}, {"notes", QJsonArray{}}, {"history", QJsonArray{}}}));
    server.on("GET", api + "/scriptures/search", [how](const RecordedRequest& r) {
        if (how.searchStatus != 200)
            return FakeResponse::json(how.searchStatus,
                                      QJsonObject{{"meta", QJsonObject{{"status", how.searchStatus},
                                                                       {"message", "Pencarian sedang tidak tersedia."}}}});
        QJsonArray results;
        // The match is exact, so "kasih" gets results only if the page trims the field before
        // sending. The first text has outer spaces to show that rows are trimmed, and book 90 is
        // missing from the served books.
        if (r.query.queryItemValue("q", QUrl::FullyDecoded) == u"kasih")
            results = QJsonArray{verse(43, u"Yoh"_s, u"3"_s, u"16"_s, u" Karena begitu besar kasih "_s),
                                 verse(90, u"Sir"_s, u"2"_s, u"1"_s, u"Kasih yang setia"_s)};
        if (r.query.queryItemValue("q", QUrl::FullyDecoded) == u"terang")
            results = QJsonArray{verse(19, u"Mzm"_s, u"3"_s, u"2"_s, u"Terang bagi jalanku"_s)};
        // Any other word gets a successful reply with an empty list, which is the "searched,
        // nothing found" case and not a failure.
        return FakeResponse::json(200, ok(results));
    });
}

// One search page over a loaded reader. The session is declared before the state, so the state is
// destroyed first, while the container and navigator it was built with still exist.
struct Search
{
    SessionFixture session;
    std::unique_ptr<SearchScreenState> state;

    Server how;

    explicit Search(Server server = {}) : how(std::move(server))
    {
        serve(session.server, how);
        auto& reader = session.container().read(alkitab_provider::alkitabProvider);
        const bool ready = QTest::qWaitFor(
            [&] {
                // The loading flags alone could all be false before loading has begun, so the wait
                // also asks for an outcome: a chosen chapter or, when the books fail, an error, as
                // no chapter can be chosen then.
                const auto& s = reader.state();
                return !s.isLoadingTypes && !s.isLoadingBooks && !s.isLoadingChapters && !s.isLoadingVerses
                    && (how.booksFail ? s.error.has_value() : s.selectedChapter.has_value());
            },
            10000);
        // A QVERIFY here would only return from the constructor and let the test go on with a
        // half-loaded reader; qFatal ends the run.
        if (!ready)
            qFatal("the reader did not load");
        // The route is pushed first so that open() can take its page id. Clearing the log
        // afterwards leaves navigation() with only what the screen itself does.
        session.platform.navigator.push(Route(u"SearchScreen"_s));
        session.platform.navigator.operations.clear();
        open();
    }

    // Replaces the screen state but pushes no route, so a second call keeps the page id. The
    // search holder lives in the session's container and keeps its results across the call.
    void open()
    {
        state = std::make_unique<SearchScreenState>(session.container(), session.platform.navigator,
                                                    session.platform.notices);
        state->setPageId(session.platform.navigator.currentPage());
    }

    SearchNotifier& holder() { return session.container().read(search_provider::searchProvider); }
    const AlkitabState& reader() { return session.container().read(alkitab_provider::alkitabProvider).state(); }
    int searches() const { return session.server.countOf("GET", "/api/v1/scriptures/search"); }

    void searchFor(const QString& text)
    {
        state->setFieldText(text);
        state->submit();
        settle();
    }

    void settle()
    {
        // A timeout is not reported here; the checks that follow in the test would then see the
        // unfinished state. The queued calls are flushed after the wait so that changes posted at
        // the end of a search have arrived.
        [[maybe_unused]] const bool idle = QTest::qWaitFor([&] { return !holder().isLoading(); }, 5000);
        flushQueuedCalls();
    }

    // Reads the labels through the model in row order, so the expected lists check order and
    // number of rows as well as text.
    QStringList labels() const
    {
        QStringList out;
        auto* model = state->results();
        for (int i = 0; i < model->rowCount(); ++i)
            out << model->get(i).value<SearchResultRow>().label;
        return out;
    }

    QStringList navigation() const
    {
        QStringList kinds;
        for (const auto& op : session.platform.navigator.operations)
            kinds << op.kind;
        return kinds;
    }
};

} // namespace

class SearchScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void theEmptyTextFollowsTheField_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("search");
        QTest::addColumn<QString>("text");
        QTest::newRow("empty") << QString() << false << u"Mulai ketik untuk mencari ayat..."_s;
        QTest::newRow("spaces only") << u"   "_s << false << u"Mulai ketik untuk mencari ayat..."_s;
        // Typing sends no request, yet the text already says that nothing was found: it depends on
        // whether the trimmed field is blank, not on a search having run.
        QTest::newRow("typed, not searched yet") << u"kas"_s << false << u"Ayat tidak ditemukan."_s;
        QTest::newRow("searched, nothing found") << u"zzz"_s << true << u"Ayat tidak ditemukan."_s;
    }

    void theEmptyTextFollowsTheField()
    {
        QFETCH(QString, field);
        QFETCH(bool, search);
        QFETCH(QString, text);
        Search page;
        page.state->setFieldText(field);
        if (search) {
            page.state->submit();
            page.settle();
        }
        QCOMPARE(page.state->body(), SearchScreenState::Body::Empty);
        QCOMPARE(page.state->emptyText(), text);
        // Checks that setting the field never searches by itself; only submit() adds a request.
        QCOMPARE(page.searches(), search ? 1 : 0);
    }

    void enterOnSpacesSendsNothing()
    {
        Search page;
        page.searchFor(u"   "_s);
        QCOMPARE(page.searches(), 0);
        QCOMPARE(page.state->body(), SearchScreenState::Body::Empty);
    }

    void labelsRowsWithTheReadersBooks()
    {
        Search page;
        // The outer spaces must be gone from the sent query, or the server's exact match would
        // return no rows.
        page.searchFor(u"  kasih "_s);
        QCOMPARE(page.session.server.requestsTo(u"/api/v1/scriptures/search"_s).first().query.queryItemValue(
                     "q", QUrl::FullyDecoded),
                 u"kasih"_s);
        QCOMPARE(page.state->body(), SearchScreenState::Body::Results);
        // The second verse's book is not among the version's books: the first.
        QCOMPARE(page.labels(), (QStringList{u"Yohanes 3:16"_s, u"Mazmur 2:1"_s}));
        QCOMPARE(page.state->results()->get(0).value<SearchResultRow>().verseText, u"Karena begitu besar kasih"_s);
    }

    void withoutBooksRowsNameTheVersesOwnBookAndOpenNothing()
    {
        // The reader ends in an error with no books, while the search route still works, so rows
        // appear without any book to name them by.
        Search page(Server{.booksFail = true});
        page.searchFor(u"kasih"_s);
        QCOMPARE(page.labels(), (QStringList{u"Yoh 3:16"_s, u"Sir 2:1"_s}));
        page.state->openResult(0);
        page.settle();
        // settle() waits only for the search, which is idle already. The extra pause gives a
        // wrongly started opening time to reach the navigator before the log is checked.
        QTest::qWait(50);
        QVERIFY(page.navigation().isEmpty());
    }

    void aReopenedPageStartsEmptyOverTheLastResults()
    {
        Search page;
        page.searchFor(u"kasih"_s);
        // The new state has an empty field, but the results are read from the shared holder, so
        // both rows are there without a request.
        page.open();
        QCOMPARE(page.state->fieldText(), QString());
        QCOMPARE(page.state->body(), SearchScreenState::Body::Results);
        QCOMPARE(page.labels().size(), 2);
        // The button with the field still empty repeats the last search.
        page.state->submit();
        page.settle();
        // One request comes from the first search and one from the repeat; reopening added none.
        QCOMPARE(page.searches(), 2);
        const auto requests = page.session.server.requestsTo(u"/api/v1/scriptures/search"_s);
        QCOMPARE(requests.last().query.queryItemValue("q", QUrl::FullyDecoded), u"kasih"_s);
        QCOMPARE(page.labels().size(), 2);
    }

    void aFailureShowsUntilTheNextChange()
    {
        Search page(Server{.searchStatus = 500});
        page.searchFor(u"kasih"_s);
        QCOMPARE(page.state->body(), SearchScreenState::Body::Error);
        QVERIFY(!page.state->errorText().isEmpty());
        // Changing the field drops the error at once, with no new search. The body falls back to
        // Empty, and as the field is not blank the text is the not-found one.
        page.state->setFieldText(u"kasih setia"_s);
        QCOMPARE(page.state->body(), SearchScreenState::Body::Empty);
        QCOMPARE(page.state->errorText(), QString());
        QCOMPARE(page.state->emptyText(), u"Ayat tidak ditemukan."_s);
    }

    // A result opens its chapter and closes the page: of another book; of
    // the book shown, without loading its chapter list again; of another
    // version (a book the reader's version lacks), in the reader's first
    // book, here while the reader shows another one.
    void aResultEndsOnItsChapterAndClosesThePage_data()
    {
        QTest::addColumn<int>("shownBook");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("result");
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<int>("chapterLists");
        // chapterLists is the number of chapter-list requests made by the opening alone: one when
        // the book changes, none when it stays.
        QTest::newRow("another book") << 19 << u"kasih"_s << 0 << 43 << u"3"_s << 1;
        QTest::newRow("the same book") << 19 << u"terang"_s << 0 << 19 << u"3"_s << 0;
        // Result 1 of "kasih" belongs to book 90, which the reader lacks. Book 19 stands in for it
        // and chapter "2" is kept; starting from book 43 makes this a real change of book, with
        // one list request.
        QTest::newRow("another version") << 43 << u"kasih"_s << 1 << 19 << u"2"_s << 1;
    }

    void aResultEndsOnItsChapterAndClosesThePage()
    {
        QFETCH(int, shownBook);
        QFETCH(QString, query);
        QFETCH(int, result);
        QFETCH(int, book);
        QFETCH(QString, chapter);
        QFETCH(int, chapterLists);
        Search page;
        auto& reader = page.session.container().read(alkitab_provider::alkitabProvider);
        // The reader starts on book 19, so the last book, 43, is the only other one a row can ask
        // for. The task is run to its end before the search.
        if (shownBook != page.reader().selectedBook->id)
            runTask(reader.selectBook(page.reader().books.last()));
        QCOMPARE(page.reader().selectedBook->id, shownBook);
        page.searchFor(query);
        // Selecting a book above may have asked for a chapter list too. Clearing the log here
        // keeps that out of the count below.
        page.session.server.clearLog();
        page.state->openResult(result);
        // The pop is the sign that the opening is finished, so the reader's state is checked only
        // after it.
        QVERIFY(QTest::qWaitFor([&] { return !page.navigation().isEmpty(); }, 5000));
        QCOMPARE(page.navigation(), QStringList{u"pop"_s});
        QCOMPARE(page.reader().selectedBook->id, book);
        QCOMPARE(page.reader().selectedChapter, std::optional<QString>(chapter));
        // The selected chapter could be right while old verses are still shown; the echoed chapter
        // in the first verse proves that the new ones have arrived.
        QCOMPARE(page.reader().verses.first().chapter, chapter);
        // No verse may be left as a pending target once the opening is over.
        QVERIFY(!page.reader().targetVerse.has_value());
        int lists = 0;
        for (const RecordedRequest& request : page.session.server.requests())
            lists += request.path.endsWith(u"/chapters") ? 1 : 0;
        QCOMPARE(lists, chapterLists);
    }

    void aPageClosedWhileOpeningPopsNothing()
    {
        Search page;
        page.searchFor(u"kasih"_s);
        *page.how.withholdVerses = true;
        page.state->openResult(0);
        // A withheld reply proves that the opening has reached its verse load. Removing the page
        // before that point would not test a close in the middle of the work.
        QVERIFY(QTest::qWaitFor([&] { return page.session.server.withheldCount() > 0; }, 5000));
        page.session.platform.navigator.removePage(page.state->pageId());
        flushQueuedCalls();
        // Drops whatever the removal itself recorded, so any later entry must come from the
        // opening that is still running.
        page.session.platform.navigator.operations.clear();
        // The flag stays on, so a released reply that leads to another verse load is withheld
        // again. The loop continues until nothing is held back.
        while (page.session.server.withheldCount() > 0) {
            page.session.server.releaseWithheld();
            QTest::qWait(50);
        }
        // That nothing happens cannot be waited for as a condition, so a fixed pause gives a late
        // pop or notice time to show up.
        QTest::qWait(100);
        flushQueuedCalls();
        QVERIFY(page.navigation().isEmpty());
        QCOMPARE(page.session.platform.notices.texts(), QStringList{});
    }
};

QTEST_MAIN(SearchScreenTest)
#include "tst_search_screen.moc"
