// What the group list shows of a record: the client-side filters, the
// filter count, the day chip and the status badge, as one table of cases.
#include "features/group/data/group_record.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {

// The day chip is measured against this fixed date, so the expected numbers stay the same whenever
// the test runs. A start of 2026-03-01 gives 15: fourteen days have passed, and the start day
// itself counts as day 1.
const QDate kToday(2026, 3, 15);

// Going through JSON gives the fields the types a parsed reply has: null stays null and 9.9 stays
// a fraction. Text that does not parse gives an empty map without any failure, so a typo in a row
// shows up as missing fields.
QVariantMap record(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object().toVariantMap();
}

// The defaults leave status, member count and dates neutral, which is why rows using plain
// filters() expect an active count of 0. The scope is not set here and keeps the default of
// GroupFilters.
GroupFilters filters(const QString& status = QStringLiteral("all"), MemberCountBucket bucket = MemberCountBucket::All,
                     std::optional<QDate> from = std::nullopt, std::optional<QDate> to = std::nullopt)
{
    GroupFilters f;
    f.status = status;
    f.memberBucket = bucket;
    f.dateFrom = from;
    f.dateTo = to;
    return f;
}

} // namespace

// Qt Test runs each private slot as a test, except that a slot ending in _data fills the table of
// the test it is named after.
class GroupRecordTest : public QObject
{
    Q_OBJECT
private slots:
    // Every row is checked for visibility, filter count, chip and badge together, so a row about
    // one rule must also state the right values for the others. The chip and badge are computed
    // without the filters, so a hidden record still has them.
    void aRecordIsShownAsTheFiltersSay_data()
    {
        QTest::addColumn<QVariantMap>("group");
        QTest::addColumn<GroupFilters>("filters");
        QTest::addColumn<QString>("query");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("activeCount");
        QTest::addColumn<QString>("day");    // "" for no chip
        QTest::addColumn<QString>("badge");  // "" for no badge

        // The number is spliced in before the closing brace. These records are active and have no
        // start date, so they show neither badge nor chip.
        const auto active = [](int members) {
            return record(QByteArray(R"({"id": 1, "name": "Grup Pagi", "is_active": true, "member_count": )") +
                          QByteArray::number(members) + "}");
        };
        // One null string serves as the empty query, the missing chip and the missing badge. It
        // compares equal to "", because QString's == does not tell null from empty.
        const QString none;
        using B = MemberCountBucket;
        // The next six rows pin both borders of the buckets: 9 is the last small count, 10 to 75
        // are medium, and 76 is the first large one.
        QTest::newRow("9 is small") << active(9) << filters(QStringLiteral("all"), B::Small) << none << true << 1 << none << none;
        QTest::newRow("10 is not small") << active(10) << filters(QStringLiteral("all"), B::Small) << none << false << 1 << none << none;
        QTest::newRow("10 is medium") << active(10) << filters(QStringLiteral("all"), B::Medium) << none << true << 1 << none << none;
        QTest::newRow("75 is medium") << active(75) << filters(QStringLiteral("all"), B::Medium) << none << true << 1 << none << none;
        QTest::newRow("76 is large") << active(76) << filters(QStringLiteral("all"), B::Large) << none << true << 1 << none << none;
        QTest::newRow("75 is not large") << active(75) << filters(QStringLiteral("all"), B::Large) << none << false << 1 << none << none;
        // 9.9 becomes 9 and stays small; rounding would make it 10 and hide the record.
        QTest::newRow("fraction cut toward zero")
            << record(R"({"is_active": true, "member_count": 9.9})") << filters(QStringLiteral("all"), B::Small) << none << true
            << 1 << none << none;
        QTest::newRow("null count is 0")
            << record(R"({"is_active": true, "member_count": null})") << filters(QStringLiteral("all"), B::Small) << none << true
            << 1 << none << none;

        // The status filter and the badge must read a missing flag the same way, or a group would
        // be listed as inactive without the badge that says so.
        QTest::newRow("missing is_active is inactive")
            << record(R"({"name": "A"})") << filters(QStringLiteral("inactive")) << none << true << 1 << none << "Tidak Aktif";
        QTest::newRow("missing is_active is not active")
            << record(R"({"name": "A"})") << filters(QStringLiteral("active")) << none << false << 1 << none << "Tidak Aktif";
        // Only the JSON value true makes a group active. A plain QVariant::toBool() would turn the
        // number 1 into true and break this row.
        QTest::newRow("is_active 1 does not count")
            << record(R"({"is_active": 1})") << filters(QStringLiteral("active")) << none << false << 1 << none << "Tidak Aktif";

        QTest::newRow("from equal to the start keeps it")
            << record(R"({"is_active": true, "start_date": "2026-03-01"})") << filters(QStringLiteral("all"), B::All, QDate(2026, 3, 1))
            << none << true << 1 << "Hari ke-15" << none;
        QTest::newRow("from after the start hides it")
            << record(R"({"is_active": true, "start_date": "2026-03-01"})") << filters(QStringLiteral("all"), B::All, QDate(2026, 3, 2))
            << none << false << 1 << "Hari ke-15" << none;
        QTest::newRow("to equal to the start keeps it")
            << record(R"({"is_active": true, "start_date": "2026-03-01"})")
            << filters(QStringLiteral("all"), B::All, std::nullopt, QDate(2026, 3, 1)) << none << true << 1 << "Hari ke-15" << none;
        // The upper bound stands for the start of its day: 08:00 on 1 March lies after it and is
        // hidden, while the bare date above equals it and stays. The chip ignores the time and is
        // still 15.
        QTest::newRow("later that day is after to")
            << record(R"({"is_active": true, "start_date": "2026-03-01T08:00:00"})")
            << filters(QStringLiteral("all"), B::All, std::nullopt, QDate(2026, 3, 1)) << none << false << 1 << "Hari ke-15" << none;
        // A record without a start date cannot be placed in a range, so even a bound as early as
        // 2020 hides it.
        QTest::newRow("no start date hides it while a date is set")
            << record(R"({"is_active": true})") << filters(QStringLiteral("all"), B::All, QDate(2020, 1, 1)) << none << false << 1
            << none << none;
        QTest::newRow("unparsable start date")
            << record(R"({"is_active": true, "start_date": "soon"})") << filters(QStringLiteral("all"), B::All, QDate(2020, 1, 1))
            << none << false << 1 << none << none;
        // The count of 3 is status, bucket and date range, with both ends of the range counted as
        // one. The start date lies inside the range; the record is hidden because its missing
        // member count is not large.
        QTest::newRow("two dates count once")
            << record(R"({"is_active": true, "start_date": "2026-03-10"})")
            << filters(QStringLiteral("active"), B::Large, QDate(2026, 1, 1), QDate(2026, 12, 31)) << none << false << 3
            << "Hari ke-6" << none;

        // The query is trimmed and compared without regard to case, so "INJIL " finds "injil". A
        // search does not raise the filter count.
        QTest::newRow("search in description, capitals and a blank")
            << record(R"({"is_active": true, "name": "Grup", "description": "baca kitab injil"})") << filters()
            << "INJIL " << true << 0 << none << none;
        QTest::newRow("search in name") << active(3) << filters() << "pagi" << true << 0 << none << none;
        QTest::newRow("search misses") << active(3) << filters() << "malam" << false << 0 << none << none;
        QTest::newRow("search over null texts")
            << record(R"({"is_active": true, "name": null, "description": null})") << filters() << "grup" << false << 0
            << none << none;

        QTest::newRow("starts today: day 1")
            << record(R"({"is_active": true, "start_date": "2026-03-15"})") << filters() << none << true << 0
            << "Hari ke-1" << none;
        // Half an hour before midnight still counts as the day before: the number follows calendar
        // dates, not elapsed hours.
        QTest::newRow("started yesterday: day 2")
            << record(R"({"is_active": true, "start_date": "2026-03-14T23:30:00"})") << filters() << none << true << 0
            << "Hari ke-2" << none;
        // A future start gives no number at all, rather than 0 or a negative one.
        QTest::newRow("starts tomorrow: no chip")
            << record(R"({"is_active": true, "start_date": "2026-03-16"})") << filters() << none << true << 0 << none
            << none;
        // This record has left, is archived and also lacks is_active, so three badges could apply;
        // having left wins.
        QTest::newRow("left: no chip, left badge first")
            << record(R"({"has_left": true, "is_archived": true, "start_date": "2026-03-01"})") << filters() << none
            << true << 0 << none << "Sudah Keluar";
        QTest::newRow("archived: no chip")
            << record(R"({"is_active": true, "is_archived": true, "start_date": "2026-03-01"})") << filters() << none
            << true << 0 << none << "Arsip";
    }
    void aRecordIsShownAsTheFiltersSay()
    {
        QFETCH(QVariantMap, group);
        QFETCH(GroupFilters, filters);
        QFETCH(QString, query);
        QFETCH(bool, visible);
        QFETCH(int, activeCount);
        QFETCH(QString, day);
        QFETCH(QString, badge);

        QCOMPARE(group_record::isVisible(group, filters, query), visible);
        // The same record is passed twice to show that the list keeps duplicates and agrees with
        // isVisible.
        QCOMPARE(group_record::visibleGroups({group, group}, filters, query).size(), visible ? 2 : 0);
        QCOMPARE(filters.activeCount(), activeCount);
        QCOMPARE(filters.isDefault(), activeCount == 0);
        const auto number = group_record::dayNumber(group, kToday);
        QCOMPARE(number ? QStringLiteral("Hari ke-") + QString::number(*number) : QString(), day);
        const auto status = group_record::statusBadge(group);
        QCOMPARE(status ? status->text : QString(), badge);
    }

    // Day numbers count calendar days, also across a change to summer time.
    void dayNumbersCountCalendarDaysAcrossSummerTime()
    {
        // Clocks in Berlin go forward on 29 March 2026, so only 47 hours lie between the midnights
        // of the 28th and the 30th. Dividing by 24 would give one whole day and the number 2;
        // counting dates gives 3.
        qputenv("TZ", "Europe/Berlin");
        const QVariantMap group = record(R"({"is_active": true, "start_date": "2026-03-28"})");
        QCOMPARE(group_record::dayNumber(group, QDate(2026, 3, 30)), std::optional<int>(3));
        qunsetenv("TZ");
    }

    // Choosing "all" raises the count to 1, so the default scope must be something else. The table
    // above never sets a scope.
    void theScopeCountsAsAFilter()
    {
        GroupFilters all;
        all.scope = QStringLiteral("all");
        QCOMPARE(all.activeCount(), 1);
        QVERIFY(!all.isDefault());
    }

    // The two dates fall on a Monday and a Sunday, the ends of Qt's weekday numbering, which would
    // expose a name list shifted by one. Days have no leading zero, and August is shortened to
    // "Agu".
    void datesReadInIndonesian()
    {
        QCOMPARE(group_record::formatIndonesianDate(QDate(2026, 1, 5)), QStringLiteral("Senin, 5 Januari 2026"));
        QCOMPARE(group_record::formatIndonesianDate(QDate(2026, 8, 16)), QStringLiteral("Minggu, 16 Agustus 2026"));
        QCOMPARE(group_record::formatShortDate(QDate(2026, 1, 5)), QStringLiteral("5 Jan 2026"));
        QCOMPARE(group_record::formatShortDate(QDate(2026, 8, 16)), QStringLiteral("16 Agu 2026"));
    }

    // A null counter reads as 0 and becomes 1 in the returned map, while the map passed in still
    // reads 0. The numeric id comes back as text.
    void anUnreadMessageMakesACopy()
    {
        const QVariantMap group = record(R"({"id": 1, "unread_chat_count": null})");
        const QVariantMap raised = group_record::withOneMoreUnread(group);
        QCOMPARE(group_record::countOf(raised, QStringLiteral("unread_chat_count")), 1);
        QCOMPARE(group_record::countOf(group, QStringLiteral("unread_chat_count")), 0);
        QCOMPARE(group_record::idOf(raised), QStringLiteral("1"));
    }
};

QTEST_GUILESS_MAIN(GroupRecordTest)
#include "tst_group_record.moc"
