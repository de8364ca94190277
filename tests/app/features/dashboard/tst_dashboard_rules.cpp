// The home page's reading rules under a fixed time zone with a daylight-saving
// change: which readings are due and unopened, and which day the chip shows.
#include "features/dashboard/data/dashboard_rules.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

#include <ctime>

namespace {

// An invalid variant leaves the key out altogether, while a variant holding nullptr is valid and
// is inserted as a null value. The rows use this to tell an absent start date from a null one.
QVariantMap groupStarting(const QVariant& start)
{
    QVariantMap group{{QStringLiteral("id"), 7}};
    if (start.isValid())
        group.insert(QStringLiteral("start_date"), start);
    return group;
}

// Unreadable JSON gives an empty object, which the count test rules out before it uses the reply.
QJsonObject replyOf(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object();
}

} // namespace

class DashboardRulesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        // Summer time starts on 29 March 2026 in this zone.
        qputenv("TZ", "Europe/Berlin");
        // Makes the C library pick up the changed variable. It has to happen before a test
        // converts a time to the local calendar.
        tzset();
    }

    void unopenedReadingsCount_data()
    {
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("expected");

        const QDate today(2026, 1, 5);
        // With the start on 8 January and today the 5th, three days remain. An introduction is due
        // once the days left are no more than its days_before, so 3 counts and 2 does not, and
        // menu day 1 is still ahead.
        const QByteArray introductions = R"({"kata_pengantars": [{"days_before": 3, "opened_at": null},
                                                                 {"days_before": 2}],
                                             "data": [{"day": 1}, {"day": 2}]})";
        QTest::newRow("three days ahead: days_before 3 counts, 2 does not, no menu day")
            << QVariant(QStringLiteral("2026-01-08")) << today << introductions << 1;
        QTest::newRow("start day: day 1 due and unopened")
            << QVariant(QStringLiteral("2026-01-05")) << today
            << QByteArray(R"({"data": [{"day": 1, "opened_at": null}, {"day": 2}]})") << 1;
        QTest::newRow("start day: day 1 opened")
            << QVariant(QStringLiteral("2026-01-05")) << today
            << QByteArray(R"({"data": [{"day": 1, "opened_at": "2026-01-05T06:00:00Z"}, {"day": 2}]})") << 0;
        // Started on the 3rd, so the 5th is day 3. The count goes by day, not by part: one opened
        // part settles day 2, and the two unopened parts of day 3 count once.
        QTest::newRow("two parts of a day, one opened")
            << QVariant(QStringLiteral("2026-01-03")) << today
            << QByteArray(R"({"data": [{"day": 2}, {"day": 2, "opened_at": "x"}, {"day": 3}, {"day": 3}]})") << 1;
        QTest::newRow("opened introduction")
            << QVariant(QStringLiteral("2026-01-05")) << today
            << QByteArray(R"({"kata_pengantars": [{"opened_at": "2026-01-01"}, {"days_before": "1"}]})") << 1;
        // An item without a day cannot be placed on the calendar and is left out here. In the next
        // row, without a start date, the same item counts.
        QTest::newRow("no day while the start is known")
            << QVariant(QStringLiteral("2025-12-01")) << today << QByteArray(R"({"data": [{"title": "x"}]})") << 0;
        // One introduction, one item without a day and day 40 counted once for its two parts make
        // 3.
        QTest::newRow("no start: everything unopened counts")
            << QVariant() << today
            << QByteArray(R"({"kata_pengantars": [{"days_before": 30}], "data": [{"title": "x"}, {"day": 40}, {"day": 40}]})")
            << 3;
        QTest::newRow("null start counts as none")
            << QVariant::fromValue(nullptr) << today << QByteArray(R"({"data": [{"day": 40}]})") << 1;
        // Today becomes day 1, so the introduction and day 1 count and day 2 does not.
        QTest::newRow("unreadable start counts as today")
            << QVariant(QStringLiteral("segera")) << today
            << QByteArray(R"({"kata_pengantars": [{"days_before": 0}], "data": [{"day": 1}, {"day": 2}]})") << 2;
        // 23:30 UTC on the 4th is 00:30 on the 5th in Berlin, so today is day 1 and one reading is
        // due. Going by the UTC date would make day 2 due as well and give 2.
        QTest::newRow("zoned start taken on the local calendar")
            << QVariant(QStringLiteral("2026-01-04T23:30:00Z")) << today
            << QByteArray(R"({"data": [{"day": 1}, {"day": 2}]})") << 1;
        // From 28 to 30 March is two calendar days but only 47 hours. Dividing the hours by 24
        // would give one day, and day 3 would be missed.
        QTest::newRow("calendar days across the change to summer time")
            << QVariant(QStringLiteral("2026-03-28")) << QDate(2026, 3, 30)
            << QByteArray(R"({"data": [{"day": 3}, {"day": 4}]})") << 1;
        QTest::newRow("reply without lists") << QVariant(QStringLiteral("2026-01-01")) << today
                                             << QByteArray(R"({"data": {"day": 1}})") << 0;
    }
    void unopenedReadingsCount()
    {
        QFETCH(QVariant, start);
        QFETCH(QDate, today);
        QFETCH(QByteArray, reply);
        QFETCH(int, expected);
        const QJsonObject body = replyOf(reply.constData());
        // Guards against a mistyped reply, which would otherwise count as 0 and satisfy the rows
        // that expect 0.
        QVERIFY(!body.isEmpty());
        QCOMPARE(dashboard_rules::unopenedReadings(groupStarting(start), body, today), expected);
    }

    void dayChip_data()
    {
        QTest::addColumn<QVariant>("start");
        QTest::addColumn<QString>("chip");

        // The chip takes the UTC date, the 4th, and shows day 2, whereas unopenedReadings puts the
        // same value on the local calendar and gets day 1.
        QTest::newRow("zone designator: the UTC date") << QVariant(QStringLiteral("2026-01-04T23:30:00Z"))
                                                       << QStringLiteral("Hari ke-2");
        // 06:00 at +07:00 is 23:00 UTC on the 4th, so the chip shows day 2 although the written
        // date is the 5th.
        QTest::newRow("offset: the UTC date") << QVariant(QStringLiteral("2026-01-05T06:00:00+07:00"))
                                              << QStringLiteral("Hari ke-2");
        QTest::newRow("plain date-time: the date as written") << QVariant(QStringLiteral("2026-01-05T23:30:00"))
                                                              << QStringLiteral("Hari ke-1");
        QTest::newRow("space separator") << QVariant(QStringLiteral("2026-01-03 08:00:00"))
                                         << QStringLiteral("Hari ke-3");
        QTest::newRow("today") << QVariant(QStringLiteral("2026-01-05")) << QStringLiteral("Hari ke-1");
        QTest::newRow("tomorrow") << QVariant(QStringLiteral("2026-01-06")) << QString();
        QTest::newRow("absent") << QVariant() << QString();
        // An unreadable date gives no chip, while the reading count takes such a start as today.
        QTest::newRow("not a date") << QVariant(QStringLiteral("besok")) << QString();
    }
    void dayChip()
    {
        QFETCH(QVariant, start);
        QFETCH(QString, chip);
        QCOMPARE(dashboard_rules::dayChipText(groupStarting(start), QDate(2026, 1, 5)), chip);
    }

    void dayChipCountsCalendarDaysAcrossSummerTime()
    {
        // 28 March is day 1, the 29th, with its 23 hours, is day 2, and the 30th is day 3.
        QCOMPARE(dashboard_rules::dayChipNumber(groupStarting(QStringLiteral("2026-03-28")), QDate(2026, 3, 30)),
                 std::optional<int>(3));
    }

    void ownerIsTrueOrOne_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<bool>("owner");
        // A boolean true or the number 1 makes an owner, and 1 is accepted as a double too. The
        // text "1" is refused.
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("1") << QVariant(1.0) << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("0") << QVariant(0) << false;
        QTest::newRow("text") << QVariant(QStringLiteral("1")) << false;
        QTest::newRow("absent") << QVariant() << false;
    }
    void ownerIsTrueOrOne()
    {
        QFETCH(QVariant, value);
        QFETCH(bool, owner);
        QVariantMap group;
        // An invalid value stands for a group without the key.
        if (value.isValid())
            group.insert(QStringLiteral("is_owner"), value);
        QCOMPARE(dashboard_rules::isOwner(group), owner);
    }
};

QTEST_GUILESS_MAIN(DashboardRulesTest)
#include "tst_dashboard_rules.moc"
