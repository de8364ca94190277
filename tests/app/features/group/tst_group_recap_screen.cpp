// The recap page against the fake server: the request, the list, a 401
// (session ended, still loading), other replies with and without their
// meta.message, a server error, no connection, the retry and the pull
// showing the indicator before the list, the search across reloads, opening
// a member's statistics, and a page closed while loading.
#include "features/group/presentation/recap/group_recap_screen.h"

#include "features/group/presentation/utils/reading_day_emoji.h"
#include "session_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

namespace {

// The group id in these tests is "7/1". Its slash has to be encoded as %2F, or the id would split
// into two path segments.
const QString recapPath = QStringLiteral("/api/v1/groups/7%2F1/recap");

// Covers the row variants: icon and day emojis, no name, no id, and an id given as text with no
// week at all. Only the last has a "b" in its name, which the search tests rely on.
QJsonArray sampleMembers()
{
    return QJsonDocument::fromJson(R"([
        {"user": {"id": 4, "name": "Rina Sari", "profile_picture": "avatars/r.png"}, "current_week": [{"icon": "🔥"}, {"day": 1}]},
        {"user": {"id": 5}, "current_week": []},
        {"user": {"name": "Tamu"}, "current_week": [{"is_kata_pengantar": true}]},
        {"user": {"id": "9", "name": "Budi"}}])")
        .array();
}

// The state is created here but not started, so that a test can register its answer before
// initState() sends the request.
struct Harness
{
    Harness()
    {
        // Puts the group's page on the stack first, then clears the record of that push, so the
        // operations a test reads are the recap's own.
        f.platform.navigator.push(routes::to(GroupDetailArgs{QStringLiteral("7/1"), false}));
        f.platform.navigator.operations.clear();
        makeState();
    }
    ~Harness() { state.reset(); }

    // Also used to replace a state: the new one is built before the assignment destroys the old
    // one.
    void makeState()
    {
        state = std::make_unique<GroupRecapScreenState>(f.container(), f.platform.navigator, f.platform.notices,
                                                        GroupRecapArgs{QStringLiteral("7/1")});
    }
    // Takes raw bytes so that bodies that are not valid JSON can be served. Status and body are
    // copied into the handler, which runs after this call has returned.
    void answer(int status, const QByteArray& body)
    {
        f.server.on("GET", recapPath, [status, body](const RecordedRequest&) {
            return FakeResponse::text(status, body, "application/json");
        });
    }
    void answerMembers(const QJsonArray& members = sampleMembers())
    {
        f.server.onJson("GET", recapPath, 200, QJsonObject{{"data", QJsonObject{{"members", members}}}});
    }
    // Waits for loading to end, so it does not suit the 401 case, where it goes on, or withheld
    // answers.
    void load()
    {
        state->initState();
        QTRY_VERIFY(!state->isLoading());
    }
    // The space before the emojis stays when there are none, hence expected texts such as "4.Budi
    // ".
    QStringList rows() const
    {
        QStringList shown;
        for (const RecapRow& row : state->rows().rows())
            shown << QString::number(row.rank) + u'.' + row.name + u' ' + row.emojis;
        return shown;
    }

    // Declared before the state, because the state uses the container, navigator and notices in
    // here and has to be destroyed first.
    SessionFixture f;
    std::unique_ptr<GroupRecapScreenState> state;
};

} // namespace

class GroupRecapScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void theMembersAreListed()
    {
        Harness h;
        h.answerMembers();
        // The page counts as loading from its creation, before initState() has asked for anything.
        QVERIFY(h.state->isLoading());
        h.load();
        const RecordedRequest& request = h.f.server.requests().last();
        QCOMPARE(request.path, recapPath);
        QCOMPARE(request.header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        QVERIFY(!h.state->hasError());
        QCOMPARE(h.rows(), (QStringList{"1.Rina Sari 🔥" + reading_day_emoji::readingDayEmoji(1), "2.- ", "3.Tamu 📖", "4.Budi "}));
        QCOMPARE(h.state->emptyText(), "");
    }

    // An absent or null member list reads as an empty group, not as an error. A list of the wrong
    // type is an error, as the failure table below shows.
    void anEmptyGroup_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("no members") << QByteArray(R"({"data": {"members": []}})");
        QTest::newRow("members absent") << QByteArray(R"({"data": {}})");
        QTest::newRow("members null") << QByteArray(R"({"data": {"members": null}})");
    }
    void anEmptyGroup()
    {
        QFETCH(QByteArray, body);
        Harness h;
        h.answer(200, body);
        h.load();
        QVERIFY(!h.state->hasError());
        QCOMPARE(h.state->rows().count(), 0);
        QCOMPARE(h.state->emptyText(), "Belum ada anggota.");
    }

    void a401EndsTheSessionAndKeepsLoading()
    {
        Harness h;
        h.answer(401, R"({"message": "Unauthenticated."})");
        h.state->initState();
        // Waits for the session to end, since loading is not expected to stop.
        QTRY_VERIFY(h.f.sessionCleared());
        // Gives a late error or an end of loading time to show before both are ruled out.
        QTest::qWait(50);
        QVERIFY(h.state->isLoading());
        QVERIFY(!h.state->hasError());
    }

    // meta.message is shown for a refusal and for a 200 without data, if it is a string. A 500 and
    // data of the wrong type get the text with the connection hint instead, so "Boom" does not
    // reach the page.
    void failuresAreShownWithRetry_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("text");
        QTest::newRow("refused with meta.message") << 403 << QByteArray(R"({"meta": {"message": "Bukan anggota."}})") << "Bukan anggota.";
        QTest::newRow("a top-level message is not ours") << 403 << QByteArray(R"({"message": "Atas saja."})") << "Gagal memuat rekap grup.";
        QTest::newRow("meta.message not a text") << 404 << QByteArray(R"({"meta": {"message": 12}})") << "Gagal memuat rekap grup.";
        QTest::newRow("refused without a message") << 404 << QByteArray("{}") << "Gagal memuat rekap grup.";
        QTest::newRow("200 without data") << 200 << QByteArray(R"({"meta": {"message": "Kosong."}})") << "Kosong.";
        QTest::newRow("200 not JSON") << 200 << QByteArray("<html>") << "Gagal memuat rekap grup.";
        QTest::newRow("malformed data") << 200 << QByteArray(R"({"data": [1, 2]})") << "Gagal memuat rekap grup. Periksa koneksi Anda.";
        QTest::newRow("malformed members") << 200 << QByteArray(R"({"data": {"members": "x"}})") << "Gagal memuat rekap grup. Periksa koneksi Anda.";
        QTest::newRow("server error") << 500 << QByteArray(R"({"meta": {"message": "Boom"}})") << "Gagal memuat rekap grup. Periksa koneksi Anda.";
    }
    void failuresAreShownWithRetry()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, text);
        Harness h;
        h.answer(status, body);
        h.load();
        QVERIFY(h.state->hasError());
        QCOMPARE(h.state->error(), text);
        // The failure is shown in the page itself, so no notice may appear beside it, and a 403
        // does not end the session as a 401 does.
        QVERIFY(h.f.platform.notices.shown.empty());
        QVERIFY(!h.f.sessionCleared());
    }

    void noConnection()
    {
        Harness h;
        // The state made by the harness is replaced after the API base is switched, so the load
        // runs on one created under the new base.
        SessionFixture::useApi(QStringLiteral("http://127.0.0.1:1/api/v1"));
        h.makeState();
        h.load();
        QCOMPARE(h.state->error(), "Gagal memuat rekap grup. Periksa koneksi Anda.");
    }

    // "Coba Lagi" and the pull show the indicator in place of the list until
    // the load ends; the search text survives, the list is replaced.
    void retryAndPullShowTheIndicatorThenTheList_data()
    {
        QTest::addColumn<bool>("pull");
        QTest::newRow("Coba Lagi") << false;
        QTest::newRow("pull") << true;
    }
    void retryAndPullShowTheIndicatorThenTheList()
    {
        QFETCH(bool, pull);
        Harness h;
        // The pull starts from a loaded list and the retry from an error page; from here on both
        // must behave alike.
        if (pull)
            h.answerMembers();
        else
            h.answer(404, "{}");
        h.load();
        // Set before the reload, to show that the search is applied to the new members too.
        // Trimmed to "b", it matches Budi and the added Bob.
        h.state->setSearchText(QStringLiteral(" b"));
        QJsonArray more = sampleMembers();
        more.append(QJsonObject{{"user", QJsonObject{{"id", 12}, {"name", "Bob"}}}});
        // Withheld, so that the state between request and answer can be examined.
        h.f.server.on("GET", recapPath, [more](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{{"data", QJsonObject{{"members", more}}}}));
        });
        if (pull)
            QVERIFY(h.state->refresher()->refresh());
        else
            h.state->retry();
        // Checked right after the call: the old error has to be gone when the reload starts, not
        // when its answer comes.
        QVERIFY(h.state->isLoading());
        QVERIFY(!h.state->hasError());
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        h.f.server.releaseWithheld();
        QTRY_VERIFY(!h.state->isLoading());
        QCOMPARE(h.state->searchText(), " b");
        QCOMPARE(h.rows(), (QStringList{"1.Budi ", "2.Bob "}));
        // The refresher's own flag may clear later than isLoading(), so it gets a separate wait.
        QTRY_VERIFY(!h.state->refresher()->isRefreshing());
    }

    void searchingAndClearing()
    {
        Harness h;
        h.answerMembers();
        h.load();
        h.state->setSearchText(QStringLiteral("zz"));
        QVERIFY(h.state->hasSearchText());
        QCOMPARE(h.state->rows().count(), 0);
        QCOMPARE(h.state->emptyText(), "Anggota tidak ditemukan.");
        h.state->clearSearch();
        QVERIFY(!h.state->hasSearchText());
        // The four rows come back from the members already loaded.
        QCOMPARE(h.state->rows().count(), 4);
        QCOMPARE(h.f.server.countOf("GET", recapPath), 1);  // searching asks nothing
    }

    // A tap opens the statistics of the row shown, with the group's id and
    // the member's texts; a member without an id opens nothing.
    void aTapOpensTheMembersStatistics()
    {
        Harness h;
        h.answerMembers();
        h.load();
        // The filter leaves Budi in row 0, though he is fourth in the loaded list. Opening him by
        // 0 shows that the index refers to the rows shown; once the search is cleared, the same 0
        // means Rina.
        h.state->setSearchText(QStringLiteral("budi"));
        h.state->openMemberStatistics(0);
        QCOMPARE(h.f.platform.navigator.kinds(), QStringList{"push"});
        QCOMPARE(h.f.platform.navigator.operations.last().route,
                 routes::to(MemberStatisticsArgs{"7/1", "9", QStringLiteral("Budi"), std::nullopt}));
        h.state->clearSearch();
        h.state->openMemberStatistics(0);
        QCOMPARE(h.f.platform.navigator.operations.last().route,
                 routes::to(MemberStatisticsArgs{"7/1", "4", QStringLiteral("Rina Sari"), QStringLiteral("avatars/r.png")}));
        h.f.platform.navigator.operations.clear();
        h.state->openMemberStatistics(2);  // "Tamu": no id
        // An index past the end is ignored, just like the member without an id.
        h.state->openMemberStatistics(9);
        QVERIFY(h.f.platform.navigator.operations.isEmpty());
    }

    void aPageClosedWhileLoadingChangesNothing()
    {
        Harness h;
        h.f.server.on("GET", recapPath, [](const RecordedRequest&) {
            return FakeResponse::withheld(
                FakeResponse::json(200, QJsonObject{{"data", QJsonObject{{"members", sampleMembers()}}}}));
        });
        h.state->initState();
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        // Attached after the request is under way, so that changes made by starting the load are
        // not counted.
        QSignalSpy changes(h.state.get(), &GroupRecapScreenState::changed);
        h.state->dispose();
        h.f.server.releaseWithheld();
        QTest::qWait(100);
        QCOMPARE(changes.count(), 0);
        // The late answer is dropped as a whole: neither the loading flag nor the rows are
        // touched.
        QVERIFY(h.state->isLoading());
        QCOMPARE(h.state->rows().count(), 0);

        // The second half destroys the state while its request is open, without dispose() first.
        // It has no values to compare; it passes if handling the released answer does not touch
        // the destroyed state and crash.
        h.f.server.on("GET", recapPath, [](const RecordedRequest&) { return FakeResponse::withheld(); });
        h.makeState();
        h.state->initState();
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        h.state.reset();
        h.f.server.releaseWithheld();
        QTest::qWait(100);
    }
};

QTEST_MAIN(GroupRecapScreenTest)
#include "tst_group_recap_screen.moc"
