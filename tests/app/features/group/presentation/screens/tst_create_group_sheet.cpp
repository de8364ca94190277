// The create-group sheet of the group list: the window of start days on a
// settable clock, the checks before the sheet closes, and the request with
// its outcomes.
#include "features/group/presentation/screens/group_list_screen.h"
#include "features/group/presentation/screens/group_start_window.h"

#include "core/navigation/themed_notices.h"
#include "session_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

const QString groupsPath = QStringLiteral("/api/v1/groups");
const QString parametersPath = QStringLiteral("/api/v1/system-parameters");

struct Harness
{
    explicit Harness(const QDateTime& now = QDateTime(QDate(2026, 1, 31), QTime(10, 0)))
    {
        f.platform.clock->setNow(now);
        runTask(f.store().saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("admin")));
        f.server.onJson("GET", QStringLiteral("/api/v1/user"), 200, QJsonObject{{QStringLiteral("id"), 2}});
        f.server.onJson("GET", groupsPath, 200, QJsonObject{{QStringLiteral("data"), QJsonArray{}}});
        lead(1);
    }
    ~Harness() { state.reset(); }

    void lead(const QJsonValue& days)
    {
        f.server.onJson("GET", parametersPath, 200,
                        QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("group_start_min_days"), days}}}});
    }
    void open()
    {
        state = std::make_unique<GroupListScreenState>(f.container(), f.platform.navigator, f.platform.notices);
        QTRY_VERIFY(!state->isLoading());
    }
    void openSheet()
    {
        state->openCreateGroup();
        QTRY_VERIFY(state->sheets()->isOpen());
        QCOMPARE(state->sheets()->sheet(), QStringLiteral("create"));
    }
    // Fills the sheet and presses "Buat Grup".
    void submit(const QString& name, const QString& description, QDate start)
    {
        openSheet();
        state->setNewGroupName(name);
        state->setNewGroupDescription(description);
        state->newGroupStart()->setDate(start);
        state->submitCreateGroup();
    }
    QDate first() const { return state->newGroupStart()->firstDate(); }
    QDate last() const { return state->newGroupStart()->lastDate(); }

    SessionFixture f;
    std::unique_ptr<GroupListScreenState> state;
};

} // namespace

class CreateGroupSheetTest : public QObject
{
    Q_OBJECT
private slots:
    void theWindowRunsFromTheLeadToAMonthAndFiveDays_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<int>("lead");
        QTest::addColumn<QDate>("earliest");
        QTest::addColumn<QDate>("latest");
        QTest::newRow("31 January") << QDateTime(QDate(2026, 1, 31), QTime(9, 0)) << 1 << QDate(2026, 2, 1)
                                    << QDate(2026, 3, 8);
        QTest::newRow("31 January, leap year") << QDateTime(QDate(2028, 1, 31), QTime(9, 0)) << 1 << QDate(2028, 2, 1)
                                               << QDate(2028, 3, 7);
        QTest::newRow("15 December") << QDateTime(QDate(2026, 12, 15), QTime(23, 59)) << 1 << QDate(2026, 12, 16)
                                     << QDate(2027, 1, 20);
        QTest::newRow("lead 0: today") << QDateTime(QDate(2026, 5, 10), QTime(0, 0)) << 0 << QDate(2026, 5, 10)
                                       << QDate(2026, 6, 15);
        QTest::newRow("lead past the latest: the earliest alone")
            << QDateTime(QDate(2026, 5, 10), QTime(12, 0)) << 60 << QDate(2026, 7, 9) << QDate(2026, 7, 9);
    }
    void theWindowRunsFromTheLeadToAMonthAndFiveDays()
    {
        QFETCH(QDateTime, now);
        QFETCH(int, lead);
        QFETCH(QDate, earliest);
        QFETCH(QDate, latest);
        QCOMPARE(group_start_window::of(now, lead), (group_start_window::Window{earliest, latest}));
    }

    // The sheet reads the lead anew at each opening; a failed read counts as
    // one day. Every opening starts empty.
    void theSheetTakesItsWindowFromTheClockAndTheParameter_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("lead");
        QTest::addColumn<QDate>("earliest");
        QTest::newRow("lead 3") << 200 << QJsonValue(3) << QDate(2026, 2, 3);
        QTest::newRow("lead 0") << 200 << QJsonValue("0") << QDate(2026, 1, 31);
        QTest::newRow("read fails") << 500 << QJsonValue(9) << QDate(2026, 2, 1);
    }
    void theSheetTakesItsWindowFromTheClockAndTheParameter()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, lead);
        Harness h;
        h.f.server.onJson("GET", parametersPath, status,
                          QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("group_start_min_days"), lead}}}});
        h.open();
        h.openSheet();
        QTEST(h.first(), "earliest");
        QCOMPARE(h.last(), QDate(2026, 3, 8));
        QVERIFY(!h.state->newGroupStart()->hasDate());

        h.state->setNewGroupName(QStringLiteral("Draf"));
        h.state->sheets()->dismiss();
        h.openSheet();
        QVERIFY(h.state->newGroupName().isEmpty());
        QCOMPARE(h.f.server.countOf("GET", parametersPath), 2);
    }

    void theNameIsCheckedBeforeTheDate_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withDate");
        QTest::addColumn<QString>("notice");
        QTest::newRow("both missing") << "" << false << "Nama grup wajib diisi.";
        QTest::newRow("blank name, date set") << "   " << true << "Nama grup wajib diisi.";
        QTest::newRow("no date") << "Grup Baru" << false << "Tanggal mulai wajib diisi.";
    }
    void theNameIsCheckedBeforeTheDate()
    {
        QFETCH(QString, name);
        QFETCH(bool, withDate);
        Harness h;
        h.open();
        h.submit(name, QString(), withDate ? QDate(2026, 2, 10) : QDate());
        QFETCH(QString, notice);
        QCOMPARE(h.f.platform.notices.texts(), QStringList{notice});
        QCOMPARE(*h.f.platform.notices.shown.front().backgroundColor,
                 themed_notices::currentTheme(h.f.container()).scheme.error);
        QVERIFY(h.state->sheets()->isOpen());
        QTest::qWait(100);
        QCOMPARE(h.f.server.countOf("POST", groupsPath), 0);
    }

    // One press sends one request with the trimmed texts and the day as
    // yyyy-MM-dd; a 200 or 201 says so and reloads the list.
    void aCreatedGroupReloadsTheList_data()
    {
        QTest::addColumn<int>("status");
        QTest::newRow("200") << 200;
        QTest::newRow("201") << 201;
    }
    void aCreatedGroupReloadsTheList()
    {
        QFETCH(int, status);
        Harness h(QDateTime(QDate(2026, 2, 20), QTime(8, 0)));
        h.f.server.onJson("POST", groupsPath, status, QJsonObject{{QStringLiteral("data"), QJsonObject{}}});
        h.open();
        const int loads = h.f.server.countOf("GET", groupsPath);
        h.submit(QStringLiteral("  Grup Baru  "), QStringLiteral("   "), QDate(2026, 3, 5));
        QVERIFY(!h.state->sheets()->isOpen());
        QTRY_COMPARE(h.f.server.countOf("GET", groupsPath), loads + 1);

        const auto posts = h.f.server.requestsTo(groupsPath);
        QCOMPARE(h.f.server.countOf("POST", groupsPath), 1);
        const RecordedRequest* post = nullptr;
        for (const auto& request : posts) {
            if (request.method == "POST")
                post = &request;
        }
        QVERIFY(post);
        QCOMPARE(post->json().toObject(), (QJsonObject{{QStringLiteral("name"), QStringLiteral("Grup Baru")},
                                                       {QStringLiteral("description"), QString()},
                                                       {QStringLiteral("start_date"), QStringLiteral("2026-03-05")}}));
        QCOMPARE(post->header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        QCOMPARE(h.f.platform.notices.texts(), QStringList{QStringLiteral("Grup baru berhasil dibuat.")});
        QVERIFY(h.f.platform.notices.shown.front().floating);
    }

    void aRefusalIsShownBehindErrorAndException_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("notice");
        QTest::newRow("422 with a message")
            << 422 << QJsonObject{{QStringLiteral("meta"), QJsonObject{{QStringLiteral("message"), QStringLiteral("Nama sudah dipakai.")}}}}
            << "Error: Exception: Nama sudah dipakai.";
        QTest::newRow("403 without one") << 403 << QJsonObject{} << "Error: Exception: Gagal membuat grup.";
    }
    void aRefusalIsShownBehindErrorAndException()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        Harness h;
        h.f.server.onJson("POST", groupsPath, status, body);
        h.open();
        const int loads = h.f.server.countOf("GET", groupsPath);
        h.submit(QStringLiteral("Grup"), QString(), QDate(2026, 2, 2));
        QTRY_VERIFY(!h.f.platform.notices.shown.empty());
        QTEST(h.f.platform.notices.texts().first(), "notice");
        QTest::qWait(100);
        QCOMPARE(h.f.server.countOf("GET", groupsPath), loads);
    }

    void a401EndsTheSession()
    {
        Harness h;
        h.f.server.onJson("POST", groupsPath, 401, QJsonObject{});
        h.open();
        h.submit(QStringLiteral("Grup"), QString(), QDate(2026, 2, 2));
        QTRY_VERIFY(h.f.sessionCleared());
    }

    // The list closed while the parameter is read or the group is created:
    // no sheet opens, nothing is shown or reloaded.
    void aClosedListDropsTheResult_data()
    {
        QTest::addColumn<bool>("whileCreating");
        QTest::newRow("reading the lead") << false;
        QTest::newRow("creating") << true;
    }
    void aClosedListDropsTheResult()
    {
        QFETCH(bool, whileCreating);
        Harness h;
        h.f.server.on("POST", groupsPath, [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(201, QJsonObject{}));
        });
        h.open();
        const int loads = h.f.server.countOf("GET", groupsPath);
        if (whileCreating) {
            h.submit(QStringLiteral("Grup"), QString(), QDate(2026, 2, 2));
        } else {
            h.f.server.on("GET", parametersPath, [](const RecordedRequest&) {
                return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{}));
            });
            h.state->openCreateGroup();
        }
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        h.state->dispose();
        h.f.server.releaseWithheld();
        QTest::qWait(200);
        QVERIFY(!h.state->sheets()->isOpen());
        QVERIFY(h.f.platform.notices.shown.empty());
        QCOMPARE(h.f.server.countOf("GET", groupsPath), loads);
    }
};

QTEST_MAIN(CreateGroupSheetTest)
#include "tst_create_group_sheet.moc"
