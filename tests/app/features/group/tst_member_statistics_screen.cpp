// The member statistics page against the fake server: the request, a reply
// shown, a 401 (session ended, still loading), other replies with and
// without their top-level message, a server error, no connection, the retry
// and the pull showing the indicator before the data, the sheets, and a page
// closed while loading.
#include "features/group/presentation/statistics/member_statistics_screen.h"

#include "session_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

#include <tuple>

namespace {

// The ids 7/1 and 4? must arrive percent-encoded. Left as they are, the slash would add a path
// segment and the question mark would start a query, and the fake server would have no answer for
// the request.
const QString statisticsPath = QStringLiteral("/api/v1/groups/7%2F1/members/4%3F/statistics");

// The reply covers several cases at once: a day with attendance, one without, one with no status,
// and a second group with neither weeks nor numbers. The tests rely on its indices and totals, so
// changes here must be carried over to them.
QJsonObject sampleData()
{
    return QJsonDocument::fromJson(R"({
        "user": {"name": "Rina Sari", "profile_picture": null},
        "overall": {"active_groups": 2, "khatam": 1, "total_on_time": 2, "total_late": 1, "total_given": 3,
                    "all_time_streak": 1234, "scripture": {"books_read": 3, "chapters_read": 1500, "verses_read": 1234567}},
        "groups": [
          {"group": {"name": "Grup Pagi", "start_date": "2026-01-05"},
           "summary": {"total_on_time": 2, "total_late": 1, "total_missed": 1, "longest_streak": 2},
           "weeks": [{"week": 1, "days": [
              {"day": 1, "status": "on_time", "date": "2026-01-05", "menu_text": "Mazmur 1", "completed_at": "2026-01-05T06:10:00Z"},
              {"day": 2, "status": "missed", "date": "2026-01-06"},
              {"day": 3, "date": "2026-01-07"}]}],
           "is_current": true},
          {"group": {"name": "Pemuda"}, "summary": {}, "weeks": []}]})")
        .object();
}

// The page is built together with its fixture but asks for nothing until initState(). That leaves
// room to set the server's answer first, then load, then look at the state.
struct Harness
{
    explicit Harness(MemberStatisticsArgs args = defaultArgs())
    {
        state = std::make_unique<MemberStatisticsScreenState>(f.container(), f.platform.navigator, f.platform.notices,
                                                              std::move(args));
    }
    // The page goes first because it was built with the fixture's container, navigator and
    // notices. The order of the members below gives the same result.
    ~Harness() { state.reset(); }

    static MemberStatisticsArgs defaultArgs()
    {
        return {QStringLiteral("7/1"), QStringLiteral("4?"), QStringLiteral("Rina"), std::nullopt};
    }
    // The handler runs later, when the request arrives, so it captures status and body by value.
    void answer(int status, const QJsonValue& body)
    {
        f.server.on("GET", statisticsPath, [status, body](const RecordedRequest&) { return FakeResponse::json(status, body); });
    }
    void answerData(const QJsonObject& data = sampleData()) { answer(200, QJsonObject{{"data", data}}); }
    // QTRY_VERIFY runs the event loop while it waits, which lets the request and its reply
    // through. It cannot be used where loading never ends, as after a 401.
    void load()
    {
        state->initState();
        QTRY_VERIFY(!state->isLoading());
    }

    SessionFixture f;
    std::unique_ptr<MemberStatisticsScreenState> state;
};

} // namespace

class MemberStatisticsScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void aReplyIsShown()
    {
        Harness h;
        h.answerData();
        // The page counts as loading from the start, before initState() has sent anything, so
        // there is no moment with neither indicator nor data.
        QVERIFY(h.state->isLoading());
        h.load();
        const RecordedRequest& request = h.f.server.requests().last();
        QCOMPARE(request.path, statisticsPath);
        QCOMPARE(request.header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        QVERIFY(!h.state->hasError());
        QVERIFY(h.state->hasData());
        QCOMPARE(h.state->name(), "Rina Sari");
        QCOMPARE(h.state->initial(), "R");
        // The reply's picture is null and the default arguments have none either, so the address
        // is empty.
        QCOMPARE(h.state->pictureUrl(), "");
        QCOMPARE(h.state->headerLine(), "Grup Aktif : 2  |  Khatam : 1");
        QCOMPARE(h.state->figureRows().count(), 6);
        QCOMPARE(h.state->figureRows().at(4).value, "1.234.567");
        QCOMPARE(h.state->cardRows().count(), 2);
        QVERIFY(h.state->cardRows().at(0).current);
        // The names come from the dates of the first week, 5 to 7 January 2026, Monday to
        // Wednesday. The missing status of the third day does not matter.
        QCOMPARE(h.state->cardRows().at(0).weekdays, (QStringList{"Sen", "Sel", "Rab"}));
        QVERIFY(!h.state->cardRows().at(1).hasWeeks);
        QVERIFY(h.f.platform.notices.shown.empty());
    }

    void theReplyNamesNoUser()
    {
        // Without a user in the reply, the page has to use the arguments it was opened with. The
        // second page below has no name there either, which leads to the fixed default.
        QJsonObject data = sampleData();
        data.remove("user");
        Harness h;
        h.answerData(data);
        h.load();
        QCOMPARE(h.state->name(), "Rina");
        MemberStatisticsArgs nameless = Harness::defaultArgs();
        nameless.name.reset();
        nameless.profilePicture = QStringLiteral("avatars/rina.png");
        Harness other(nameless);
        other.answerData(data);
        other.load();
        QCOMPARE(other.state->name(), "Anggota");
        // The caller's relative path gets the same treatment as one from the reply: it is put
        // under /storage/ on the server's root, outside the API path.
        QCOMPARE(other.state->pictureUrl(), other.f.server.baseUrl() + "/storage/avatars/rina.png");
    }

    void a401EndsTheSessionAndKeepsLoading()
    {
        Harness h;
        h.answer(401, QJsonObject{{"message", "Unauthenticated."}});
        h.state->initState();
        // The cleared session is the sign that the 401 has been handled. The short wait after it
        // lets later events run, so an error or an end of loading that came afterwards would still
        // be noticed.
        QTRY_VERIFY(h.f.sessionCleared());
        QTest::qWait(50);
        QVERIFY(h.state->isLoading());
        QVERIFY(!h.state->hasError());
    }

    // A top-level message is shown for a refusal and also for a 200 without usable data; otherwise
    // the page's own text is used. A server error shows its status and ignores the message in the
    // body.
    void failuresAreShownWithRetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused with a top-level message") << 403 << QByteArray(R"({"message": "Bukan anggota grup."})") << "Bukan anggota grup.";
        // The prefix is removed wherever it occurs and not just at the start, so both copies
        // disappear from the text.
        QTest::newRow("the message loses Exception: ") << 404 << QByteArray(R"({"message": "Exception: Tidak ada. Exception: x"})") << "Tidak ada. x";
        QTest::newRow("meta.message is not ours") << 422 << QByteArray(R"({"meta": {"message": "Meta saja."}})") << "Gagal memuat statistik.";
        QTest::newRow("refused without a message") << 404 << QByteArray("{}") << "Gagal memuat statistik.";
        QTest::newRow("200 without data") << 200 << QByteArray(R"({"data": null, "message": "Kosong."})") << "Kosong.";
        // The data is there but is a list and not an object, so it counts as missing.
        QTest::newRow("200 with a list") << 200 << QByteArray(R"({"data": [1]})") << "Gagal memuat statistik.";
        QTest::newRow("not JSON") << 200 << QByteArray("<html>") << "Gagal memuat statistik.";
        QTest::newRow("server error") << 500 << QByteArray(R"({"message": "Boom"})") << "HTTP status 500";
    }
    void failuresAreShownWithRetry()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        Harness h;
        // The body is sent as raw text labelled as JSON, since a JSON helper could not produce the
        // row that is not JSON.
        h.f.server.on("GET", statisticsPath, [status, body](const RecordedRequest&) {
            return FakeResponse::text(status, body, "application/json");
        });
        h.load();
        QVERIFY(h.state->hasError());
        QCOMPARE(h.state->error(), text);
        // Only the 401 ends the session. These failures stay on the page, with no notice on top.
        QVERIFY(!h.f.sessionCleared());
        QVERIFY(h.f.platform.notices.shown.empty());
    }

    void noConnection()
    {
        Harness h;
        // Port 1 on the local machine normally has no listener, so the connection fails quickly
        // and without a real network. The address is changed before the page is built anew,
        // replacing the one the harness made with the fixture's address.
        SessionFixture::useApi(QStringLiteral("http://127.0.0.1:1/api/v1"));
        h.state = std::make_unique<MemberStatisticsScreenState>(h.f.container(), h.f.platform.navigator,
                                                                h.f.platform.notices, Harness::defaultArgs());
        h.load();
        QVERIFY(h.state->hasError());
        // The wording comes from the network layer and can differ between systems, so only its
        // presence and the missing prefix are checked.
        QVERIFY(!h.state->error().isEmpty());
        QVERIFY(!h.state->error().contains("Exception: "));
    }

    // "Coba Lagi" and the pull go back to the indicator, then show the data;
    // the data of an earlier load stays but is not shown behind an error.
    void retryAndPullShowTheIndicatorThenTheData_data()
    {
        QTest::addColumn<bool>("pull");
        QTest::newRow("Coba Lagi") << false;
        QTest::newRow("pull") << true;
    }
    void retryAndPullShowTheIndicatorThenTheData()
    {
        QFETCH(bool, pull);
        Harness h;
        // The first load fails on purpose, so that there is an error on the page for the second
        // one to clear.
        h.answer(404, QJsonObject{{"message", "Belum ada."}});
        h.load();
        QVERIFY(h.state->hasError());
        // The new answer is held back by the server, which keeps the page in its loading state for
        // as long as the checks below need.
        h.f.server.on("GET", statisticsPath, [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{{"data", sampleData()}}));
        });
        if (pull)
            QVERIFY(h.state->refresher()->refresh());
        else
            h.state->retry();
        // No event has run since the call, so the indicator must be set and the error cleared
        // within it, not when the request goes out.
        QVERIFY(h.state->isLoading());
        QVERIFY(!h.state->hasError());
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        // Both ways load again, but only the pull may show the refresher as busy.
        QCOMPARE(h.state->refresher()->isRefreshing(), pull);
        h.f.server.releaseWithheld();
        QTRY_VERIFY(!h.state->isLoading());
        QVERIFY(h.state->hasData());
        QCOMPARE(h.state->name(), "Rina Sari");
        // The refresher may finish a little after the page has stopped loading, so this waits
        // instead of checking at once.
        QTRY_VERIFY(!h.state->refresher()->isRefreshing());
    }

    void sheetsShowATotalAndADay()
    {
        Harness h;
        h.answerData();
        h.load();
        BottomSheetHost& sheets = *h.state->sheets();
        // The first number is the card and the second the tile: tile 2 of the first group shows
        // its total_missed, 1.
        h.state->showStatInfo(0, 2);
        QTRY_VERIFY(sheets.isOpen());
        QCOMPARE(sheets.sheet(), "statInfo");
        QCOMPARE(h.state->sheet().title, "Terlewat");
        QCOMPARE(h.state->sheet().value, "1");
        QVERIFY(h.state->sheet().explanation.startsWith("Jumlah bacaan yang jadwalnya sudah lewat"));
        sheets.dismiss();

        h.state->showDayDetail(0, 0, 0);
        // This waits for the name and not just for an open sheet, because the name tells the new
        // sheet from the one dismissed before it.
        QTRY_COMPARE(sheets.sheet(), "dayDetail");
        QCOMPARE(h.state->sheet().title, "Hari ke-1");
        QCOMPARE(h.state->sheet().menuText, "Mazmur 1");
        QCOMPARE(h.state->sheet().schedule, "Senin, 5 Januari 2026");
        // The hour depends on the zone of the machine, so only the fixed part of the text is
        // checked.
        QVERIFY(h.state->sheet().attendance.contains(", pukul "));
        QCOMPARE(h.state->sheet().statusLabel, "Tepat waktu");
        sheets.dismiss();

        // Out of range: nothing opens.
        for (auto [card, week, day] : {std::tuple{2, 0, 0}, std::tuple{0, 1, 0}, std::tuple{0, 0, 3}, std::tuple{-1, 0, 0}}) {
            // The sample has two cards, one week in the first and three days in it, so 2, 1 and 3
            // are each the first index past the end. The -1 covers the other side.
            h.state->showDayDetail(card, week, day);
            QVERIFY(!sheets.isOpen());
        }
        // A card has four tiles, 0 to 3, so 4 is the first index without one.
        h.state->showStatInfo(0, 4);
        QVERIFY(!sheets.isOpen());
    }

    void aPageClosedWhileLoadingChangesNothing()
    {
        Harness h;
        h.f.server.on("GET", statisticsPath, [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{{"data", sampleData()}}));
        });
        h.state->initState();
        // The request must have reached the server before the page is closed. Otherwise there
        // would be no reply on its way, and the test would prove nothing.
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        // The spy starts after loading has begun, so it counts only what is emitted from here on.
        // dispose() itself may not emit a change either.
        QSignalSpy changes(h.state.get(), &MemberStatisticsScreenState::changed);
        h.state->dispose();
        h.f.server.releaseWithheld();
        QTest::qWait(100);
        QCOMPARE(changes.count(), 0);
        // The late reply is dropped completely: the page keeps the state it had when it was
        // closed, still loading and without data.
        QVERIFY(h.state->isLoading());
        QVERIFY(!h.state->hasData());

        // Destroyed while waiting: no crash when the reply comes.
        Harness gone;
        gone.f.server.on("GET", statisticsPath, [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{{"data", sampleData()}}));
        });
        gone.state->initState();
        QTRY_COMPARE(gone.f.server.withheldCount(), 1);
        // The page is destroyed here without a call to dispose() by the test, while the fixture
        // lives on to deliver the reply. Nothing is compared afterwards; reaching the end of the
        // wait is the result.
        gone.state.reset();
        gone.f.server.releaseWithheld();
        QTest::qWait(100);
    }
};

QTEST_MAIN(MemberStatisticsScreenTest)
#include "tst_member_statistics_screen.moc"
