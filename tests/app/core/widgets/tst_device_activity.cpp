// The device-activity views: how times, days and durations read at their
// edges, the status table, the session list in pages of 20, the device
// cards, the fetch against the fake server, the summary card and the page
// (reload, closed while loading).
#include "console_capture.h"
#include "session_fixture.h"
#include "task_runner.h"

#include "core/navigation/app_routes.h"
#include "core/widgets/device_activity_states.h"
#include "core/widgets/device_activity_view.h"
#include "core/network/http_reply.h"
#include "core/utils/app_exception.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

#include <ctime>

namespace {

// Local time is Jakarta's in every case here (no daylight saving).
const bool jakartaTime = [] {
    // Runs during static initialisation, before main. Constants of one source file are initialised
    // in order, so this must stay above fixtureNow, which is built as a local time.
    qputenv("TZ", "Asia/Jakarta");
    // Makes the C library take up the changed TZ; the returned value only gives the constant
    // something to hold.
    tzset();
    return true;
}();

namespace view = device_activity_view;

// Takes local time, which is UTC+7 here: at(2026, 1, 5, 8, 30) is 01:30 UTC.
QDateTime at(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

// The fixture's clock: Monday 5 January 2026, 09:00 local time.
const QDateTime fixtureNow = at(2026, 1, 5, 9, 0);

QString iso(const QDateTime& time)
{
    // ISO text of a plain local time carries no offset and could be read as any zone. Fixing the
    // offset first gives 2026-01-05T09:00:00+07:00 for fixtureNow.
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODate);
}

// Start and last-seen are JSON values and not dates, so that a test can pass unreadable ones.
QJsonObject session(const QJsonValue& start, const QJsonValue& lastSeen, const QJsonValue& minutes)
{
    QJsonObject entry{{"platform", "android"}, {"model", "Pixel 7"}, {"app_version", "2.3.0"}};
    entry.insert("started_at", start);
    entry.insert("last_seen_at", lastSeen);
    // An undefined value stands for a missing key, so such a session has no duration_minutes at
    // all.
    if (!minutes.isUndefined())
        entry.insert("duration_minutes", minutes);
    return entry;
}

// 45 sessions, one an hour back from the fixture's now; the fourth has an
// unreadable start.
QJsonArray fortyFiveSessions()
{
    QJsonArray sessions;
    for (int i = 0; i < 45; ++i) {
        // The first starts at 08:00 on 5 January and the last 45 hours back, at 12:00 on 3
        // January. The list therefore spans three days and gets several headings.
        const QDateTime start = fixtureNow.addSecs(-3600 * (i + 1));
        // Only the start is unreadable; the last-seen time of this entry stays good, so it alone
        // must not be enough to list the session.
        sessions << session(i == 3 ? QJsonValue("kemarin sore") : QJsonValue(iso(start)),
                            iso(start.addSecs(25 * 60)), 25);
    }
    return sessions;
}

// A complete answer about one active phone, last seen at 08:55, five minutes before fixtureNow.
// Devices and sessions are left to the caller, who may pass values that are not lists.
QJsonObject record(const QJsonValue& devices, const QJsonValue& sessions)
{
    return QJsonObject{{"device_status", "active"},
                       {"device_model", "Pixel 7"},
                       {"device_platform", "android"},
                       {"last_seen_at", iso(fixtureNow.addSecs(-5 * 60))},
                       {"devices", devices},
                       {"sessions", sessions}};
}

// The envelope of a successful answer: the record sits under "data", beside a "meta" object. The
// error answers below carry only their message.
QJsonObject wrapped(const QJsonValue& data)
{
    return QJsonObject{{"meta", QJsonObject{{"status", 200}, {"message", "OK"}}}, {"data", data}};
}

// Day headings are rows of the same model, so they have to be left out to count sessions.
int sessionLines(const ListModel<DeviceSessionRow>& rows)
{
    int count = 0;
    for (const auto& row : rows.rows())
        count += row.heading ? 0 : 1;
    return count;
}

} // namespace

// The formatting functions are tested with fixtureNow passed in as "now". The page and the card
// are tested against a fake server, with a fixture that supplies their clock, container and
// navigator.
class DeviceActivityTest : public QObject
{
    Q_OBJECT

    struct Page
    {
        // Declared before the state, so that it is destroyed after it: the state is built on the
        // fixture's container, navigator and notices.
        SessionFixture fixture;
        std::unique_ptr<DeviceActivityScreenState> state;

        Page()
        {
            // The path is given without the prefix under which the fake server is asked, so
            // "/user/devices" arrives there as "/api/v1/user/devices".
            state = std::make_unique<DeviceActivityScreenState>(fixture.container(), fixture.platform.navigator,
                                                                fixture.platform.notices,
                                                                QStringLiteral("Perangkat & Riwayat"),
                                                                QStringLiteral("/user/devices"));
        }
        FakeApiServer& server() { return fixture.server; }
    };

private slots:
    void relativeTimeAtItsEdges_data()
    {
        QTest::addColumn<QDateTime>("time");
        QTest::addColumn<QString>("expected");
        const QDateTime now = fixtureNow;
        QTest::newRow("no time") << QDateTime() << "-";
        QTest::newRow("59 seconds") << now.addSecs(-59) << "baru saja";
        // A time ahead of now, as a device with a wrong clock may send, reads as just now and not
        // as a negative span.
        QTest::newRow("in the future") << now.addSecs(3600) << "baru saja";
        QTest::newRow("61 seconds") << now.addSecs(-61) << "1 menit lalu";
        // Units are cut off, not rounded: 3599 seconds are 59 whole minutes, and 23 hours 59
        // minutes further down stay 23 hours.
        QTest::newRow("59 minutes 59 seconds") << now.addSecs(-3599) << "59 menit lalu";
        QTest::newRow("61 minutes") << now.addSecs(-61 * 60) << "1 jam lalu";
        QTest::newRow("23 hours 59 minutes") << now.addSecs(-(23 * 60 + 59) * 60) << "23 jam lalu";
        QTest::newRow("24 hours") << now.addDays(-1) << "1 hari lalu";
        QTest::newRow("29 days 23 hours") << now.addSecs(-(29 * 24 + 23) * 3600) << "29 hari lalu";
        // The switch from a count to a date comes at exactly 30 days; 5 January less 30 days is 6
        // December.
        QTest::newRow("exactly 30 days") << now.addDays(-30) << "6 Des 2025";
        QTest::newRow("a year") << at(2025, 1, 2, 8, 0) << "2 Jan 2025";
    }
    void relativeTimeAtItsEdges()
    {
        QFETCH(QDateTime, time);
        QFETCH(QString, expected);
        // The function takes an optional, while the data column holds a plain QDateTime, so an
        // invalid one stands for "no time".
        const std::optional<QDateTime> given = time.isValid() ? std::optional(time) : std::nullopt;
        QCOMPARE(view::relativeTime(given, fixtureNow), expected);
    }

    void timesAreReadFromIsoTextOnly_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QDateTime>("expected");
        // 01:30 UTC and 08:30 at +07:00 are the same moment, so this row and the next expect the
        // same result.
        QTest::newRow("UTC with microseconds")
            << QJsonValue("2026-01-05T01:30:00.000000Z") << at(2026, 1, 5, 8, 30);
        QTest::newRow("with an offset") << QJsonValue("2026-01-05T08:30:00+07:00") << at(2026, 1, 5, 8, 30);
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << QDateTime();
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << QDateTime();
        QTest::newRow("not a time") << QJsonValue("kemarin") << QDateTime();
        // A number is refused and not read as seconds since some epoch.
        QTest::newRow("a number") << QJsonValue(12) << QDateTime();
    }
    void timesAreReadFromIsoTextOnly()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QDateTime, expected);
        const auto parsed = view::parse(value);
        QCOMPARE(parsed.has_value(), expected.isValid());
        // QDateTime compares moments, so this holds whichever zone the parsed value is kept in.
        if (parsed)
            QCOMPARE(*parsed, expected);
    }

    void dayLabelsCountCalendarDays_data()
    {
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("expected");
        const QDateTime afterMidnight = at(2026, 1, 5, 0, 0, 30);
        QTest::newRow("earlier today") << fixtureNow << at(2026, 1, 5, 0, 1) << "Hari ini";
        // Only 90 seconds lie between the two times, but the date has changed, so the label is
        // yesterday's.
        QTest::newRow("just after midnight, a minute before it") << afterMidnight << at(2026, 1, 4, 23, 59)
                                                                 << "Kemarin";
        QTest::newRow("just after midnight, same minute") << afterMidnight << at(2026, 1, 5, 0, 0, 10)
                                                          << "Hari ini";
        // 23 hours back is still yesterday, because dates are compared and not elapsed hours.
        QTest::newRow("yesterday morning, less than 24 hours") << fixtureNow << at(2026, 1, 4, 10, 0) << "Kemarin";
        // 34 hours hold just one full day, yet the dates are two apart, so the full date is
        // expected and not "Kemarin".
        QTest::newRow("two days, less than 48 hours") << fixtureNow << at(2026, 1, 3, 23, 0)
                                                      << "Sabtu, 3 Januari 2026";
        // A future day gets its date, unlike relativeTime(), which treats the future as now.
        QTest::newRow("tomorrow") << fixtureNow << at(2026, 1, 6, 8, 0) << "Selasa, 6 Januari 2026";
    }
    void dayLabelsCountCalendarDays()
    {
        QFETCH(QDateTime, now);
        QFETCH(QDateTime, start);
        QFETCH(QString, expected);
        QCOMPARE(view::dayLabel(start, now), expected);
    }

    void durationsInMinutesAndHours_data()
    {
        QTest::addColumn<QJsonValue>("minutes");
        QTest::addColumn<QString>("expected");
        // A missing or unreadable duration counts as one minute, so a session row does not end up
        // without one.
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined) << "1 mnt";
        QTest::newRow("not a number") << QJsonValue("lama") << "1 mnt";
        QTest::newRow("59") << QJsonValue(59) << "59 mnt";
        // From 60 on, hours are split off and the minutes are written even when zero; 125 is 2
        // times 60 plus 5.
        QTest::newRow("60") << QJsonValue(60) << "1 j 0 mnt";
        QTest::newRow("125") << QJsonValue(125) << "2 j 5 mnt";
        // The fraction is dropped: 44.9 gives 44, where rounding would give 45.
        QTest::newRow("fraction truncated") << QJsonValue(44.9) << "44 mnt";
    }
    void durationsInMinutesAndHours()
    {
        QFETCH(QJsonValue, minutes);
        QFETCH(QString, expected);
        QCOMPARE(view::duration(minutes), expected);
    }

    void statusTableWithUnknownAsFallback_data()
    {
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("emoji");
        QTest::addColumn<QString>("label");
        QTest::addColumn<int>("tone");
        QTest::newRow("active") << "active" << "🟢" << "Aktif" << int(DeviceTone::Success);
        QTest::newRow("inactive") << "inactive" << "🟡" << "Tidak aktif" << int(DeviceTone::Warning);
        QTest::newRow("uninstalled") << "uninstalled" << "🔴" << "Uninstall" << int(DeviceTone::Error);
        QTest::newRow("logged out") << "logged_out" << "⚪" << "Logout" << int(DeviceTone::Muted);
        // This and the next two rows share one result: "unknown" is a status of its own, and an
        // empty or unlisted status must fall back to the same entry.
        QTest::newRow("unknown") << "unknown" << "⚪" << "Belum terhubung" << int(DeviceTone::Muted);
        QTest::newRow("missing") << "" << "⚪" << "Belum terhubung" << int(DeviceTone::Muted);
        QTest::newRow("not in the table") << "sleeping" << "⚪" << "Belum terhubung" << int(DeviceTone::Muted);
    }
    void statusTableWithUnknownAsFallback()
    {
        QFETCH(QString, status);
        QFETCH(QString, emoji);
        QFETCH(QString, label);
        QFETCH(int, tone);
        const DeviceStatusMeta& meta = DeviceStatusMeta::of(status);
        QCOMPARE(meta.emoji, emoji);
        QCOMPARE(meta.label, label);
        QCOMPARE(int(meta.tone), tone);
        // The tone is the table's choice and the colour the theme's, so each status is resolved in
        // both themes. Success and warning follow the theme's brightness, while error and muted
        // come from its colour scheme.
        for (const ThemeData& theme : {AppTheme::light(), AppTheme::dark()}) {
            const QColor expected = meta.tone == DeviceTone::Success ? app_theme::successColorFor(theme.brightness())
                : meta.tone == DeviceTone::Warning                    ? app_theme::warningColorFor(theme.brightness())
                : meta.tone == DeviceTone::Error                      ? theme.scheme.error
                                                                      : theme.scheme.onSurfaceVariant;
            QCOMPARE(meta.color(theme), expected);
        }
    }

    void sessionsGroupUnderDayHeadings()
    {
        const QJsonArray sessions{
            session(iso(at(2026, 1, 5, 8, 0)), iso(at(2026, 1, 5, 8, 40)), 40),
            session(iso(at(2026, 1, 5, 6, 0)), QJsonValue("?"), QJsonValue::Undefined),
            QJsonValue("not an object"),
            session(iso(at(2026, 1, 4, 21, 0)), iso(at(2026, 1, 4, 23, 5)), 125),
        };
        // Only a start time: without model, version and duration the line must read "07:00", an
        // empty detail with no stray separator, and the fallback of one minute.
        QJsonObject sparse{{"started_at", iso(at(2026, 1, 1, 7, 0))}};
        const QJsonArray withSparse = QJsonArray(sessions) << sparse;
        // The limit of 20 is well above the five entries, so anything absent from the rows was
        // dropped for its content and not for the limit.
        const auto rows = DeviceSessionRow::listOf(QJsonObject{{"sessions", withSparse}}, 20, fixtureNow);
        QStringList lines;
        for (const auto& row : rows)
            lines << (row.heading ? "# " + row.dayLabel : row.timeText + " | " + row.detail + " | " + row.duration);
        // Four sessions under three headings: the entry that is no object is gone. The session
        // with an unreadable end shows its start alone, and two sessions of one day share a
        // heading.
        const QStringList expected{
            "# Hari ini",
            "08:00 – 08:40 | Pixel 7 · v2.3.0 | 40 mnt",
            "06:00 | Pixel 7 · v2.3.0 | 1 mnt",
            "# Kemarin",
            "21:00 – 23:05 | Pixel 7 · v2.3.0 | 2 j 5 mnt",
            "# Kamis, 1 Januari 2026",
            "07:00 |  | 1 mnt",
        };
        QCOMPARE(lines, expected);
        // Row 0 is the heading, so the first session is row 1.
        QCOMPARE(rows.at(1).icon, QStringLiteral("android"));
    }

    void devicesAndSessionsThatAreNotListsCountAsEmpty_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::newRow("missing") << QJsonValue(QJsonValue::Undefined);
        QTest::newRow("null") << QJsonValue(QJsonValue::Null);
        // An object with the key "0" looks much like a list but must not be read as one.
        QTest::newRow("an object") << QJsonValue(QJsonObject{{"0", QJsonObject{{"status", "active"}}}});
        QTest::newRow("a text") << QJsonValue("none");
    }
    void devicesAndSessionsThatAreNotListsCountAsEmpty()
    {
        QFETCH(QJsonValue, value);
        Page page;
        // The same odd value is used for both lists, so each row tests devices and sessions
        // together.
        page.server().onJson("GET", "/api/v1/user/devices", 200, wrapped(record(value, value)));
        runTask(page.state->load());
        // A wrong list is no failure of the page: the rest of the record is shown, with both lists
        // empty.
        QCOMPARE(page.state->view(), int(DeviceActivityScreenState::Content));
        QCOMPARE(page.state->devices()->count(), 0);
        QCOMPARE(page.state->sessions()->count(), 0);
        QVERIFY(!page.state->hasMore());
    }

    void deviceCardRowsByStatus()
    {
        const QJsonObject uninstalled{{"status", "uninstalled"},
                                      {"platform", "ios"},
                                      {"model", "iPhone 13"},
                                      {"os_version", "iOS 17.2"},
                                      {"app_version", "2.3.0"},
                                      {"app_build", 41},
                                      {"last_seen_at", iso(fixtureNow.addDays(-3))},
                                      {"first_seen_at", iso(at(2025, 8, 17, 14, 5))},
                                      {"session_count", 12},
                                      {"push_enabled", true},
                                      {"uninstalled_at", iso(at(2025, 12, 30, 10, 0))}};
        const DeviceCardRow row = DeviceCardRow::of(uninstalled, 0, fixtureNow);
        QCOMPARE(row.icon, QStringLiteral("phone_iphone"));
        QCOMPARE(row.model, QStringLiteral("iPhone 13"));
        QCOMPARE(row.subtitle, QStringLiteral("iOS 17.2"));
        QCOMPARE(row.badge, QStringLiteral("Kemungkinan uninstall"));
        QCOMPARE(row.badgeTone, int(DeviceTone::Error));
        QStringList lines;
        // Each detail is a map with a label and a value; flattened to text, their order is
        // compared as well.
        for (const QVariant& detail : row.details)
            lines << detail.toMap().value("label").toString() + ": " + detail.toMap().value("value").toString();
        // Version and build are joined into one line. The sixth line, with the time of detection,
        // comes on top of the five that the bare device below also has.
        QCOMPARE(lines, (QStringList{"Versi aplikasi: 2.3.0 (41)", "Terakhir aktif: 3 hari lalu",
                                     "Pertama dipakai: 17 Agu 2025, 14:05", "Jumlah sesi: 12", "Notifikasi: Aktif",
                                     "Terdeteksi: 30 Des 2025, 10:00"}));

        // A device with nothing but status and platform shows what stands in for each missing
        // value.
        const DeviceCardRow bare = DeviceCardRow::of(QJsonObject{{"status", "inactive"}, {"platform", "android"}}, 1,
                                                     fixtureNow);
        QCOMPARE(bare.model, QStringLiteral("Perangkat"));
        QCOMPARE(bare.subtitle, QStringLiteral("Android"));
        // The status table gives "inactive" a label and a warning tone, but the card's badge here
        // is a muted "-". The badge is not simply the table's entry.
        QCOMPARE(bare.badge, QStringLiteral("-"));
        QCOMPARE(bare.badgeTone, int(DeviceTone::Muted));
        // The five common details stay even when empty: "-" for version and last activity, 0 for
        // sessions, and notifications read as off.
        QCOMPARE(bare.details.size(), 5);
        QCOMPARE(bare.details.at(0).toMap().value("value").toString(), QStringLiteral("-"));
        QCOMPARE(bare.details.at(1).toMap().value("value").toString(), QStringLiteral("-"));
        QCOMPARE(bare.details.at(3).toMap().value("value").toString(), QStringLiteral("0"));
        QCOMPARE(bare.details.at(4).toMap().value("value").toString(), QStringLiteral("Tidak aktif"));

        const DeviceCardRow loggedOut = DeviceCardRow::of(
            QJsonObject{{"status", "logged_out"}, {"logged_out_at", iso(at(2026, 1, 2, 19, 30))}}, 2, fixtureNow);
        QCOMPARE(loggedOut.badge, QStringLiteral("Logout"));
        // Without a platform the icon falls back to a general phone.
        QCOMPARE(loggedOut.icon, QStringLiteral("smartphone"));
        QCOMPARE(loggedOut.details.last().toMap().value("value").toString(), QStringLiteral("2 Jan 2026, 19:30"));
    }

    void fetchReadsTheRecordOrFailsWithText_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("body");
        // An empty failure text marks the row in which the fetch has to succeed.
        QTest::addColumn<QString>("failure");
        QTest::newRow("object") << 200 << QJsonValue(wrapped(record(QJsonArray(), QJsonArray()))) << "";
        // Status 200 is not enough: when "data" is no object, the fetch fails with the general
        // text.
        QTest::newRow("data is a list") << 200 << QJsonValue(wrapped(QJsonArray{1, 2})) << "Gagal memuat data perangkat.";
        QTest::newRow("401 with message")
            << 401 << QJsonValue(QJsonObject{{"meta", QJsonObject{{"message", "Token tidak valid."}}}})
            << "Token tidak valid.";
        // The message stands outside "meta" here, so it is not used and the general text appears.
        QTest::newRow("404 without message") << 404 << QJsonValue(QJsonObject{{"message", "Not found"}})
                                             << "Gagal memuat data perangkat.";
    }
    void fetchReadsTheRecordOrFailsWithText()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, body);
        QFETCH(QString, failure);
        SessionFixture fixture;
        fixture.server.onJson("GET", "/api/v1/user/devices", status, body);
        try {
            const QJsonObject data = runTask(view::fetchDeviceActivity(fixture.container(), "/user/devices"));
            // Reaching this line in a row that expects a failure fails the test. In the other
            // direction, an unexpected exception fails below, because its text is compared with an
            // empty one.
            QVERIFY(failure.isEmpty());
            QCOMPARE(data.value("device_status").toString(), QStringLiteral("active"));
        } catch (const AppException& error) {
            QCOMPARE(error.message(), failure);
        }
        const auto requests = fixture.server.requestsTo("/api/v1/user/devices");
        // Exactly one request in every row, so a refused fetch is not tried again.
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        QCOMPARE(requests.first().header("accept"), QByteArray("application/json"));
        // A 401 here does not end the session.
        QVERIFY(!fixture.sessionCleared());
    }

    void fetchFailsWithTheClientsTextOnServerErrors()
    {
        SessionFixture fixture;
        fixture.server.onJson("GET", "/api/v1/user/devices", 500,
                              QJsonObject{{"meta", QJsonObject{{"message", "Server sedang sibuk"}}}});
        try {
            runTask(view::fetchDeviceActivity(fixture.container(), "/user/devices"));
            // Reached only if the fetch returned normally, which would otherwise pass unnoticed.
            QFAIL("a 500 must fail");
        } catch (const HttpException& error) {
            QCOMPARE(error.status(), 500);
            // The wording is left open and only an empty text is refused, so the client may change
            // its message without breaking this test.
            QVERIFY(!error.message().isEmpty());
        }
    }

    void pageShowsTwentySessionsAtATime()
    {
        Page page;
        page.server().onJson("GET", "/api/v1/user/devices", 200, wrapped(record(QJsonArray(), fortyFiveSessions())));
        runTask(page.state->load());
        // The unreadable fourth start is left out but still counts.
        QCOMPARE(sessionLines(page.state->sessionRows()), 19);
        // The page limit counts raw entries, not visible rows: 20 entries give 19 lines, 40 give
        // 39, and a limit of 60 covers all 45 and gives 44. hasMore() likewise compares the limit
        // with the 45 entries.
        QVERIFY(page.state->hasMore());
        page.state->showMore();
        QCOMPARE(sessionLines(page.state->sessionRows()), 39);
        QVERIFY(page.state->hasMore());
        page.state->showMore();
        QCOMPARE(sessionLines(page.state->sessionRows()), 44);
        QVERIFY(!page.state->hasMore());

        // A reload keeps the number shown.
        runTask(page.state->load());
        // The limit stays at 60, beyond the 45 entries: it grows in whole steps of 20 and is
        // neither cut to the list's length nor reset by the reload.
        QCOMPARE(page.state->shownCount(), 60);
        QCOMPARE(sessionLines(page.state->sessionRows()), 44);
    }

    void pageBannerAndReloadFailure()
    {
        Page page;
        // The page counts as loading from its construction, before load() is called, so it does
        // not flash an empty content first.
        QCOMPARE(page.state->view(), int(DeviceActivityScreenState::Loading));
        page.server().onJson("GET", "/api/v1/user/devices", 200, wrapped(record(QJsonArray(), QJsonArray())));
        runTask(page.state->load());
        QCOMPARE(page.state->statusLabel(), QStringLiteral("Aktif"));
        // Holds only while the fixture's clock stands at fixtureNow, because the record's
        // last-seen time is set five minutes before that.
        QCOMPARE(page.state->lastActiveText(), QStringLiteral("Terakhir aktif 5 menit lalu"));

        // From here on the same path answers with a failure. The leading "Exception: " in the
        // message must be gone from the text shown further down.
        page.server().onJson("GET", "/api/v1/user/devices", 403,
                             QJsonObject{{"meta", QJsonObject{{"message", "Exception: Akses ditolak."}}}});
        // Started without waiting, so that the state can be looked at between the request and its
        // answer.
        auto reloading = startTask(page.state->load());
        // While reloading, the previous record stays visible.
        QCOMPARE(page.state->view(), int(DeviceActivityScreenState::Content));
        QTRY_VERIFY(reloading->done);
        // Once the reload has failed, the error takes the place of the earlier record.
        QCOMPARE(page.state->view(), int(DeviceActivityScreenState::Error));
        QCOMPARE(page.state->errorText(), QStringLiteral("Akses ditolak."));
        QVERIFY(!page.state->loading());
    }

    void pageClosedWhileLoadingChangesNothing()
    {
        Page page;
        // The server receives the request but keeps the answer back until releaseWithheld(), which
        // holds the load open for as long as the test needs.
        page.server().on("GET", "/api/v1/user/devices", [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, wrapped(record(QJsonArray(), QJsonArray()))));
        });
        ConsoleCapture console;
        page.state->launchLoad();
        // Waits until the request has arrived, so that dispose() really falls into a running load
        // and not before it.
        QTRY_COMPARE(page.server().withheldCount(), 1);
        int changes = 0;
        // Connected only now, so the signals from the start of the load are not counted, only
        // those after the page is closed.
        connect(page.state.get(), &DeviceActivityScreenState::changed, this, [&changes] { ++changes; });
        // Has to come before the release: the answer must arrive at a page that is already closed.
        page.state->dispose();
        page.server().releaseWithheld();
        // Nothing signals that an answer was ignored, so the test allows time for it to arrive and
        // then runs the calls still queued.
        QTest::qWait(50);
        flushQueuedCalls();
        QCOMPARE(changes, 0);
        // The flag stays set on purpose of the rule tested here: after dispose() the load changes
        // no state at all, not even to mark its own end.
        QVERIFY(page.state->loading());
        QVERIFY(!page.state->hasRecord());
        // An ignored answer must not leave a message on the console either.
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }

    void cardSummarisesAndFetchesAgainAfterThePage()
    {
        SessionFixture fixture;
        int served = 0;
        fixture.server.on("GET", "/api/v1/user/devices", [&served](const RecordedRequest&) {
            ++served;
            QJsonObject data = record(QJsonArray(), QJsonArray());
            // The second answer differs from the first, so the new status line proves that the
            // card shows fresh data.
            if (served > 1)
                data.insert("device_status", "inactive");
            return FakeResponse::json(200, wrapped(data));
        });
        DeviceActivityCardState card;
        // The properties are set before componentComplete(), as QML does for a declared object,
        // because that call starts the fetch.
        card.setContainer(&fixture.container());
        card.setNavigatorObject(&fixture.platform.navigator);
        card.setPath("/user/devices");
        card.setTitle("Perangkat & Riwayat");
        QCOMPARE(card.phase(), int(DeviceActivityCardState::Loading));
        QCOMPARE(card.message(), QStringLiteral("Memuat perangkat..."));
        card.componentComplete();
        QTRY_COMPARE(card.phase(), int(DeviceActivityCardState::Loaded));
        QCOMPARE(card.statusLine(), QStringLiteral("🟢 Aktif · 5 menit lalu"));
        QCOMPARE(card.modelLine(), QStringLiteral("Pixel 7 · Android"));
        QCOMPARE(card.platformIcon(), QStringLiteral("android"));
        card.start();  // built again: no second fetch
        // Gives an unwanted second request time to arrive before the count is checked.
        QTest::qWait(20);
        QCOMPARE(served, 1);

        card.open();
        QCOMPARE(fixture.platform.navigator.operations.size(), 1);
        const Route pushed = fixture.platform.navigator.operations.first().route;
        QCOMPARE(pushed.name, routes::deviceActivity);
        // The page receives the card's title and path through the route's arguments, so both must
        // survive being packed and read back.
        QCOMPARE(DeviceActivityArgs::fromArguments(pushed.arguments),
                 (DeviceActivityArgs{"Perangkat & Riwayat", "/user/devices"}));
        // Closing the page is what makes the card fetch again; nothing else here asks it to.
        fixture.platform.navigator.pop();
        QTRY_COMPARE(served, 2);
        QTRY_COMPARE(card.statusLine(), QStringLiteral("🟡 Tidak aktif · 5 menit lalu"));
    }

    void cardShowsOnlyThatLoadingFailed()
    {
        // Neither navigator nor title is set: the card must be able to fetch, and to fail, without
        // them.
        SessionFixture fixture;
        fixture.server.onJson("GET", "/api/v1/admin/users/7/devices", 403,
                              QJsonObject{{"meta", QJsonObject{{"message", "Akses ditolak."}}}});
        DeviceActivityCardState card;
        card.setContainer(&fixture.container());
        card.setPath("/admin/users/7/devices");
        card.componentComplete();
        QTRY_COMPARE(card.phase(), int(DeviceActivityCardState::Failed));
        // A fixed text and not the server's "Akses ditolak.", which the page, in contrast, does
        // show.
        QCOMPARE(card.message(), QStringLiteral("Data perangkat gagal dimuat"));
        QCOMPARE(card.tone(), int(DeviceTone::Muted));
    }

    void cardGoneBeforeTheReplyIsDropped()
    {
        SessionFixture fixture;
        fixture.server.on("GET", "/api/v1/user/devices", [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, wrapped(record(QJsonArray(), QJsonArray()))));
        });
        ConsoleCapture console;
        // Held by pointer, so that the test can destroy it in the middle of a request.
        auto card = std::make_unique<DeviceActivityCardState>();
        card->setContainer(&fixture.container());
        card->setPath("/user/devices");
        card->componentComplete();
        QTRY_COMPARE(fixture.server.withheldCount(), 1);
        // Destroyed outright, without a dispose() first as in the page's test. The late answer
        // then finds no card, and the test passes if nothing crashes and nothing is printed.
        card.reset();
        fixture.server.releaseWithheld();
        QTest::qWait(50);
        flushQueuedCalls();
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }
};

// Gives the test program its main(), which runs the private slots in order, each _data slot just
// before its test.
QTEST_MAIN(DeviceActivityTest)
#include "tst_device_activity.moc"
