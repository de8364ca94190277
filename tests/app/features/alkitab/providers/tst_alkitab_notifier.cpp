// The reader's position holder over the real clients and the fake server:
// the start chain, moves between chapters, books and versions, a failed
// verse load, and loads overtaken by newer moves.
#include "../alkitab_test_support.h"

#include "session_fixture.h"

#include "features/alkitab/providers/alkitab_provider.h"
#include "features/alkitab/providers/archive_provider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Drives an AlkitabNotifier taken from a SessionFixture's container against scripted HTTP answers,
// then checks its published state and the requests it sent. init rebuilds the fixture and the
// default routes, so a test changes just the route or table entry it needs before calling start.
// The route handlers look up chapters and slowChapters when a request arrives, which lets a test
// edit them after init. settle is the shared waiting point between an action and its assertions.
// Positions are compared as version/book/chapter strings whose tail has the same form as the owner
// string of the shown verses.
const QString api = QStringLiteral("/api/v1");
const QString versesPath = api + "/scriptures/verses";
const QString historyPath = api + "/user/reading-history";

// A part that is not chosen becomes "-", so "1/10/-" means a version and a book without a chapter.
QString position(const AlkitabState& s)
{
    return QStringLiteral("%1/%2/%3")
        .arg(s.selectedType ? QString::number(s.selectedType->id) : "-",
             s.selectedBook ? QString::number(s.selectedBook->id) : "-", s.selectedChapter.value_or("-"));
}

// The book and chapter the shown verses belong to, "" without verses.
QString versesOf(const AlkitabState& s)
{
    // Owners are collected without repeats in the order they appear. Two verses of book 10,
    // chapter 2 give "10/2", while verses left over from another chapter would give "10/1,10/2"
    // and fail a comparison with a single position.
    QStringList owners;
    for (const ScriptureVerse& v : s.verses) {
        const QString owner = QStringLiteral("%1/%2").arg(v.scriptureBookId).arg(v.chapter);
        if (!owners.contains(owner))
            owners << owner;
    }
    return owners.join(',');
}

// The body carries a status of its own under meta, next to the HTTP status that the caller passes
// separately.
QJsonObject ok(const QJsonValue& data)
{
    return QJsonObject{{"data", data}, {"meta", QJsonObject{{"status", 200}}}};
}

} // namespace

// QTest calls init and cleanup around each test function and around each data row, so no row sees
// the state or request log of another.
class AlkitabNotifierTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SessionFixture> fixture;
    // Chapters per book id; a book not listed answers 503.
    QMap<int, QJsonArray> chapters;
    // Verse loads of these chapters answer after this many milliseconds.
    QMap<QString, int> slowChapters;

    // The reference is valid until cleanup destroys the fixture.
    FakeApiServer& server() { return fixture->server; }

    // The handler captures status and body by value because it runs long after this function has
    // returned. Tests call this again after init and count on the newer answer being served.
    void serveLastRead(int status, const QByteArray& body)
    {
        server().on("GET", api + "/user/last-read", [=](const RecordedRequest&) {
            FakeResponse response = FakeResponse::text(status, body, "application/json");
            return response;
        });
    }

    // Reading the provider is all the tests do to set the chain going. The last-read answer, the
    // chapter table and a sign-out therefore have to be in place before this call.
    AlkitabNotifier& start() { return fixture->container().read(alkitab_provider::alkitabProvider); }

    // Waits until the chain or move has published its verses (or failed) and
    // its history entries have been posted.
    void settle(AlkitabNotifier& notifier, int historyPosts)
    {
        // With zero expected posts the post count gives nothing to wait for, so such callers first
        // wait for an error, a chapter request or a finished task. Otherwise these checks could be
        // met before the work has begun.
        QTRY_VERIFY(!notifier.state().isLoadingTypes && !notifier.state().isLoadingBooks
                    && !notifier.state().isLoadingChapters && !notifier.state().isLoadingVerses);
        QTRY_COMPARE(server().countOf("POST", historyPath), historyPosts);
        // QTRY_COMPARE stops at the first match. The pause gives a surplus post time to arrive,
        // and the second comparison then catches it.
        QTest::qWait(20);
        QCOMPARE(server().countOf("POST", historyPath), historyPosts);
    }

    // last() needs a non-empty list, so call this after settle has confirmed at least one post.
    QJsonObject lastHistoryBody() { return server().requestsTo(historyPath).last().json().toObject(); }

private slots:
    void init()
    {
        fixture = std::make_unique<SessionFixture>();
        // Book 10 ends at chapter 2 and book 20 at chapter 3. The chapters are JSON numbers here,
        // while the state is expected to hold them as strings.
        chapters = {{10, QJsonArray{1, 2}}, {20, QJsonArray{1, 2, 3}}};
        slowChapters.clear();
        server().onJson("GET", api + "/scriptures/types", 200,
                        ok(QJsonArray{QJsonObject{{"id", 1}, {"name", "Versi A"}},
                                      QJsonObject{{"id", 2}, {"name", "Versi B"}}}));
        server().onJson("GET", api + "/scriptures/books", 200,
                        ok(QJsonArray{QJsonObject{{"id", 10}, {"abbr", "Kej"}, {"name", "Kejadian"}},
                                      QJsonObject{{"id", 20}, {"abbr", "Kel"}, {"name", "Keluaran"}}}));
        // The captured group is the book id. An id absent from the map gives a 503, but an id
        // mapped to an empty array gives a successful empty list, and the two cases lead to
        // different outcomes.
        server().onPattern("GET", api + "/scriptures/books/([0-9]+)/chapters", [this](const RecordedRequest& r) {
            const int book = r.match.captured(1).toInt();
            if (!chapters.contains(book))
                return FakeResponse::json(503, QJsonObject{});
            return FakeResponse::json(200, ok(chapters.value(book)));
        });
        // The requested book and chapter are echoed into the verses, so versesOf reveals which
        // request the shown verses came from. The ids stay distinct: book 20, chapter 3, verse 2
        // gives 20000 + 30 + 2 = 20032.
        server().on("GET", versesPath, [this](const RecordedRequest& r) {
            const int book = r.query.queryItemValue("scripture_book_id").toInt();
            const QString chapter = r.query.queryItemValue("chapter");
            QJsonArray verses;
            for (int v = 1; v <= 2; ++v)
                verses.append(QJsonObject{{"id", book * 1000 + chapter.toInt() * 10 + v},
                                          {"scripture_book_id", book},
                                          {"chapter", chapter},
                                          {"verse", QString::number(v)},
                                          {"text", "Ayat"}});
            FakeResponse response = FakeResponse::json(200, ok(verses));
            // value() returns 0 for a chapter that is not listed, which means no added delay.
            response.delayMs = slowChapters.value(chapter);
            return response;
        });
        server().on("POST", historyPath, [](const RecordedRequest& r) {
            return FakeResponse::json(200, ok(r.json().toObject()));
        });
        serveLastRead(200, R"({"data":null})");
    }

    void cleanup() { fixture.reset(); }

    // The chain versions -> last read -> books -> chapters -> verses, with one
    // verse load and one history entry at its end.
    void startChain_data()
    {
        QTest::addColumn<bool>("signedIn");
        QTest::addColumn<int>("lastReadStatus");
        QTest::addColumn<QByteArray>("lastRead");
        QTest::addColumn<QString>("expected");

        QTest::newRow("no last read") << true << 200 << QByteArray(R"({"data":null})") << "1/10/1";
        // The stored position names version 2, yet version 1 is expected, because without a token
        // the last read must not be asked for.
        QTest::newRow("signed out") << false << 200 << QByteArray(R"({"data":{"scripture_type_id":2}})") << "1/10/1";
        // A failing last read counts as having none: the chain goes on from the first version and
        // no error is shown.
        QTest::newRow("last read failing") << true << 500 << QByteArray(R"({"meta":{"status":500}})") << "1/10/1";
        // The chapter is a JSON number here and a string in the rows below; both forms must find
        // chapter "3".
        QTest::newRow("last read found")
            << true << 200 << QByteArray(R"({"data":{"scripture_type_id":2,"book_id":20,"chapter":3}})") << "2/20/3";
        // Version 9 is not among the two served, so the first one is taken, while book 20 and
        // chapter 3 survive the fallback.
        QTest::newRow("version missing: book and chapter still looked for")
            << true << 200 << QByteArray(R"({"data":{"scripture_type_id":9,"book_id":20,"chapter":"3"}})") << "1/20/3";
        // Book 99 falls back to book 10. Chapter 2 exists there too, so it is kept instead of
        // dropping to chapter 1.
        QTest::newRow("book missing: first book, its last-read chapter when it has it")
            << true << 200 << QByteArray(R"({"data":{"scripture_type_id":2,"book_id":99,"chapter":"2"}})") << "2/10/2";
        // Book 10 has chapters 1 and 2, so 7 falls back to 1.
        QTest::newRow("chapter missing: first chapter")
            << true << 200 << QByteArray(R"({"data":{"scripture_type_id":1,"book_id":10,"chapter":"7"}})") << "1/10/1";
    }

    void startChain()
    {
        QFETCH(bool, signedIn);
        QFETCH(int, lastReadStatus);
        QFETCH(QByteArray, lastRead);
        QFETCH(QString, expected);

        // The token has to go before start, since the chain decides from it whether to request the
        // last read.
        if (!signedIn)
            runTask(fixture->store().clearToken());
        serveLastRead(lastReadStatus, lastRead);
        AlkitabNotifier& notifier = start();
        settle(notifier, 1);

        const AlkitabState& s = notifier.state();
        QCOMPARE(position(s), expected);
        // section('/', 1) drops the version: "2/20/3" becomes "20/3", the form versesOf returns.
        QCOMPARE(versesOf(s), expected.section('/', 1));
        QCOMPARE(s.types.size(), 2);
        QCOMPARE(s.books.size(), 2);
        QCOMPARE(s.error, std::nullopt);
        QCOMPARE(server().countOf("GET", api + "/user/last-read"), signedIn ? 1 : 0);
        // A single load shows that the chain waits for the last read instead of first loading a
        // default chapter and then moving on.
        QCOMPARE(server().countOf("GET", versesPath), 1);
        // The posted entry must name the same place as the state. toString() yields an empty
        // string for a JSON number, so this also requires the chapter to be sent as a string.
        const QJsonObject history = lastHistoryBody();
        QCOMPARE(QStringLiteral("%1/%2/%3")
                     .arg(history.value("scripture_type_id").toInt())
                     .arg(history.value("book_id").toInt())
                     .arg(history.value("chapter").toString()),
                 expected);
        QCOMPARE(notifier.versesModel()->count(), 2);
    }

    // A failed chapter load ends the chain: the error, the books kept, no
    // verse load, no history entry.
    void failureMidChain()
    {
        // Without its entry, book 10 answers the chapter request with a 503.
        chapters.remove(10);
        AlkitabNotifier& notifier = start();
        // Waiting for the error first proves the chain has run this far; settle with zero posts
        // could not show that.
        QTRY_VERIFY(notifier.state().error.has_value());
        settle(notifier, 0);
        const AlkitabState& s = notifier.state();
        QCOMPARE(*s.error, QStringLiteral("Gagal memuat daftar pasal: HTTP status 503"));
        // The version and book chosen before the failure stay selected, and the chapter remains
        // unset.
        QCOMPARE(position(s), QStringLiteral("1/10/-"));
        QCOMPARE(s.books.size(), 2);
        QVERIFY(s.chapters.isEmpty());
        QCOMPARE(server().countOf("GET", versesPath), 0);
        QVERIFY(notifier.hasError());
    }

    void bookWithoutChapters()
    {
        // An empty list is a successful answer, unlike a removed entry, so the chain stops here
        // without an error.
        chapters[10] = QJsonArray();
        AlkitabNotifier& notifier = start();
        // The arrived chapter request is the sign that the chain has reached this book, as neither
        // an error nor a post will follow.
        QTRY_COMPARE(server().countOf("GET", api + "/scriptures/books/10/chapters"), 1);
        settle(notifier, 0);
        QCOMPARE(position(notifier.state()), QStringLiteral("1/10/-"));
        QCOMPARE(notifier.state().error, std::nullopt);
        QCOMPARE(server().countOf("GET", versesPath), 0);
    }

    // Across a book boundary one chapter list, one verse load and one
    // history entry; at either end of the books nothing happens; the
    // selected book or chapter does not reload.
    void movesAcrossBooks()
    {
        // The start is the last chapter of book 10, so the first move in the table crosses into
        // book 20.
        serveLastRead(200, R"({"data":{"scripture_type_id":1,"book_id":10,"chapter":"2"}})");
        AlkitabNotifier& notifier = start();
        settle(notifier, 1);
        QCOMPARE(position(notifier.state()), QStringLiteral("1/10/2"));

        // run is a function and not a task, so the notifier is called when the loop reaches the
        // row and not while the table is being built.
        struct Move
        {
            const char* name;
            std::function<QCoro::Task<>()> run;
            QString position;
            int chapterLoads;
            int verseLoads;
        };
        // The order of the rows matters, since each starts where the previous one ended: 10/2,
        // next to 20/1, back to 10/2, back to 10/1, and so on. Going back over a book's start
        // lands on the last chapter of the book before it.
        const Move moves[] = {
            {"next over the end of a book", [&] { return notifier.nextChapter(); }, "1/20/1", 1, 1},
            {"previous over the start of a book", [&] { return notifier.previousChapter(); }, "1/10/2", 1, 1},
            {"previous inside a book", [&] { return notifier.previousChapter(); }, "1/10/1", 0, 1},
            {"previous at the first chapter of the first book", [&] { return notifier.previousChapter(); }, "1/10/1", 0, 0},
            {"the selected chapter", [&] { return notifier.selectChapter("1"); }, "1/10/1", 0, 0},
            {"the selected book", [&] { return notifier.selectBook(notifier.state().books.first()); }, "1/10/1", 0, 0},
            {"another book", [&] { return notifier.selectBook(notifier.state().books.last()); }, "1/20/1", 1, 1},
            {"another chapter", [&] { return notifier.selectChapter("3"); }, "1/20/3", 0, 1},
            {"next at the last chapter of the last book", [&] { return notifier.nextChapter(); }, "1/20/3", 0, 0},
        };
        for (const Move& move : moves) {
            // Clearing the log makes the counts below belong to this move alone.
            server().clearLog();
            runTask(move.run());
            // A move that loads verses posts one history entry and a move that loads none posts
            // nothing, so the same number serves for both.
            settle(notifier, move.verseLoads);
            QVERIFY2(position(notifier.state()) == move.position, move.name);
            QVERIFY2(versesOf(notifier.state()) == move.position.section('/', 1), move.name);
            int chapterLoads = 0;
            // Matching the end of the path counts chapter lists of whichever book was asked for,
            // including one that should not have been.
            for (const auto& r : server().requests())
                chapterLoads += r.path.endsWith("/chapters") ? 1 : 0;
            QVERIFY2(chapterLoads == move.chapterLoads, move.name);
            QVERIFY2(server().countOf("GET", versesPath) == move.verseLoads, move.name);
            // Without a verse load the cleared log holds no history post, and lastHistoryBody
            // would have nothing to return.
            if (move.verseLoads)
                QVERIFY2(lastHistoryBody().value("chapter").toString() == move.position.section('/', 2), move.name);
        }
    }

    // Another version empties the books, chapters and verses and the book
    // and chapter chosen at once, before its own books arrive; then its
    // first book's first chapter.
    void anotherVersionStartsEmpty()
    {
        AlkitabNotifier& notifier = start();
        settle(notifier, 1);
        server().clearLog();
        // Withholding the books keeps the move halfway, so the state between the choice and the
        // answer can be inspected.
        server().on("GET", api + "/scriptures/books", [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(
                200, ok(QJsonArray{QJsonObject{{"id", 20}, {"abbr", "Kel"}, {"name", "Keluaran"}}})));
        });
        // startTask returns while the move is still open. runTask would wait for an answer that is
        // released further down.
        auto moving = startTask(notifier.selectType(notifier.state().types.last()));
        // The checks below follow without waiting, so the old content has to be gone before the
        // move first suspends.
        const AlkitabState& s = notifier.state();
        QCOMPARE(position(s), QStringLiteral("2/-/-"));
        QVERIFY(s.books.isEmpty());
        QVERIFY(s.chapters.isEmpty());
        QVERIFY(s.verses.isEmpty());
        QCOMPARE(notifier.booksModel()->count(), 0);
        // The request must have reached the server before the release, or there would be no held
        // answer to send.
        QTRY_COMPARE(server().withheldCount(), 1);
        server().releaseWithheld();
        QTRY_VERIFY(moving->done);
        settle(notifier, 1);
        // The replaced route offers book 20 alone, which makes it the first book of version 2.
        QCOMPARE(position(notifier.state()), QStringLiteral("2/20/1"));
        QCOMPARE(notifier.state().chapters, QStringList({"1", "2", "3"}));
        QCOMPARE(versesOf(notifier.state()), QStringLiteral("20/1"));
    }

    // A failed verse load shows its text and records nothing; loading the
    // chapter again clears it.
    void aFailedVerseLoad()
    {
        AlkitabNotifier& notifier = start();
        settle(notifier, 1);
        server().clearLog();
        server().on("GET", versesPath, [](const RecordedRequest&) { return FakeResponse::json(503, QJsonObject{}); });
        runTask(notifier.selectChapter("2"));
        settle(notifier, 0);
        QCOMPARE(notifier.state().error, std::optional<QString>("Gagal memuat ayat Alkitab: HTTP status 503"));
        // The selection moves to chapter 2 although its verses failed, and that is what lets the
        // plain reload below fetch the right chapter.
        QCOMPARE(position(notifier.state()), QStringLiteral("1/10/2"));
        QVERIFY(notifier.state().verses.isEmpty());

        server().on("GET", versesPath, [](const RecordedRequest&) {
            return FakeResponse::json(200, ok(QJsonArray{QJsonObject{{"id", 1}, {"scripture_book_id", 10},
                                                                     {"chapter", "2"}, {"verse", "1"}}}));
        });
        // fetchVerses loads the selected chapter again without a move. Selecting "2" once more
        // would not do, as the selected chapter does not reload.
        runTask(notifier.fetchVerses());
        // The log was cleared before the failure, so this one post belongs to the successful
        // retry.
        settle(notifier, 1);
        QCOMPARE(notifier.state().error, std::nullopt);
        QCOMPARE(versesOf(notifier.state()), QStringLiteral("10/2"));
    }

    // Two quick moves: the first chapter's verses answer last and are
    // dropped; only the second chapter shows and is recorded.
    void fastDoubleMove()
    {
        serveLastRead(200, R"({"data":{"scripture_type_id":1,"book_id":20,"chapter":"1"}})");
        AlkitabNotifier& notifier = start();
        settle(notifier, 1);
        server().clearLog();
        // Chapter 2 answers after 300 ms and chapter 3 without a delay, which reverses the order
        // in which the two loads were started.
        slowChapters["2"] = 300;

        // Publications without verses are skipped, since a move may publish an empty list while it
        // loads. The final comparison also fixes the count: one publication with verses, and no
        // second one when the late answer arrives.
        QStringList shown;
        connect(&notifier, &AlkitabNotifier::stateChanged, this, [&] {
            if (const QString owner = versesOf(notifier.state()); !owner.isEmpty())
                shown << owner;
        });
        // Neither task is awaited before the other starts. The second call reaches chapter 3
        // because the first has already moved the selection from 1 to 2 before its verses arrive.
        auto first = startTask(notifier.nextChapter());
        auto second = startTask(notifier.nextChapter());
        QTRY_VERIFY(first->done && second->done);
        // Both loads are sent, so the overtaken one is not prevented; its answer is ignored on
        // arrival.
        QCOMPARE(server().countOf("GET", versesPath), 2);
        settle(notifier, 1);
        QCOMPARE(position(notifier.state()), QStringLiteral("1/20/3"));
        QCOMPARE(versesOf(notifier.state()), QStringLiteral("20/3"));
        QCOMPARE(lastHistoryBody().value("chapter").toString(), QStringLiteral("3"));
        // No publication ever showed chapter 2's verses.
        QCOMPARE(shown, QStringList({"20/3"}));
        // The late answer to the first load must not leave the loading flag set.
        QVERIFY(!notifier.state().isLoadingVerses);
    }

    // The target verse and the session end, which leaves the position.
    void targetVerseAndSessionEnd()
    {
        AlkitabNotifier& notifier = start();
        settle(notifier, 1);
        notifier.setTargetVerse("12");
        QCOMPARE(notifier.state().targetVerse, std::optional<QString>("12"));
        QCOMPARE(notifier.targetVerse(), QStringLiteral("12"));
        fixture->sessions().announceSessionEnded(SessionEnd::SignedOut);
        // The check follows the announcement directly: the reading position is kept, whereas the
        // archive and search holders are emptied by the same event.
        QCOMPARE(position(notifier.state()), QStringLiteral("1/10/1"));
        notifier.clearTargetVerse();
        QCOMPARE(notifier.state().targetVerse, std::nullopt);
    }
};

// Runs the tests under a QCoreApplication, without a GUI. The moc include below is needed because
// the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(AlkitabNotifierTest)
#include "tst_alkitab_notifier.moc"
