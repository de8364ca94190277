// The user list page against the fake server: loading (401, bad replies,
// transport failures), saving an account for the editor, opening the
// editor, the rows of the two-column layout, and a page closed while it
// waits.
#include "session_fixture.h"
#include "task_runner.h"

#include "core/navigation/app_routes.h"
#include "features/admin/presentation/admin_routes.h"
#include "features/admin/presentation/screens/admin_user_management_screen.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// The list is read at this path and one account is saved at this path plus its id, as in "/7", so
// stubs and request lookups share one spelling.
const QString usersPath = QStringLiteral("/api/v1/admin/users");

// Ids run from 1 to count inclusive and the name repeats the id, so accounts(5) ends with id 5,
// "Akun 5". The tests below lean on that pairing. The records carry no phone number, device or
// block state.
QJsonArray accounts(int count)
{
    QJsonArray list;
    for (int i = 1; i <= count; ++i)
        list.append(QJsonObject{{"id", i}, {"name", QStringLiteral("Akun %1").arg(i)}, {"role", "member"}});
    return list;
}

// The list sits two levels deep: the outer data is the paging object and the inner data is the
// array. The bad-reply rows break one level or the other.
QJsonObject page(const QJsonArray& users)
{
    return QJsonObject{{"data", QJsonObject{{"data", users}, {"current_page", 1}}}};
}

struct Screen
{
    SessionFixture session;
    // Declared after session so that it is destroyed first; the page was built from the container,
    // navigator and notices that session owns.
    std::unique_ptr<AdminUserManagementScreenState> state;

    explicit Screen(int status = 200, const QJsonObject& body = page(accounts(5)))
    {
        // The route is registered before the page exists, because building the page is enough to
        // start its first load; the tests do not ask for that one.
        session.server.onJson("GET", usersPath, status, body);
        const PageId id = session.platform.navigator.startWith(Route(routes::adminUserManagement));
        state = std::make_unique<AdminUserManagementScreenState>(session.container(), session.platform.navigator,
                                                                 session.platform.notices);
        // The navigator hands out the id before the page state is built, so the state gets it in
        // this separate step.
        state->setPageId(id);
    }
};

// One fixed value serves both as what is saved and as what the sent body is compared with. It is
// blocked and has a reason, so the body has something to say for both block fields.
AdminUserUpdate someUpdate()
{
    return AdminUserUpdate{QStringLiteral("Budi"), QStringLiteral("62812"), QStringLiteral("admin"), true,
                           QStringLiteral("Spam")};
}

} // namespace

// Qt Test runs each private slot as a test, once per row when a slot of the same name ending in
// _data exists. A failed check returns from its slot, so later lines may rely on earlier checks
// having held.
class AdminUserManagementScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void loadsEveryAccountInOneRequest()
    {
        Screen screen;
        // The reply arrives through the event loop, which this macro keeps running while it polls.
        // A plain QVERIFY would look before the load had a chance to finish.
        QTRY_VERIFY(!screen.state->isLoading());
        QCOMPARE(screen.state->users().size(), 5);
        // Calling first() needs a non-empty list; the five users checked just above can only have
        // come from a request to this path.
        const RecordedRequest sent = screen.session.server.requestsTo(usersPath).first();
        QCOMPARE(sent.query.queryItemValue("per_page"), QStringLiteral("1000"));
        QCOMPARE(sent.header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        QVERIFY(screen.session.platform.notices.texts().isEmpty());
    }

    // After a 401 the page is on its way out, so it neither stops loading nor reports a failed
    // fetch; the navigator replaces the whole stack instead.
    void expiredSessionKeepsTheSpinner()
    {
        Screen screen(401, QJsonObject{{"message", "Unauthenticated."}});
        QTRY_VERIFY(screen.session.sessionCleared());
        QTRY_COMPARE(screen.session.platform.navigator.kinds(), QStringList{QStringLiteral("replaceAll")});
        QVERIFY(screen.state->isLoading());
        // Looks for the one unwanted text rather than for an empty list, since the end of the
        // session puts up a notice of its own.
        QVERIFY(!screen.session.platform.notices.texts().contains(
            QStringLiteral("Error: Exception: Gagal mengambil data pengguna.")));
    }

    void badRepliesKeepThePreviousList_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("inner data not a list") << 200 << QJsonObject{{"data", QJsonObject{{"data", QJsonObject{}}}}};
        QTest::newRow("data missing") << 200 << QJsonObject{{"meta", QJsonObject{}}};
        // The server's own "Tidak boleh." must not reach the notice: the test expects the same
        // fixed text for each row.
        QTest::newRow("refused") << 403 << QJsonObject{{"meta", QJsonObject{{"message", "Tidak boleh."}}}};
        // The body is a readable page of two accounts, so only the status can make this load fail.
        // Were it accepted, the list would shrink from 5 to 2.
        QTest::newRow("paged envelope of another status") << 201 << page(accounts(2));
    }

    void badRepliesKeepThePreviousList()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        Screen screen;
        QTRY_VERIFY(!screen.state->isLoading());
        // Registering the same route again replaces the good reply, so the first load fills the
        // list and the second one meets the bad reply.
        screen.session.server.onJson("GET", usersPath, status, body);
        // runTask comes back when the load has ended, so the checks after it need no polling.
        runTask(screen.state->loadUsers());
        QVERIFY(!screen.state->isLoading());
        QCOMPARE(screen.state->users().size(), 5);
        QCOMPARE(screen.session.platform.notices.texts(),
                 QStringList{QStringLiteral("Error: Exception: Gagal mengambil data pengguna.")});
        QCOMPARE(screen.session.platform.notices.shown.back().backgroundColor.has_value(), true);
    }

    // A 500 counts as a failure of the client, not as a refused reply. The notice therefore
    // carries the client's text after "Error: ", and the test pins down just that prefix and the
    // absence of the page's own wording.
    void transportFailureShowsTheClientsText()
    {
        Screen screen(500, QJsonObject{});
        QTRY_VERIFY(!screen.state->isLoading());
        const QStringList texts = screen.session.platform.notices.texts();
        QCOMPARE(texts.size(), 1);
        QVERIFY2(texts.first().startsWith(QStringLiteral("Error: ")) && !texts.first().contains(QStringLiteral("Gagal mengambil")),
                 qPrintable(texts.first()));
    }

    void saving_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        // Says whether the task returned by updateUser ends with an error, which is how the caller
        // learns that the save did not go through.
        QTest::addColumn<bool>("fails");
        QTest::addColumn<QString>("notice");  // "" none
        QTest::newRow("200 reloads")
            << 200 << QJsonObject{} << false << "Informasi pengguna berhasil disimpan.";
        QTest::newRow("401 ends the session and completes")
            << 401 << QJsonObject{} << false << "Sesi Anda telah berakhir. Silakan masuk kembali.";
        // The leading "Exception: " inside the server's message is cut before "Gagal menyimpan: "
        // goes in front, leaving "Gagal menyimpan: Nama wajib diisi.".
        QTest::newRow("refused with meta message")
            << 422 << QJsonObject{{"meta", QJsonObject{{"message", "Exception: Nama wajib diisi."}}}} << true
            << "Gagal menyimpan: Nama wajib diisi.";
        QTest::newRow("refused with top-level message") << 403 << QJsonObject{{"message", "Forbidden."}} << true
                                                        << "Gagal menyimpan: Forbidden.";
        // With neither a meta message nor a top-level one, a fixed text takes the message's place
        // after the same prefix.
        QTest::newRow("refused without a message")
            << 404 << QJsonObject{} << true << "Gagal menyimpan: Gagal memperbarui pengguna.";
    }

    void saving()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(bool, fails);
        QFETCH(QString, notice);
        Screen screen;
        QTRY_VERIFY(!screen.state->isLoading());
        screen.session.server.onJson("PUT", usersPath + "/7", status, body);
        // Counted after the first load has finished, so a later rise by one can only be the reload
        // that follows a save.
        const int loadsBefore = screen.session.server.countOf("GET", usersPath);
        // Started rather than run to its end, because the 401 row has to move the clock forward
        // while the save is still waiting.
        auto outcome = startTask(screen.state->updateUser(QStringLiteral("7"), someUpdate()));
        if (status == 401) {
            // The session end completes when its guard is released, 800 ms on.
            QTRY_VERIFY(screen.session.sessionCleared());
            screen.session.platform.clock->advance(std::chrono::milliseconds(800));
        }
        QTRY_VERIFY(outcome->done);
        // A 401 completes normally; the list page itself was closed by the
        // session end, which ends its own work there.
        if (status != 401)
            QCOMPARE(bool(outcome->error), fails);
        const RecordedRequest sent = screen.session.server.requestsTo(usersPath + "/7").first();
        // Compares raw bytes, so the order of the keys counts as well as their values.
        QCOMPARE(sent.body, someUpdate().json());
        QCOMPARE(sent.header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        if (notice.isEmpty())
            QVERIFY(screen.session.platform.notices.texts().isEmpty());
        else
            QCOMPARE(screen.session.platform.notices.texts(), QStringList{notice});
        // The reload may still be under way when the save is done, so the count is polled: one
        // load before means waiting for the second.
        if (status == 200)
            QTRY_COMPARE(screen.session.server.countOf("GET", usersPath), loadsBefore + 1);
        if (status == 401)
            QTRY_VERIFY(screen.session.sessionCleared());
    }

    // A 503 takes the client's failure path, yet the task must still end with an error as a
    // refusal does, or the editor would take the save for a success.
    void transportFailureOfASaveReachesTheEditor()
    {
        Screen screen;
        QTRY_VERIFY(!screen.state->isLoading());
        screen.session.server.onJson("PUT", usersPath + "/7", 503, QJsonObject{});
        auto outcome = startTask(screen.state->updateUser(QStringLiteral("7"), someUpdate()));
        QTRY_VERIFY(outcome->done);
        QVERIFY(outcome->error);
        // value(0) gives an empty string when there is no notice, so the check below fails in the
        // normal way instead of stopping the run on a bad index.
        const QString text = screen.session.platform.notices.texts().value(0);
        QVERIFY2(text.startsWith(QStringLiteral("Gagal menyimpan: ")) && !text.contains(QStringLiteral("Exception: ")),
                 qPrintable(text));
    }

    // QJsonObject sorts its keys, which would put block_reason first. The expected bytes start
    // with name and end with block_reason, so the body cannot simply be written from such an
    // object.
    void bodyKeepsItsKeyOrder()
    {
        QCOMPARE(someUpdate().json(),
                 QByteArray("{\"name\":\"Budi\",\"phone_number\":\"62812\",\"role\":\"admin\",\"is_blocked\":true,"
                            "\"block_reason\":\"Spam\"}"));
    }

    void cardOpensTheEditorWithTheRecord()
    {
        Screen screen;
        QTRY_VERIFY(!screen.state->isLoading());
        screen.state->openUser(QStringLiteral("4"));
        const auto& operations = screen.session.platform.navigator.operations;
        // The starting page is not recorded as an operation, so the push is the single entry.
        QCOMPARE(operations.size(), 1);
        QCOMPARE(operations.first().kind, QStringLiteral("push"));
        const auto args = AdminEditUserArgs::fromArguments(operations.first().route.arguments);
        QCOMPARE(args.user.value("name").toString(), QStringLiteral("Akun 4"));
        // Nobody signed in during this run: no own id.
        QCOMPARE(args.currentUserId, QString());
        // The editor receives this very page as its save target, so the pointers must be equal,
        // not just the contents.
        QCOMPARE(args.onSave.data(), screen.state.get());
    }

    void fiveAccountsInTwoColumnsMakeThreeRows()
    {
        Screen screen;
        QTRY_VERIFY(!screen.state->isLoading());
        // Before a width is set the cards stand one per row, so the row count equals the number of
        // accounts.
        QCOMPARE(screen.state->items()->count(), 5);
        screen.state->setWindowWidth(1300);
        screen.state->setAvailableWidth(1048);
        QCOMPARE(screen.state->columns(), 2);
        // Five cards in two columns need three rows: 1 and 2, 3 and 4, then 5 alone with hasSecond
        // false.
        QCOMPARE(screen.state->items()->count(), 3);
        const auto last = screen.state->items()->get(2).value<AdminUserCardRow>();
        QCOMPARE(last.first.name, QStringLiteral("Akun 5"));
        QVERIFY(!last.hasSecond);
        screen.state->setWindowWidth(900);
        screen.state->setAvailableWidth(700);
        QCOMPARE(screen.state->items()->count(), 5);
        // 900 gives compact cards, one per row, while 590 below goes back to full-size ones; the
        // layout does not simply shrink with the window.
        QVERIFY(screen.state->compact());
        // Below 600 the cards are full-size, one per row, in at most 760.
        screen.state->setWindowWidth(590);
        screen.state->setAvailableWidth(558);
        QVERIFY(!screen.state->compact());
        QCOMPARE(screen.state->columns(), 1);
        QCOMPARE(screen.state->maxWidth(), 760.0);
    }

    // A screen reader reads a card as its name, number, device status and,
    // when blocked, the reason.
    void cardReadsNameNumberStatusAndReason_data()
    {
        QTest::addColumn<QJsonObject>("record");
        QTest::addColumn<QString>("spoken");
        // The number loses its dash and its leading 0 becomes 62, so "0812-3456" is read as
        // "628123456".
        QTest::newRow("member with a number")
            << QJsonObject{{"id", 1}, {"name", "Budi"}, {"phone_number", "0812-3456"},
                           {"device", QJsonObject{{"device_status", "active"}}}}
            << QStringLiteral("Budi, 628123456, Aktif");
        // Without a device record the status reads "Belum terhubung"; the reason comes last, after
        // "Ket: ".
        QTest::newRow("blocked with a reason")
            << QJsonObject{{"id", 2}, {"name", "Sari"}, {"phone_number", "628777"}, {"is_blocked", true},
                           {"block_reason", "Spam"}}
            << QStringLiteral("Sari, 628777, Belum terhubung, Ket: Spam");
        // A missing number drops out together with its comma, while a missing name is replaced by
        // a fixed text.
        QTest::newRow("no number, no name")
            << QJsonObject{{"id", 3}, {"device", QJsonObject{{"device_status", "logged_out"}}}}
            << QStringLiteral("%1, Logout").arg(admin_user_management_screen::noNameText);
    }
    void cardReadsNameNumberStatusAndReason()
    {
        QFETCH(QJsonObject, record);
        QFETCH(QString, spoken);
        // The current time is passed in, but none of the records holds a date, so the expected
        // text does not change from run to run.
        QCOMPARE(AdminUserRow::of(record, QDateTime::currentDateTimeUtc()).accessibleName, spoken);
    }

    void searchFollowsEveryKeystroke()
    {
        Screen screen;
        QTRY_VERIFY(!screen.state->isLoading());
        // The lower-case query finds "Akun 3", so case does not matter, and the count is right at
        // once without polling.
        screen.state->setSearchQuery(QStringLiteral("akun 3"));
        QCOMPARE(screen.state->shownCount(), 1);
        screen.state->chooseStatus(QStringLiteral("unknown"));
        QCOMPARE(screen.state->statusFilter(), QStringLiteral("unknown"));
        // Choosing the active status a second time clears the filter, which is why the same call
        // appears twice.
        screen.state->chooseStatus(QStringLiteral("unknown"));
        QCOMPARE(screen.state->statusFilter(), QString());
        screen.state->clearSearch();
        QCOMPARE(screen.state->shownCount(), 5);
        QCOMPARE(screen.state->statusChips().first().toMap().value("label").toString(), QStringLiteral("Semua 5"));
    }

    void closedPageShowsNothing()
    {
        Screen screen;
        // Takes the place of the normal reply before the event loop has run, so the page's first
        // request is the one held back.
        screen.session.server.on("GET", usersPath, [](const RecordedRequest&) { return FakeResponse::withheld(); });
        // Waits until the request has reached the server; closing earlier would test a page that
        // never asked.
        QTRY_COMPARE(screen.session.server.withheldCount(), 1);
        // Disposing closes the page but leaves the object alive, so its list can still be read
        // afterwards.
        screen.state->dispose();
        screen.session.server.releaseWithheld();
        // That nothing happens cannot be polled for, so the loop runs for 50 ms to give a late
        // notice time to show up.
        QTest::qWait(50);
        QVERIFY(screen.session.platform.notices.texts().isEmpty());
        QCOMPARE(screen.state->users().size(), 0);
    }
};

// The include below is needed because the Q_OBJECT class is defined in this source file; without
// its generated code the program would not link.
QTEST_MAIN(AdminUserManagementScreenTest)
#include "tst_admin_user_management_screen.moc"
