// The never-signed-in page through the shared client: loading (200, 401,
// elements that are not objects), deleting (with and without a message,
// refused, duplicate ids, transport failure) and the header count.
#include "session_fixture.h"
#include "task_runner.h"

#include "core/navigation/app_routes.h"
#include "features/auth/presentation/screens/splash_screen.h"
#include "features/admin/presentation/screens/never_logged_in_screen.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// The list is read here and an account is deleted at this path plus its id, as in "/7".
const QString listPath = QStringLiteral("/api/v1/developer/never-logged-in");

// Three records with a purpose each: a complete one, one without name, date and counts, and one
// whose id is the text "7". The last is the same account as the first, although the JSON types
// differ.
QJsonArray accounts()
{
    return QJsonArray{
        QJsonObject{{"id", 7}, {"name", "Agus"}, {"phone", "62811"}, {"created_at", "2026-12-01T08:30:00Z"},
                    {"active_groups_count", 2}, {"pending_invites_count", 1}},
        QJsonObject{{"id", 8}, {"phone", "62822"}},
        QJsonObject{{"id", "7"}, {"name", "Agus (lagi)"}},
    };
}

struct Screen
{
    SessionFixture session;
    // Destroyed before session, because it is declared after it and was built from what session
    // owns.
    std::unique_ptr<NeverLoggedInScreenState> state;

    // The body is any JSON value, not just an object, so the failing rows can pass their replies
    // straight through.
    explicit Screen(int status = 200, const QJsonValue& body = QJsonObject{{"data", accounts()}})
    {
        session.server.onJson("GET", listPath, status, body);
        const PageId id = session.platform.navigator.startWith(Route(routes::neverLoggedIn));
        state = std::make_unique<NeverLoggedInScreenState>(session.container(), session.platform.navigator,
                                                           session.platform.notices);
        // Given after construction, since the state takes its page id through a setter. The load
        // then goes on by itself as the event loop runs.
        state->setPageId(id);
    }
};

} // namespace

// The slots without a _data partner run once; the others run once per row, and each run builds its
// own fake server and page.
class NeverLoggedInScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void loadsThroughTheSharedClient()
    {
        Screen screen;
        QTRY_VERIFY(!screen.state->isLoading());
        QCOMPARE(screen.state->error(), QString());
        QCOMPARE(screen.state->items()->count(), 3);
        // The number in the header is the count of rows, duplicates included: ids 7, 8 and "7"
        // give 3.
        QCOMPARE(screen.state->headerText(),
                 QStringLiteral("3 akun. Akun tanpa grup & undangan dihapus otomatis setelah 7 hari."));
        QCOMPARE(screen.session.server.requestsTo(listPath).first().header("authorization"),
                 "Bearer " + SessionFixture::token.toUtf8());
        const auto second = screen.state->items()->get(1).value<NeverLoggedInRow>();
        QCOMPARE(second.name, QStringLiteral("-"));
        // The sparse record shows what missing fields turn into: "-" for the name and the date, 0
        // for both counts.
        QCOMPARE(second.subtitle, QStringLiteral("62822\nDibuat - · Grup 0 · Undangan 0"));
        const auto first = screen.state->items()->get(0).value<NeverLoggedInRow>();
        // The month is the Indonesian "Des". The day and the time of day are left open; the check
        // covers the month, the year and the two counts at the end.
        QVERIFY2(first.subtitle.contains(QStringLiteral(" Des 2026 ")) && first.subtitle.endsWith(QStringLiteral(" · Grup 2 · Undangan 1")),
                 qPrintable(first.subtitle));
    }

    void failedLoads_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<bool>("sessionEnds");
        QTest::newRow("401 ends the session too") << 401 << QJsonValue(QJsonObject{{"message", "Unauthenticated."}})
                                                  << true;
        // One bad element spoils the whole reply: the valid id 1 before the 5 is not kept, and the
        // list stays empty.
        QTest::newRow("element that is not an object")
            << 200 << QJsonValue(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 1}}, 5}}}) << false;
        QTest::newRow("data not a list") << 200 << QJsonValue(QJsonObject{{"data", QJsonObject{}}}) << false;
        // The reply carries "Tidak boleh.", yet the page shows the same fixed error as in the
        // other rows.
        QTest::newRow("server message is not shown")
            << 403 << QJsonValue(QJsonObject{{"meta", QJsonObject{{"message", "Tidak boleh."}}}}) << false;
        QTest::newRow("server failure") << 500 << QJsonValue(QJsonObject{}) << false;
    }

    void failedLoads()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, body);
        QFETCH(bool, sessionEnds);
        Screen screen(status, body);
        // Here even a 401 stops the loading state and leaves an error on the page, while the
        // session ends as well.
        QTRY_VERIFY(!screen.state->isLoading());
        QCOMPARE(screen.state->error(), QStringLiteral("Gagal memuat data."));
        QCOMPARE(screen.state->items()->count(), 0);
        // The session may be cleared a little after the load has ended, so this side is polled;
        // the other rows expect it untouched.
        if (sessionEnds)
            QTRY_VERIFY(screen.session.sessionCleared());
        else
            QVERIFY(!screen.session.sessionCleared());
    }

    void deleting_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<int>("remaining");
        // Deleting id 7 also removes the record with the text id "7", so of three rows just id 8
        // remains.
        QTest::newRow("200 with message, duplicates go too")
            << 200 << QJsonObject{{"meta", QJsonObject{{"message", "Akun Agus dihapus."}}}} << "Akun Agus dihapus." << 1;
        QTest::newRow("200 without message") << 200 << QJsonObject{} << "Akun dihapus." << 1;
        QTest::newRow("refused with message")
            << 422 << QJsonObject{{"meta", QJsonObject{{"message", "Masih punya grup."}}}} << "Masih punya grup." << 3;
        QTest::newRow("refused without message") << 403 << QJsonObject{} << "Gagal menghapus." << 3;
        // The message "x" stands at the top level, where this page does not look, so the fixed
        // refusal text is shown instead.
        QTest::newRow("401 is a refusal") << 401 << QJsonObject{{"message", "x"}} << "Gagal menghapus." << 3;
    }

    void deleting()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, notice);
        QFETCH(int, remaining);
        Screen screen;
        QTRY_VERIFY(!screen.state->isLoading());
        screen.session.server.onJson("DELETE", listPath + "/7", status, body);
        // The deletion stops at the confirmation dialog, so it is started and left pending.
        // Waiting for its end here would block, as the answer comes further down.
        auto flow = startTask(screen.state->deleteAccount(screen.state->accounts().first()));
        QTRY_VERIFY(screen.state->confirm()->isOpen());
        QCOMPARE(screen.state->confirm()->text(),
                 QStringLiteral("Agus (62811) akan dihapus permanen beserta undangan grupnya. Tindakan ini tidak bisa "
                                "dibatalkan."));
        screen.state->confirm()->answer(true);
        QTRY_VERIFY(flow->done);
        // A 401 also ends the session, which says so in a notice of its own
        // (sooner or later than the refusal).
        QStringList texts = screen.session.platform.notices.texts();
        // Removes the session's notice when it is there and changes nothing in the rows without a
        // 401, so one comparison serves them all.
        texts.removeAll(splash_screen::sessionExpiredText);
        QCOMPARE(texts, QStringList{notice});
        const auto& notices = screen.session.platform.notices.shown;
        // Searched by text, because the session's notice may stand before or after this one. The
        // end check comes first, so the iterator is not read when nothing was found.
        const auto shown = std::find_if(notices.begin(), notices.end(), [&](const Notice& n) { return n.text == notice; });
        QVERIFY(shown != notices.end() && shown->backgroundColor.has_value());
        QCOMPARE(screen.state->items()->count(), remaining);
        // The first word of the header is its number, as in "1 akun. ...", so the header must have
        // been refreshed along with the rows.
        QCOMPARE(screen.state->headerText().section(u' ', 0, 0).toInt(), remaining);
    }

    // A 500 is a client failure, not a refusal. Unlike a 403 or 422 it puts up no notice, and the
    // task still ends with the list as it was.
    void transportFailureOfADeletionShowsNothing()
    {
        Screen screen;
        QTRY_VERIFY(!screen.state->isLoading());
        screen.session.server.onJson("DELETE", listPath + "/8", 500, QJsonObject{});
        auto flow = startTask(screen.state->deleteAccount(screen.state->accounts().at(1)));
        QTRY_VERIFY(screen.state->confirm()->isOpen());
        // The second account has no name, so the dialog starts with a dash and the phone number,
        // exactly nine characters.
        QCOMPARE(screen.state->confirm()->text().left(9), QStringLiteral("- (62822)"));
        screen.state->confirm()->answer(true);
        QTRY_VERIFY(flow->done);
        QVERIFY(screen.session.platform.notices.texts().isEmpty());
        QCOMPARE(screen.state->items()->count(), 3);
    }

    void declinedDeletionSendsNothing()
    {
        Screen screen;
        QTRY_VERIFY(!screen.state->isLoading());
        auto flow = startTask(screen.state->deleteAccount(screen.state->accounts().first()));
        QTRY_VERIFY(screen.state->confirm()->isOpen());
        screen.state->confirm()->answer(false);
        QTRY_VERIFY(flow->done);
        // The flow has ended by now, so a zero count means the request was not sent, not that it
        // is still to come.
        QCOMPARE(screen.session.server.countOf("DELETE", listPath + "/7"), 0);
    }

    // The reader looks for a text message inside meta; a null there, a message at the top level or
    // a body that is not an object yields no value. The dash stands for that in the table.
    void messageReadsMetaOnly_data()
    {
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<QString>("message");  // "-" none
        QTest::newRow("meta message") << QJsonValue(QJsonObject{{"meta", QJsonObject{{"message", "ok"}}}}) << "ok";
        QTest::newRow("null message") << QJsonValue(QJsonObject{{"meta", QJsonObject{{"message", QJsonValue::Null}}}})
                                      << "-";
        QTest::newRow("top-level message") << QJsonValue(QJsonObject{{"message", "top"}}) << "-";
        QTest::newRow("not an object") << QJsonValue(QJsonArray{}) << "-";
    }

    void messageReadsMetaOnly()
    {
        QFETCH(QJsonValue, body);
        QFETCH(QString, message);
        // The result is optional. value_or turns its empty state into the dash, so both cases fit
        // one text column.
        const auto found = never_logged_in_screen::message(body);
        QCOMPARE(found.value_or(QStringLiteral("-")), message);
    }

    void closedPageShowsNothing()
    {
        Screen screen;
        QTRY_VERIFY(!screen.state->isLoading());
        screen.session.server.on("DELETE", listPath + "/7", [](const RecordedRequest&) {
            // Holds back a proper 200, so the released reply would remove two rows and show "Akun
            // dihapus." if the page were still open.
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{}));
        });
        auto flow = startTask(screen.state->deleteAccount(screen.state->accounts().first()));
        QTRY_VERIFY(screen.state->confirm()->isOpen());
        screen.state->confirm()->answer(true);
        // The page is closed after the request has reached the server and before its reply, which
        // is the gap this test is about.
        QTRY_COMPARE(screen.session.server.withheldCount(), 1);
        screen.state->dispose();
        screen.session.server.releaseWithheld();
        QTest::qWait(50);
        QVERIFY(screen.session.platform.notices.texts().isEmpty());
        // All three rows are still there: the closed page did not act on the successful deletion.
        QCOMPARE(screen.state->items()->count(), 3);
    }
};

QTEST_MAIN(NeverLoggedInScreenTest)
#include "tst_never_logged_in_screen.moc"
