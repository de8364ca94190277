// The group page's readings tab: which readings are due, their order, the
// badge count, and opening a reading with what the detail closes with.
#include "fake_channel_server.h"
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "features/group/data/group_realtime_service.h"
#include "features/group/data/reading_item.h"
#include "features/group/presentation/detail/group_detail_screen.h"
#include "features/group/presentation/screens/reading_detail_args.h"
#include "features/group/presentation/detail/group_readings_tab.h"

#include <QJsonArray>
#include <QQuickItem>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Must match the 7 in the group routes and the group record that the harness serves.
const QString groupId = u"7"_s;

// The flags become a time or null, and the same time is used for all records, so no order in a
// test can come from the times. QJsonValue() as the day writes "day": null; only an undefined
// value leaves the key out.
QJsonObject day(int id, QJsonValue day, bool opened = false, bool attended = false)
{
    QJsonObject part{{"id", id}, {"menu_text", u"Bacaan %1"_s.arg(id)}, {"start_id", 1}, {"end_id", 2},
                     {"opened_at", opened ? QJsonValue(u"2026-01-01T06:00:00Z"_s) : QJsonValue()},
                     {"attended_at", attended ? QJsonValue(u"2026-01-01T07:00:00Z"_s) : QJsonValue()}};
    if (!day.isUndefined())
        part.insert("day", day);
    return part;
}

// As with day(), a null daysBefore is written as null and only an undefined one is left out.
QJsonObject introduction(int id, QJsonValue daysBefore, bool opened = false, bool attended = false)
{
    QJsonObject record{{"id", id}, {"title", u"Pengantar %1"_s.arg(id)}, {"content", u"Isi"_s},
                       {"opened_at", opened ? QJsonValue(u"2026-01-01T06:00:00Z"_s) : QJsonValue()},
                       {"attended_at", attended ? QJsonValue(u"2026-01-01T07:00:00Z"_s) : QJsonValue()}};
    if (!daysBefore.isUndefined())
        record.insert("days_before", daysBefore);
    return record;
}

// The ids of the items' first parts, as the list shows them ("k5" for an
// introduction).
QStringList idsOf(const QList<ReadingItem::Ptr>& items)
{
    // Introductions and days are numbered separately, so the prefix keeps introduction 5 apart
    // from a day whose first part has the id 5.
    QStringList ids;
    for (const auto& item : items)
        ids << (item->isIntroduction() ? u"k"_s : QString()) + reading_item::idText(item->serverId());
    return ids;
}

// Serves one group with its readings, an empty history and a local realtime server, and opens the
// group page on them. What a test varies goes in through the constructor, because the page loads
// everything as soon as it opens.
struct Harness : SessionFixture
{
    FakeChannelServer channels;
    GroupDetailScreenState* state = nullptr;

    explicit Harness(const QJsonObject& readings, const QJsonValue& startDate = QJsonValue(), bool left = false)
    {
        // The channel server must be running first, since the settings below read its port.
        channels.start();
        channels.installAuthRoute(server, u"/api/v1/broadcasting/auth"_s);
        RealtimeSettings settings{u"http"_s, u"127.0.0.1"_s, channels.port(), channels.appKey(),
                                  server.baseUrl() + u"/api/v1"_s};
        // The override has to be in place before the page is created, so that it connects to the
        // local server. The settings are captured by copy because the variable ends with the
        // constructor.
        container().override(
            group_realtime_service::realtimeSettingsProvider,
            std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{[settings] { return settings; }}));
        server.onJson("GET", u"/api/v1/user"_s, 200, QJsonObject{{"id", 1}, {"name", "Budi"}});
        // left_at is filled only for a member who has left; the badge then counts by that day
        // instead of today.
        QJsonObject group{{"id", 7}, {"name", "Pemuda"}, {"start_date", startDate}, {"has_left", left},
                          {"left_at", left ? QJsonValue(u"2026-01-03T10:00:00"_s) : QJsonValue()}};
        server.onJson("GET", u"/api/v1/groups/7"_s, 200, QJsonObject{{"data", group}});
        server.onJson("GET", u"/api/v1/readings"_s, 200, readings);
        server.onJson("GET", u"/api/v1/groups/7/histories"_s, 200,
                      QJsonObject{{"data", QJsonArray()}, {"current_page", 1}, {"last_page", 1}, {"total", 0},
                                  {"unread_chat_count", 0}, {"last_read_history_id", 0},
                                  {"mention_history_ids", QJsonArray()}, {"unread_mention_history_ids", QJsonArray()}});
    }

    // Runs before the channel server and the base are destroyed, so the page goes while they still
    // exist.
    ~Harness() { delete state; }

    // Call it once per harness: a second call would overwrite the pointer without deleting the
    // first page.
    GroupDetailScreenState& open()
    {
        state = new GroupDetailScreenState(container(), platform.navigator, platform.notices, groupId, false);
        state->initState();
        // qFatal ends the run on a timeout. QVERIFY cannot be used here, because it returns
        // without a value and this method has to return a reference.
        if (!QTest::qWaitFor([this] { return !state->isLoading(); }, 10000))
            qFatal("the first load did not end");
        return *state;
    }

    // The first load counts too, so the number is 1 once the page is open.
    QList<RecordedRequest> readingLoads() const { return server.requestsTo(u"/api/v1/readings"_s); }

    // The reading detail pages pushed so far.
    QList<ReadingDetailArgs> pushedReadings() const
    {
        QList<ReadingDetailArgs> pushed;
        // The navigator keeps a log of operations, so a page stays in this list after it has been
        // popped. The tests can therefore count the pages opened in total.
        for (const auto& operation : platform.navigator.operations) {
            if (operation.kind == u"push"_s && operation.route.name == routes::readingDetail)
                pushed << ReadingDetailArgs::fromArguments(operation.route.arguments);
        }
        return pushed;
    }
};

} // namespace

class ReadingsTabTest : public QObject
{
    Q_OBJECT

private slots:
    void startRelativeDayCountsCalendarDays_data();
    void startRelativeDayCountsCalendarDays();
    void dueRulesFollowTheStart_data();
    void dueRulesFollowTheStart();
    void listPutsUnattendedByDayThenAttendedLatestFirst();
    void badgeCountsDueUnopenedReadings_data();
    void badgeCountsDueUnopenedReadings();
    void rowsShowLabelsAndTheNewChip();
    void openingMarksTheReadingBeforeTheDetailShows();
    void closingValueDecidesWhatFollows_data();
    void closingValueDecidesWhatFollows();
};

// The reference day is passed in, so these rows do not depend on any clock. Where "known" is
// false, the expected number is not looked at.
void ReadingsTabTest::startRelativeDayCountsCalendarDays_data()
{
    QTest::addColumn<QVariant>("startDate");
    QTest::addColumn<QDate>("reference");
    QTest::addColumn<bool>("known");
    QTest::addColumn<qint64>("expected");

    const QDate today(2026, 1, 10);
    QTest::newRow("absent: unknown") << QVariant() << today << false << qint64(0);
    QTest::newRow("null: unknown") << QVariant::fromValue(nullptr) << today << false << qint64(0);
    QTest::newRow("start day") << QVariant(u"2026-01-10"_s) << today << true << qint64(0);
    QTest::newRow("nine days after") << QVariant(u"2026-01-01"_s) << today << true << qint64(9);
    QTest::newRow("three days before") << QVariant(u"2026-01-13"_s) << today << true << qint64(-3);
    // From 23:30 on 8 January to the 10th less than two full days have passed, yet the answer is
    // 2, because dates are subtracted and not hours.
    QTest::newRow("date-time counts by its local date")
        << QVariant(QDateTime(QDate(2026, 1, 8), QTime(23, 30)).toString(Qt::ISODate)) << today << true << qint64(2);
    // A start that cannot be read is not the same as a missing one: it counts as day 0, while null
    // stays unknown.
    QTest::newRow("unparsable: day 0") << QVariant(u"kemarin"_s) << today << true << qint64(0);
}

void ReadingsTabTest::startRelativeDayCountsCalendarDays()
{
    QFETCH(QVariant, startDate);
    QFETCH(QDate, reference);
    QFETCH(bool, known);
    QFETCH(qint64, expected);

    // The result is empty for an unknown start, so it may be dereferenced only when the row says
    // it is known.
    const auto d = reading_item::startRelativeDay(startDate, reference);
    QCOMPARE(d.has_value(), known);
    if (known)
        QCOMPARE(*d, expected);
}

void ReadingsTabTest::dueRulesFollowTheStart_data()
{
    QTest::addColumn<QJsonObject>("reply");
    QTest::addColumn<QVariant>("d"); // invalid: start unknown
    QTest::addColumn<QStringList>("due");

    // The values sit on both sides of the limits: introductions for 3 days, 1 day and no number,
    // and days 1, 2, 10, 11 and no number.
    const QJsonObject reply{{"kata_pengantars", QJsonArray{introduction(5, 3), introduction(6, 1), introduction(8, QJsonValue())}},
                            {"data", QJsonArray{day(31, 1), day(32, 2), day(40, 10), day(41, 11), day(50, QJsonValue())}}};
    // Three days are left, so the introduction for 3 days is due and the one for 1 day is not. The
    // one without a number has to wait as well, and no day is due before the start.
    QTest::newRow("start in 3 days: introductions of 3 days or more")
        << reply << QVariant(qint64(-3)) << QStringList{u"k5"_s};
    QTest::newRow("start in 1 day: every introduction")
        << reply << QVariant(qint64(-1)) << QStringList{u"k5"_s, u"k6"_s, u"k8"_s};
    // A day n is due once n - 1 days have passed, so at 0 only day 1 is. A day without a number
    // counts as due from the start day on.
    QTest::newRow("start day: introductions, day 1 and the day without a number")
        << reply << QVariant(qint64(0)) << QStringList{u"k5"_s, u"k6"_s, u"k8"_s, u"31"_s, u"50"_s};
    // After nine days the limit is day 10: reading 40 is in, and reading 41 of day 11 is just
    // outside.
    QTest::newRow("nine days after: days 1 to 10")
        << reply << QVariant(qint64(9))
        << QStringList{u"k5"_s, u"k6"_s, u"k8"_s, u"31"_s, u"32"_s, u"40"_s, u"50"_s};
    QTest::newRow("start unknown: everything")
        << reply << QVariant() << QStringList{u"k5"_s, u"k6"_s, u"k8"_s, u"31"_s, u"32"_s, u"40"_s, u"41"_s, u"50"_s};
}

void ReadingsTabTest::dueRulesFollowTheStart()
{
    QFETCH(QJsonObject, reply);
    QFETCH(QVariant, d);
    QFETCH(QStringList, due);

    const std::optional<qint64> dayNumber = d.isValid() ? std::optional<qint64>(d.toLongLong()) : std::nullopt;
    QList<ReadingItem::Ptr> dueItems;
    for (const auto& item : reading_item::buildReadingItems(reply)) {
        if (reading_item::isDue(*item, dayNumber))
            dueItems << item;
        // isDue() must agree with the rule for the item's own kind. Those two functions take a
        // plain number, so they can be asked only when the start is known.
        if (dayNumber) {
            const bool byKind = item->isIntroduction() ? reading_item::isIntroductionDue(*item, *dayNumber)
                                                       : reading_item::isDayDue(*item, *dayNumber);
            QCOMPARE(byKind, reading_item::isDue(*item, dayNumber));
        }
    }
    QCOMPARE(idsOf(dueItems), due);
}

void ReadingsTabTest::listPutsUnattendedByDayThenAttendedLatestFirst()
{
    // Reading 32 is opened but not attended and reading 33 attended but not opened, which
    // separates the two flags: only attendance moves a reading to the second group.
    const QJsonObject reply{
        {"kata_pengantars", QJsonArray{introduction(5, 2, true, true), introduction(6, 1)}},
        {"data", QJsonArray{day(31, 1, true, true), day(32, 2, true), day(33, 3, false, true), day(34, 4),
                            day(50, QJsonValue()), day(35, 5)}}};
    const auto items = reading_item::buildReadingItems(reply);
    // Unattended come first: the introduction, days 2, 4 and 5, then the day without a number. The
    // attended ones follow from the latest day back, day 3 and day 1, with the introduction last.
    QCOMPARE(idsOf(reading_item::listedReadings(items, std::nullopt)),
             (QStringList{u"k6"_s, u"32"_s, u"34"_s, u"35"_s, u"50"_s, u"33"_s, u"31"_s, u"k5"_s}));
    // Only what is due is listed.
    QCOMPARE(idsOf(reading_item::listedReadings(items, qint64(1))),
             (QStringList{u"k6"_s, u"32"_s, u"50"_s, u"31"_s, u"k5"_s}));
}

void ReadingsTabTest::badgeCountsDueUnopenedReadings_data()
{
    QTest::addColumn<QJsonValue>("startDate");
    QTest::addColumn<bool>("left");
    QTest::addColumn<int>("count");
    QTest::addColumn<int>("rows");

    // Today is 5 January 2026 (the fake clock); the member left on 3 January.
    QTest::newRow("start unknown: every unopened reading") << QJsonValue() << false << 5 << 6;
    // Four days have passed, so days up to 5 are due: the introduction and readings 31, 32, 33 and
    // 35 make 5 rows. Reading 31 is opened already, which leaves a count of 4.
    QTest::newRow("started 1 January: days up to 5") << QJsonValue(u"2026-01-01"_s) << false << 4 << 5;
    // The badge stops at day 3, the day of leaving, and counts the introduction, 32 and 33. The
    // rows still follow today, so there are 5 of them.
    QTest::newRow("left on 3 January: due by the day of leaving")
        << QJsonValue(u"2026-01-01"_s) << true << 3 << 5;
    // Two days are left and the introduction is due 2 days before, so it is the one row and the
    // one unopened reading.
    QTest::newRow("starts 7 January: the introduction due 2 days before")
        << QJsonValue(u"2026-01-07"_s) << false << 1 << 1;
    // Counts as day 0: the introduction and day 1 are listed, and day 1 is opened already.
    QTest::newRow("unparsable start: introductions and day 1")
        << QJsonValue(u"segera"_s) << false << 1 << 2;
}

void ReadingsTabTest::badgeCountsDueUnopenedReadings()
{
    QFETCH(QJsonValue, startDate);
    QFETCH(bool, left);
    QFETCH(int, count);
    QFETCH(int, rows);

    // One introduction and days 1, 2, 3, 5 and 6, with only day 1 opened. The counts in the data
    // rows are worked out from this reply.
    const QJsonObject reply{{"kata_pengantars", QJsonArray{introduction(5, 2)}},
                            {"data", QJsonArray{day(31, 1, true), day(32, 2), day(33, 3), day(35, 5),
                                                day(36, 6)}}};
    Harness harness(reply, startDate, left);
    auto& state = harness.open();
    QCOMPARE(state.unopenedReadingsCount(), count);
    QCOMPARE(state.readingsTab()->rowViews().size(), rows);
}

void ReadingsTabTest::rowsShowLabelsAndTheNewChip()
{
    // A title of blanks has to be treated as no title, so the general label appears in its place.
    QJsonObject untitled = introduction(5, 2, true);
    untitled.insert("title", u"  "_s);
    // Two records with the same day number become one row with two parts, so four records give
    // three rows.
    QJsonObject twoParts = day(41, 4);
    QJsonObject second = day(42, 4);
    second.insert("menu_text", u"  Mazmur 23  "_s);
    // Set on the second part only, to show that one part with a prologue is enough for the row.
    second.insert("has_prologue", true);
    const QJsonObject reply{{"kata_pengantars", QJsonArray{untitled}},
                            {"data", QJsonArray{day(31, 1, true, true), twoParts, second}}};
    Harness harness(reply, QJsonValue(u"2026-01-01"_s));
    auto& state = harness.open();
    const auto views = state.readingsTab()->rowViews();
    QCOMPARE(views.size(), 3);
    QCOMPARE(views[0].label, u"Kata Pengantar"_s);
    QCOMPARE(views[0].text, u"Kata Pengantar"_s);
    QVERIFY(views[0].opened);
    // The date is the start plus the day number less one: 1 January plus 3 is Sunday, 4 January.
    QCOMPARE(views[1].label, u"Hari ke-4 : Minggu, 4 Januari 2026"_s);
    // The menu texts of the parts are trimmed and joined by a line break.
    QCOMPARE(views[1].text, u"Bacaan 41\nMazmur 23"_s);
    QVERIFY(!views[1].opened);
    QVERIFY(views[1].hasPrologue);
    QCOMPARE(views[2].label, u"Hari ke-1 : Kamis, 1 Januari 2026"_s);
    QVERIFY(views[2].attended);
}

void ReadingsTabTest::openingMarksTheReadingBeforeTheDetailShows()
{
    QJsonObject later = day(35, 5);
    // Both pending entries name a part of day 4, one by the right kind and one by the other. The
    // ids alone would match in both cases, so only the kind can tell them apart.
    const QJsonObject reply{
        {"data", QJsonArray{day(41, 4), day(42, 4), later}},
        {"pending_before",
         QJsonObject{{"daily:35", QJsonArray{QJsonObject{{"type", "daily"}, {"id", 42}, {"has_opened", false}},
                                             QJsonObject{{"type", "kata_pengantar"}, {"id", 41}, {"has_opened", false}}}}}}};
    Harness harness(reply, QJsonValue(u"2026-01-01"_s));
    auto& state = harness.open();
    // Day 4 has two parts but counts once, so with day 5 the badge shows 2.
    QCOMPARE(state.unopenedReadingsCount(), 2);

    const ReadingItem::Ptr dayFour = state.readings().first();
    // openReading() ends only when the detail page closes, so it is started here and not waited
    // for; waiting would block the test with the page still open.
    auto opening = startTask(state.readingsTab()->openReading(dayFour));
    QTRY_COMPARE(harness.pushedReadings().size(), 1);
    // Both parts are marked, the chip and one badge count are gone already.
    for (const QVariant& part : dayFour->parts())
        QVERIFY(!part.toMap().value(u"opened_at"_s).isNull());
    QCOMPARE(state.unopenedReadingsCount(), 1);
    QVERIFY(state.readingsTab()->rowViews().first().opened);
    // The pending entry of the same kind naming a part is opened, the other kind's is not.
    const QVariantList pending = state.readings().last()->value(u"pending_before"_s).toList();
    // The marks are set on day 5, which was not opened itself but lists the parts of day 4 as
    // still pending.
    QCOMPARE(pending[0].toMap().value(u"has_opened"_s), QVariant(true));
    QCOMPARE(pending[1].toMap().value(u"has_opened"_s), QVariant(false));

    const ReadingDetailArgs args = harness.pushedReadings().first();
    QCOMPARE(args.reading, dayFour); // the list's own item
    QCOMPARE(args.title, u"Hari ke-4"_s);
    QCOMPARE(args.dateLabel, u" : Minggu, 4 Januari 2026"_s);
    // Day 4 fell on 4 January and today is the 5th, so the reading is late.
    QVERIFY(args.isLate);
    QCOMPARE(args.groupId, groupId);
    QVERIFY(!args.hasLeftGroup);

    // Closing without a value must let the waiting task finish.
    harness.platform.navigator.pop();
    QTRY_VERIFY(opening->done);
}

// "pushes" and "loads" are totals for the whole test, so each starts from 1: the first detail page
// and the first load of the readings.
void ReadingsTabTest::closingValueDecidesWhatFollows_data()
{
    QTest::addColumn<QVariant>("closing");
    QTest::addColumn<int>("pushes");
    QTest::addColumn<int>("loads");
    QTest::addColumn<QString>("second"); // the reading opened next

    QTest::newRow("back: nothing") << QVariant() << 1 << 1 << QString();
    QTest::newRow("attended: the group loads again") << ReadingDetailResult::attended() << 1 << 2 << QString();
    // Id 42 belongs to the second part of day 4, whose first part is 41, so the search has to look
    // through the parts and not only at the item's own id.
    QTest::newRow("open_reading of a second part opens its day")
        << ReadingDetailResult::openReading(u"daily"_s, 42) << 2 << 1 << u"Hari ke-4"_s;
    QTest::newRow("open_reading of an introduction")
        << ReadingDetailResult::openReading(u"kata_pengantar"_s, 5) << 2 << 1 << u"Pengantar 5"_s;
    // Reading 42 exists, but as a day and not as an introduction, so the kind has to match along
    // with the id.
    QTest::newRow("open_reading of the wrong kind: nothing")
        << ReadingDetailResult::openReading(u"kata_pengantar"_s, 42) << 1 << 1 << QString();
    QTest::newRow("open_reading of an unknown reading: nothing")
        << ReadingDetailResult::openReading(u"daily"_s, 99) << 1 << 1 << QString();
}

void ReadingsTabTest::closingValueDecidesWhatFollows()
{
    QFETCH(QVariant, closing);
    QFETCH(int, pushes);
    QFETCH(int, loads);
    QFETCH(QString, second);

    const QJsonObject reply{{"kata_pengantars", QJsonArray{introduction(5, 2)}},
                            {"data", QJsonArray{day(35, 5), day(41, 4), day(42, 4)}}};
    Harness harness(reply, QJsonValue(u"2026-01-01"_s));
    auto& state = harness.open();
    // Day 5 comes first in the reply but is taken from the end here, because readings() is ordered
    // by day.
    const ReadingItem::Ptr dayFive = state.readings().last();
    auto opening = startTask(state.readingsTab()->openReading(dayFive));
    QTRY_COMPARE(harness.pushedReadings().size(), 1);
    // The value given to pop() is what openReading() receives from the detail page, and it decides
    // what happens next.
    harness.platform.navigator.pop(closing);
    QTRY_COMPARE(harness.pushedReadings().size(), pushes);
    if (!second.isEmpty()) {
        QCOMPARE(harness.pushedReadings().last().title, second);
        // The second page closes without a value, which ends the chain; left open, it would keep
        // the task from finishing.
        harness.platform.navigator.pop();
    }
    QTRY_VERIFY(opening->done);
    // Both totals are checked after the task is done, so a further page or load that it caused on
    // the way would show up here.
    QCOMPARE(harness.readingLoads().size(), loads);
    QCOMPARE(harness.pushedReadings().size(), pushes);
}

QTEST_MAIN(ReadingsTabTest)
#include "tst_readings_tab.moc"
