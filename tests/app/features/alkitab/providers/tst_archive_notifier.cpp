// The archive and search holders over the real archive client and the fake
// server: optimistic highlights and their rollback, notes, a failed load's
// error, the 20-entry history, the search, and the reset at a session end.
#include "../alkitab_test_support.h"

#include "session_fixture.h"

#include "features/alkitab/providers/alkitab_provider.h"
#include "features/alkitab/providers/archive_provider.h"
#include "features/alkitab/providers/search_provider.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// Exercises the ArchiveNotifier and SearchNotifier of a SessionFixture's container against
// scripted answers, comparing the state before and after the server replies. init loads a small
// archive and then clears the request log, so a test starts with known content and request counts
// of zero. The archive member stands for the server's stored data: the default route reads it at
// request time, and a test edits it to change what the next load brings. Withheld answers open the
// gap in which optimistic changes are visible; a test starts a task, checks the state, waits for
// the held request and then releases it.
const QString api = QStringLiteral("/api/v1");

// Some tests below answer HTTP 200 with another status under meta, so success here means that both
// statuses are 200.
QJsonObject ok(const QJsonValue& data)
{
    return QJsonObject{{"data", data}, {"meta", QJsonObject{{"status", 200}}}};
}

// Book 3 and chapter "1" are fixed and match the arguments of the saves and deletes in the tests.
// The nested abbreviation is what shows up as "Mzm" at the end of a described highlight.
QJsonObject highlightJson(const QString& id, const QStringList& verses, const QString& color)
{
    return QJsonObject{{"id", id},   {"book_id", 3},        {"chapter", "1"}, {"verses", QJsonArray::fromStringList(verses)},
                       {"color", color}, {"reference", "Mzm 1"}, {"book", QJsonObject{{"abbr", "Mzm"}}}};
}

// An entry reads id:verses:colour:abbreviation, as in "h1:1,2,3:4294947770:Mzm", and entries are
// joined by ";" in list order, so a comparison also covers their order.
QString highlights(const ArchiveState& s)
{
    QStringList out;
    for (const UserHighlight& h : s.highlights)
        out << alkitab_test::describeHighlight(h);
    return out.join(';');
}

} // namespace

// The fixture is rebuilt around each test and data row, so routes replaced in one do not reach the
// next.
class ArchiveNotifierTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<SessionFixture> fixture;
    // Replacing a key here changes the next load without registering the route again.
    QJsonObject archive;

    FakeApiServer& server() { return fixture->server; }
    ArchiveNotifier& notifier() { return fixture->container().read(archive_provider::archiveProvider); }

    // Called by init, and again by a test that has put a failing answer on this route and wants
    // the normal one back.
    void serveArchive()
    {
        server().on("GET", api + "/user/archives", [this](const RecordedRequest&) {
            return FakeResponse::json(200, ok(archive));
        });
    }

private slots:
    void init()
    {
        fixture = std::make_unique<SessionFixture>();
        // One highlight over three verses allows both a partial and a full delete, and the note on
        // verse 1 gives a save something to replace.
        archive = QJsonObject{{"highlights", QJsonArray{highlightJson("h1", {"1", "2", "3"}, "4294947770")}},
                              {"notes", QJsonArray{QJsonObject{{"id", "n1"}, {"book_id", 3}, {"chapter", "1"},
                                                               {"verses", QJsonArray{"1"}}, {"title", "Lama"}}}},
                              {"history", QJsonArray()}};
        serveArchive();
        runTask(notifier().fetchArchives());
        // Confirms the starting point, so that a failed first load is not mistaken for a fault in
        // the test that follows.
        QCOMPARE(highlights(notifier().state()), QStringLiteral("h1:1,2,3:4294947770:Mzm"));
        // Drops the load above from the log; a count of one archive request later on therefore
        // means a reload.
        server().clearLog();
    }

    void cleanup() { fixture.reset(); }

    // A save on exactly the verses of a highlight replaces it at once; the
    // stored record then takes the temporary one's place. Overlapping verses
    // add a second highlight.
    void saveHighlight()
    {
        // The temporary highlight takes the clock's milliseconds as its id. Reading them
        // beforehand works as long as the fixture's clock stands still until the save.
        const qint64 now = fixture->platform.clock->now().toMSecsSinceEpoch();
        // The id is built from the verses, so {"1","2","3"} is stored as "s123" and {"3","4"} as
        // "s34". This tells a stored record from a temporary one.
        server().on("POST", api + "/user/highlights", [](const RecordedRequest& r) {
            const QJsonObject body = r.json().toObject();
            QStringList verses;
            for (const auto& v : body.value("verses").toArray())
                verses << v.toString();
            return FakeResponse::withheld(
                FakeResponse::json(200, ok(highlightJson("s" + verses.join(""), verses, body.value("color").toString()))));
        });
        auto recolour = startTask(notifier().saveHighlight(3, "1", "4290436075", "Mzm 1:1-3", {"1", "2", "3"}));
        // Checked before the server has answered. The closing "-" shows that the temporary record
        // has no book abbreviation yet.
        QCOMPARE(highlights(notifier().state()), QStringLiteral("%1:1,2,3:4290436075:-").arg(now));
        QTRY_COMPARE(server().withheldCount(), 1);
        server().releaseWithheld();
        QTRY_VERIFY(recolour->done);
        QCOMPARE(recolour->value, std::optional<bool>(true));
        // The id and the abbreviation now come from the server's record, and the list still has a
        // single entry.
        QCOMPARE(highlights(notifier().state()), QStringLiteral("s123:1,2,3:4290436075:Mzm"));

        // Verse 3 is shared with the first highlight, but the verse sets differ, so nothing is
        // replaced and the new entry goes to the end.
        auto overlap = startTask(notifier().saveHighlight(3, "1", "4294947770", "Mzm 1:3-4", {"3", "4"}));
        QCOMPARE(notifier().state().highlights.size(), 2);
        QTRY_COMPARE(server().withheldCount(), 1);
        server().releaseWithheld();
        QTRY_VERIFY(overlap->done);
        QCOMPARE(highlights(notifier().state()), QStringLiteral("s123:1,2,3:4290436075:Mzm;s34:3,4:4294947770:Mzm"));
    }

    // A refused save or delete is undone by a reload from the server; the
    // result is false and no error is set.
    void highlightRollback_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("shownAtOnce");
        // The leading number is the time that the test sets on the clock, which makes the
        // temporary id known in advance.
        QTest::newRow("save over a highlight") << false << "1767603600000:1,2,3:4290436075:-";
        // Taking verse 2 out of 1,2,3 leaves 1,3 under the same id and colour.
        QTest::newRow("delete of one verse") << true << "h1:1,3:4294947770:Mzm";
    }

    void highlightRollback()
    {
        QFETCH(bool, deleting);
        QFETCH(QString, shownAtOnce);

        // The time must be set before the save, because the temporary id is taken from it.
        fixture->platform.clock->setNow(QDateTime::fromMSecsSinceEpoch(1767603600000));
        const QByteArray method = deleting ? "DELETE" : "POST";
        // The HTTP status is 200 and the refusal stands in meta alone, so the client has to look
        // into the body to notice it.
        server().on(method, api + "/user/highlights", [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{{"meta", QJsonObject{{"status", 500}}}}));
        });
        auto task = deleting ? startTask(notifier().deleteHighlight(3, "1", {"2"}))
                             : startTask(notifier().saveHighlight(3, "1", "4290436075", "Mzm 1:1-3", {"1", "2", "3"}));
        // Both actions change the list before the server has answered, which gives the rollback
        // something to undo.
        QCOMPARE(highlights(notifier().state()), shownAtOnce);
        QTRY_COMPARE(server().withheldCount(), 1);
        server().releaseWithheld();
        QTRY_VERIFY(task->done);
        QCOMPARE(task->value, std::optional<bool>(false));
        // The reload may still be under way when the task is done, hence the waiting comparisons
        // here and on the next line.
        QTRY_COMPARE(server().countOf("GET", api + "/user/archives"), 1);
        // The archive was not edited, so the reload brings back the original three verses and
        // colour.
        QTRY_COMPARE(highlights(notifier().state()), QStringLiteral("h1:1,2,3:4294947770:Mzm"));
        QCOMPARE(notifier().state().error, std::nullopt);
    }

    // Deleting every verse removes the highlight at once; a success reloads.
    void deleteHighlight()
    {
        // The stored data is emptied as the delete arrives. Otherwise the reload after the success
        // would bring the highlight back.
        server().on("DELETE", api + "/user/highlights", [this](const RecordedRequest&) {
            archive.insert("highlights", QJsonArray());
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{{"meta", QJsonObject{{"status", 200}}}}));
        });
        auto task = startTask(notifier().deleteHighlight(3, "1", {"1", "2", "3"}));
        QVERIFY(notifier().state().highlights.isEmpty());
        // The list model has to follow the state at once, not after the reload.
        QCOMPARE(notifier().highlightsModel()->count(), 0);
        QTRY_COMPARE(server().withheldCount(), 1);
        server().releaseWithheld();
        QTRY_VERIFY(task->done);
        QCOMPARE(task->value, std::optional<bool>(true));
        // A plain comparison is enough here: on success the reload request has already reached the
        // server when the task finishes.
        QCOMPARE(server().countOf("GET", api + "/user/archives"), 1);
    }

    // Notes: a save on the same verses replaces, on others appends; a failed
    // save or delete keeps the list and sets the error.
    void notes()
    {
        // The stored id is "n" plus the first verse, so the note on verse 2 becomes "n2", the id
        // deleted further down.
        server().on("POST", api + "/user/notes", [](const RecordedRequest& r) {
            QJsonObject stored = r.json().toObject();
            stored.insert("id", "n" + stored.value("verses").toArray().first().toString());
            return FakeResponse::json(200, ok(stored));
        });
        // The archive already holds the note "Lama" on verse 1, so this save takes its place and
        // the next one is added behind it.
        QVERIFY(runTask(notifier().saveNote(3, "1", "Isi baru", "Mzm 1:1", "Baru", {"1"})));
        QVERIFY(runTask(notifier().saveNote(3, "1", "Isi", "Mzm 1:2", "Dua", {"2"})));
        QStringList titles;
        for (const UserNote& n : notifier().state().notes)
            titles << n.title;
        QCOMPARE(titles, QStringList({"Baru", "Dua"}));

        // The answer holds a general message and one for the field; the field's text is the one
        // expected as the error.
        server().onJson("POST", api + "/user/notes", 422,
                        QJsonObject{{"message", "Data tidak valid."},
                                    {"errors", QJsonObject{{"content", QJsonArray{"Isi terlalu panjang."}}}}});
        QVERIFY(!runTask(notifier().saveNote(3, "1", "Isi", "Mzm 1:3", "Tiga", {"3"})));
        QCOMPARE(notifier().state().notes.size(), 2);
        QCOMPARE(notifier().state().error, std::optional<QString>("Isi terlalu panjang."));
        QVERIFY(!notifier().state().isLoading);

        // Another refusal inside an HTTP 200, this time with its text under meta.
        server().onJson("DELETE", api + "/user/notes/n2", 200,
                        QJsonObject{{"meta", QJsonObject{{"status", 403}, {"message", "Tidak boleh."}}}});
        QVERIFY(!runTask(notifier().deleteNote("n2")));
        QCOMPARE(notifier().state().notes.size(), 2);
        QCOMPARE(notifier().state().error, std::optional<QString>("Tidak boleh."));
        QVERIFY(!notifier().state().isLoading);

        // The same delete now succeeds, and it must also clear the error left by the refusal.
        server().onJson("DELETE", api + "/user/notes/n2", 200, QJsonObject{{"meta", QJsonObject{{"status", 200}}}});
        QVERIFY(runTask(notifier().deleteNote("n2")));
        QCOMPARE(notifier().state().notes.size(), 1);
        QCOMPARE(notifier().state().error, std::nullopt);
    }

    // A failed load keeps the lists and sets the error, which is also the
    // load's error until the next load starts.
    void failedLoad()
    {
        // HTTP 200 with nothing but this message counts as an ended session, and the user sees a
        // different text from the one the server sent.
        server().onJson("GET", api + "/user/archives", 200, QJsonObject{{"message", "Unauthenticated."}});
        runTask(notifier().fetchArchives());
        QCOMPARE(notifier().state().error,
                 std::optional<QString>("Sesi Anda telah berakhir. Silakan login kembali."));
        QCOMPARE(notifier().state().highlights.size(), 1);
        QCOMPARE(notifier().errorText(), QStringLiteral("Sesi Anda telah berakhir. Silakan login kembali."));
        QCOMPARE(notifier().state().loadError, notifier().state().error);

        // A failed note save has its own error; the load's stays.
        server().onJson("POST", api + "/user/notes", 422, QJsonObject{{"message", "Judul terlalu panjang."}});
        QVERIFY(!runTask(notifier().saveNote(3, "1", "Isi", "Mzm 1:1", "Judul", {"1"})));
        QCOMPARE(notifier().state().error, std::optional<QString>("Judul terlalu panjang."));
        QCOMPARE(notifier().state().loadError,
                 std::optional<QString>("Sesi Anda telah berakhir. Silakan login kembali."));

        // The next load starts without it.
        serveArchive();
        runTask(notifier().fetchArchives());
        QCOMPARE(notifier().state().loadError, std::nullopt);
    }

    // The history holds 20 entries, newest first; a chapter read again moves
    // to the front; a failed entry changes nothing.
    void history()
    {
        // Chapter 1 comes first and therefore counts as the newest, chapter 20 as the oldest.
        QJsonArray twenty;
        for (int c = 1; c <= 20; ++c)
            twenty.append(QJsonObject{{"scripture_type_id", 1}, {"book_id", 3}, {"chapter", QString::number(c)}});
        archive.insert("history", twenty);
        runTask(notifier().fetchArchives());
        server().on("POST", api + "/user/reading-history", [](const RecordedRequest& r) {
            return FakeResponse::json(200, ok(r.json().toObject()));
        });
        // The state is read anew on each call, so the same lambda serves after every save.
        const auto chapters = [this] {
            QStringList out;
            for (const UserReadingHistory& h : notifier().state().history)
                out << h.chapter;
            return out;
        };

        // The list is already full: 21 goes to the front and 20 falls off the end, leaving 19 as
        // the last.
        runTask(notifier().saveHistory(3, "21", 1));
        QCOMPARE(chapters().size(), 20);
        QCOMPARE(chapters().first(), QStringLiteral("21"));
        QCOMPARE(chapters().last(), QStringLiteral("19"));

        // Chapter 10 is taken from its old place and put in front, so the length stays 20 and the
        // list begins 10, 21, 1.
        runTask(notifier().saveHistory(3, "10", 1));
        QCOMPARE(chapters().size(), 20);
        QCOMPARE(chapters().mid(0, 3), QStringList({"10", "21", "1"}));
        QCOMPARE(chapters().count("10"), 1);

        // The same chapter of another version is another entry.
        runTask(notifier().saveHistory(3, "10", 2));
        // Two entries named 10 stand side by side, one for version 2 and one for version 1, so the
        // version is part of what makes an entry the same.
        QCOMPARE(chapters().mid(0, 2), QStringList({"10", "10"}));

        server().onJson("POST", api + "/user/reading-history", 503, QJsonObject{});
        // This has to be a copy. A reference would compare the state with itself and pass whatever
        // happened.
        const ArchiveState before = notifier().state();
        // Chapter 5 is in the list, so moving it to the front before the server's answer would
        // show up as a difference.
        runTask(notifier().saveHistory(3, "5", 1));
        QCOMPARE(notifier().state(), before);
    }

    // The search: the query as typed, a search only on request with the
    // trimmed query, no request for a blank one, results kept on failure.
    void search()
    {
        SearchNotifier& search = fixture->container().read(search_provider::searchProvider);
        // The query decides the answer, so one route serves both the successful and the failing
        // search.
        server().on("GET", api + "/scriptures/search", [](const RecordedRequest& r) {
            if (r.query.queryItemValue("q") == "gagal")
                return FakeResponse::json(503, QJsonObject{});
            return FakeResponse::json(
                200, ok(QJsonArray{QJsonObject{{"id", 5}, {"chapter", "1"}, {"verse", "2"}, {"text", "Pagi yang baru."}}}));
        });
        QSignalSpy changes(&search, &SearchNotifier::stateChanged);
        // Three spaces trim to nothing, so executeSearch ends without a request.
        search.updateQuery("   ");
        runTask(search.executeSearch());
        QCOMPARE(server().countOf("GET", api + "/scriptures/search"), 0);

        search.updateQuery("  pagi ");
        runTask(search.executeSearch());
        QCOMPARE(server().requestsTo(api + "/scriptures/search").last().query.queryItemValue("q"), QStringLiteral("pagi"));
        QCOMPARE(search.state().results.size(), 1);
        // The fixture starts signed in, yet the search request must not carry the token.
        QVERIFY(server().requestsTo(api + "/scriptures/search").last().header("authorization").isEmpty());

        changes.clear();
        // The text equals the current query, surrounding spaces included, so no change may be
        // signalled.
        search.updateQuery("  pagi ");
        QCOMPARE(changes.size(), 0);

        search.updateQuery("gagal");
        // A different query drops the old results at once, before a search is requested.
        QVERIFY(search.state().results.isEmpty());
        runTask(search.executeSearch());
        QCOMPARE(search.state().error, std::optional<QString>("Pencarian gagal: HTTP status 503"));
        QVERIFY(!search.isLoading());
    }

    // A session end empties the archive and the search, drops answers to
    // requests of the ended session.
    void sessionEnd()
    {
        // Reading the provider here creates the search holder before the session ends, so that it
        // has something to lose.
        SearchNotifier& search = fixture->container().read(search_provider::searchProvider);
        server().on("GET", api + "/scriptures/search", [](const RecordedRequest&) {
            return FakeResponse::json(200, ok(QJsonArray{QJsonObject{{"id", 5}}}));
        });
        search.updateQuery("kasih");
        runTask(search.executeSearch());
        QCOMPARE(search.state().results.size(), 1);

        // Withholding this answer leaves a request of the old session open across its end.
        server().on("GET", api + "/user/archives", [this](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, ok(archive)));
        });
        auto late = startTask(notifier().fetchArchives());
        // The session may end only after the request has arrived; otherwise there would be no late
        // answer to drop.
        QTRY_COMPARE(server().withheldCount(), 1);

        fixture->sessions().announceSessionEnded(SessionEnd::SignedOut);
        // Both holders must equal a freshly constructed state right after the announcement,
        // without waiting, and their list models must be empty too.
        QCOMPARE(notifier().state(), ArchiveState());
        QCOMPARE(search.state(), SearchState());
        QCOMPARE(notifier().highlightsModel()->count(), 0);
        QCOMPARE(search.resultsModel()->count(), 0);

        server().releaseWithheld();
        // The overtaken task still has to finish, although its result is no longer used.
        QTRY_VERIFY(late->done);
        // The late answer contains the highlight and the note of the ended session, and neither
        // may reappear.
        QCOMPARE(notifier().state(), ArchiveState());
    }
};

// No GUI is needed, so a QCoreApplication runs the tests; the moc include below belongs to the
// Q_OBJECT class defined above.
QTEST_GUILESS_MAIN(ArchiveNotifierTest)
#include "tst_archive_notifier.moc"
