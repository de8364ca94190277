/*
 * Runs the group page's state object against an in-process HTTP server and a fake realtime channel
 * server, and checks what it shows, requests, navigates to and subscribes to. The harness installs
 * default replies when it is built; a test changes the served history or a route and then opens
 * the page, since the first load begins in initState. After that, tests act as the view: they
 * report visible rows and page changes, push live events, and step the fixture's clock by hand.
 * History rows run newest first, so with one full page of `total` entries row r holds id total -
 * r.
 */
#include "features/group/presentation/detail/group_detail_rules.h"
#include "features/group/presentation/detail/group_detail_screen.h"

#include "features/group/data/group_realtime_service.h"

#include "core/navigation/app_routes.h"
#include "console_capture.h"
#include "fake_channel_server.h"
#include "session_fixture.h"

#include <QJsonArray>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace {

// The same 7 is written out in the request paths and in the channel name private-group.7 below, so
// a change here has to be made there too.
const QString groupId = u"7"_s;
// The id the user route answers with, and the author of the entries listed as one's own; that
// match is what makes an entry count as the user's.
constexpr int me = 1;
constexpr int other = 2;

// A group's history served page by page: ids `total` (newest) down to 1,
// `perPage` to a page; entries are chat messages of another member unless
// listed as one's own or as system notices.
struct HistoryFixture
{
    int total = 30;
    int perPage = 10;
    // lastRead and unread are only copied into the replies. Nothing ties them to the ids, so a
    // test has to pick a count that fits its own and system sets.
    qint64 lastRead = 0;
    int unread = 0;
    QSet<int> own;
    QSet<int> system;

    static HistoryFixture make(int total, int perPage, qint64 lastRead = 0, int unread = 0, QSet<int> own = {},
                               QSet<int> system = {})
    {
        HistoryFixture fixture;
        fixture.total = total;
        fixture.perPage = perPage;
        fixture.lastRead = lastRead;
        fixture.unread = unread;
        fixture.own = std::move(own);
        fixture.system = std::move(system);
        return fixture;
    }

    // Rounds up, so a partly filled page counts: 30 entries at 10 a page give 39 / 10 = 3, and 31
    // give 4.
    int lastPage() const { return (total + perPage - 1) / perPage; }

    QJsonObject item(int id) const
    {
        // Authorship and type are looked up separately, so a system notice still carries another
        // member's user_id unless its id is also in `own`.
        const int author = own.contains(id) ? me : other;
        return {{"id", id},
                {"type", system.contains(id) ? u"member_joined"_s : u"chat"_s},
                {"user_id", author},
                {"user", QJsonObject{{"name", author == me ? u"Budi"_s : u"Sari"_s}, {"profile_picture", QJsonValue()}}},
                {"content", u"pesan %1"_s.arg(id)}};
    }

    QJsonObject page(int number) const
    {
        QJsonArray data;
        // Page 2 of 30 entries at 10 a page starts at 20 and stops before 10, giving 20 to 11. The
        // id > 0 test cuts a short last page, and a page past the end comes out empty.
        for (int id = total - (number - 1) * perPage; id > total - number * perPage && id > 0; --id)
            data.append(item(id));
        // Each page repeats the same counters and read position, whatever entries it holds.
        return {{"data", data},           {"current_page", number}, {"last_page", lastPage()},
                {"total", total},         {"unread_chat_count", unread}, {"last_read_history_id", lastRead},
                {"mention_history_ids", QJsonArray()}, {"unread_mention_history_ids", QJsonArray()}};
    }
};

// Owns the servers, the provider overrides and the screen state of one test. Build it, adjust
// `history` or the routes, then call open(); what is changed after open() affects later requests
// only.
struct Harness : SessionFixture
{
    FakeChannelServer channels;
    HistoryFixture history;
    // Filled by the default histories route, in the order of arrival. A test that replaces that
    // route records nothing here.
    QList<int> requestedPages;  // 1 for a request without "page"
    GroupDetailScreenState* state = nullptr;

    Harness()
    {
        // The channel server has to be started before its port is read into the settings below.
        channels.start();
        channels.installAuthRoute(server, u"/api/v1/broadcasting/auth"_s);
        RealtimeSettings settings{u"http"_s, u"127.0.0.1"_s, channels.port(), channels.appKey(),
                                  server.baseUrl() + u"/api/v1"_s};
        // The override must be in place before the page subscribes, because the live connection is
        // set up from these settings.
        container().override(group_realtime_service::realtimeSettingsProvider,
                             std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{[settings] { return settings; }}));
        server.onJson("GET", u"/api/v1/user"_s, 200, QJsonObject{{"id", me}, {"name", "Budi"}});
        // The user is listed as a member, so the default group gives the page a composer.
        serveGroup(QJsonObject{{"id", 7}, {"name", "Pemuda"}, {"members", QJsonArray{QJsonObject{{"user_id", me}}}}});
        server.onJson("GET", u"/api/v1/readings"_s, 200, QJsonObject{{"data", QJsonArray()}});
        // The handler reads `history` when a request arrives, not when it is installed, so a test
        // can assign the fixture after building the harness.
        server.on("GET", u"/api/v1/groups/7/histories"_s, [this](const RecordedRequest& request) {
            const int page = request.query.hasQueryItem(u"page"_s) ? request.query.queryItemValue(u"page"_s).toInt() : 1;
            requestedPages << page;
            return FakeResponse::json(200, history.page(page));
        });
        // Echoes the id it was sent and reports nothing unread. Tests rely on this to see the
        // reply, and not just the request, reach the state.
        server.on("POST", u"/api/v1/groups/7/histories/mark-read"_s, [](const RecordedRequest& request) {
            const int id = request.json().toObject().value("last_history_id").toInt();
            return FakeResponse::json(200, QJsonObject{{"last_read_history_id", id}, {"unread_chat_count", 0}});
        });
    }

    // The state was handed the container, navigator and notices of the base class. Deleting it in
    // the destructor body comes before any member or base is destroyed.
    ~Harness() { delete state; }

    // A later call replaces the earlier reply, so a test can overrule the constructor's group as
    // long as it does so before the load.
    void serveGroup(const QJsonObject& group)
    {
        server.onJson("GET", u"/api/v1/groups/7"_s, 200, QJsonObject{{"data", group}});
    }

    GroupDetailScreenState& open(bool embedded = false)
    {
        // Call this once per harness: the pointer is overwritten, and the destructor deletes only
        // the state it holds last.
        state = new GroupDetailScreenState(container(), platform.navigator, platform.notices, groupId, embedded);
        state->initState();
        // The macro QVERIFY returns without a value and cannot be used in a function returning a
        // reference, so a load that does not end within 10 seconds aborts the run through qFatal.
        if (!QTest::qWaitFor([this] { return !state->isLoading(); }, 10000))
            qFatal("the first load did not end");
        return *state;
    }

    // Reads the service from the container the page uses, so trackedGroups() shows the page's own
    // subscriptions.
    GroupRealtimeService& realtime() { return container().read(group_realtime_service::groupRealtimeServiceProvider); }

    QList<RecordedRequest> markReads() const
    {
        // Collected afresh from the server's log at each call, so it can be polled while waiting
        // for a request to arrive.
        QList<RecordedRequest> found;
        for (const auto& request : server.requests()) {
            if (request.path.endsWith(u"/mark-read"_s))
                found << request;
        }
        return found;
    }

    // Reports rows first..last of the chat as visible, one row per tenth of the view.
    void showRows(int first, int last)
    {
        QList<ItemPosition> positions;
        // For rows 11 to 18 the edges run from 0.0 to 0.1 for row 11 up to 0.7 to 0.8 for row 18,
        // so eight rows lie inside the view.
        for (int row = first; row <= last; ++row)
            positions << ItemPosition{row, (row - first) * 0.1, (row - first + 1) * 0.1};
        state->chatList()->setPositions(positions);
    }

    // A list of `rows` rows, 20 high in a view of 200, attached to the chat
    // as its view; null when it cannot be made.
    std::unique_ptr<QObject> attachList(QQmlEngine& engine, int rows)
    {
        // The engine is passed in because it must outlive the created view. Callers declare it
        // before the view, and locals are destroyed in reverse order.
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nListView { width: 200; height: 200; model: " + QByteArray::number(rows)
                              + "\n delegate: Item { width: 200; height: 20 } }",
                          QUrl());
        std::unique_ptr<QObject> view(component.create());
        // The chat list lives in the state, which outlives the view in the tests, so a caller
        // detaches the view before its test ends.
        if (view)
            state->chatList()->attach(qobject_cast<QQuickItem*>(view.get()), true);
        return view;
    }

    void pushActivity(const QJsonObject& item)
    {
        // A failed QVERIFY returns from this helper alone: the test is marked as failed but goes
        // on. Push after the channel server lists the subscription.
        QVERIFY(channels.push(u"private-group.7"_s, u"GroupActivityCreated"_s, QJsonObject{{"history", item}}) > 0);
    }
};

} // namespace

// Qt Test runs the private slots. A slot ending in _data only fills the table for the slot it is
// named after, which then runs once per row and reads its columns with QFETCH.
class GroupDetailScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void opensWithTheUnreadDividerPreloaded_data();
    void opensWithTheUnreadDividerPreloaded();
    void olderPagesSkipLoadedIdsButStillAdvance();
    void groupRequestAnsweredUnauthorizedEndsTheSession();
    void malformedHistoryShowsTheFailure();
    void goToPageMovesToTheNearestPageOfTheTab_data();
    void goToPageMovesToTheNearestPageOfTheTab();
    void dayLineCountsFromTheStartDate_data();
    void dayLineCountsFromTheStartDate();
    void membershipDecidesTheFooter_data();
    void membershipDecidesTheFooter();
    void scrollingReportsOneMarkReadAfterTheLastChange();
    void hiddenChatMarksNothingRead();
    void scrollDownButtonFollowsTheVisibleRows();
    void liveEventsReachTheHistory();
    void aLiveMentionOfTheUserJoinsTheMentionNavigation();
    void scrollToBottomJumpsFromFarAndAnimatesFromNear_data();
    void scrollToBottomJumpsFromFarAndAnimatesFromNear();
    void aFailedSubscriptionLeavesThePageWithoutLiveEvents();
    void aGroupOrHistoryReplyOtherThan200LoadsNothing_data();
    void aGroupOrHistoryReplyOtherThan200LoadsNothing();
    void closedDuringTheFirstLoadLeavesTheGroupUnsubscribed();
    void closingUnsubscribesTheGroup();
};

void GroupDetailScreenTest::opensWithTheUnreadDividerPreloaded_data()
{
    QTest::addColumn<HistoryFixture>("fixture");
    QTest::addColumn<QList<int>>("pages");
    QTest::addColumn<int>("divider");
    QTest::addColumn<int>("initialIndex");

    // The defaults have a last read id of 0 and nothing unread. No divider is searched for, so
    // page 1 is enough even though three pages exist.
    HistoryFixture none;
    QTest::newRow("no unread: newest first, no divider") << none << QList<int>{1} << -1 << 0;

    // Five unread messages of others on pages 1 to 3; everything else newer
    // than the last read entry (175, page 3) is one's own.
    HistoryFixture page3 = HistoryFixture::make(200, 10, 175, 5);
    for (int id = 176; id <= 200; ++id) {
        if (!QList<int>{178, 185, 190, 193, 199}.contains(id))
            page3.own.insert(id);
    }
    // Rows descend from 200, so the oldest unread message of another member, 178, is at 200 - 178
    // = 22. Page 3 holds 180 to 171 and with it the last read entry 175, which ends the loading.
    QTest::newRow("last read on page 3") << page3 << QList<int>{1, 2, 3} << 22 << 22;

    // The last read entry on page 15: ten older pages at most.
    HistoryFixture page15 = HistoryFixture::make(300, 10, 155, 145);
    // Eleven pages reach down to 191, at row 109. Making that entry the user's own moves the
    // divider up to 192, at 300 - 192 = 108, so the row shows that the oldest loaded entry is not
    // taken blindly.
    page15.own = {191};
    QTest::newRow("last read on page 15") << page15 << QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11} << 108 << 108;

    // Newer than the anchor: own messages and system notices, one message of another member.
    HistoryFixture mixed = HistoryFixture::make(30, 10, 25, 1, {30, 27}, {29, 26});
    // After 25 come 26 (system), 27 (own), 28 (another member), 29 (system) and 30 (own). Only 28
    // qualifies, and it sits at row 30 - 28 = 2.
    QTest::newRow("own and system entries are never the divider") << mixed << QList<int>{1} << 2 << 2;
}

void GroupDetailScreenTest::opensWithTheUnreadDividerPreloaded()
{
    QFETCH(HistoryFixture, fixture);
    QFETCH(QList<int>, pages);
    QFETCH(int, divider);
    QFETCH(int, initialIndex);

    Harness harness;
    harness.history = fixture;
    auto& state = harness.open();

    // Compares the whole sequence, so a page fetched twice, out of order or beyond the needed one
    // fails as well.
    QCOMPARE(harness.requestedPages, pages);
    QCOMPARE(state.unreadDividerIndex(), divider);
    QCOMPARE(state.history()->dividerIndex(), divider);
    QCOMPARE(state.chatList()->initialIndex(), initialIndex);
    // A divider opens in the middle of the view, with its context around it; without one the list
    // starts flush at the newest entry.
    QCOMPARE(state.chatList()->initialAlignment(), initialIndex == 0 ? 0.0 : 0.5);
    // Three pages of ten give 30 of the 200 entries; the minimum covers a fixture smaller than the
    // pages requested.
    QCOMPARE(state.history()->count(), std::min(fixture.total, int(pages.size()) * fixture.perPage));
    QCOMPARE(state.unreadChatCount(), fixture.unread);
    QCOMPARE(state.title(), u"Pemuda"_s);
    QVERIFY(harness.platform.notices.shown.empty());
}

void GroupDetailScreenTest::olderPagesSkipLoadedIdsButStillAdvance()
{
    Harness harness;
    auto& state = harness.open();
    // Page 2 repeats the newest entries, one of them with its id as text.
    harness.server.on("GET", u"/api/v1/groups/7/histories"_s, [&](const RecordedRequest&) {
        // The first load holds 30 to 21, so 30 and 29 are duplicates here.
        QJsonArray data{harness.history.item(30), harness.history.item(29)};
        QJsonObject textId = harness.history.item(28);
        textId.insert("id", u"28"_s);
        data.append(textId);
        return FakeResponse::json(200, QJsonObject{{"data", data}, {"current_page", 2}, {"last_page", 3}});
    });
    // The call succeeds although two of the three entries are dropped. The page number has to move
    // on even then, or the same page would be asked for again.
    QVERIFY(runTask(state.loadOlderHistoryPage()));
    QCOMPARE(state.history()->count(), 11);  // "28" differs from 28
    QCOMPARE(state.currentHistoryPage(), 2);
    // Older entries go to the end: the ten loaded rows keep 0 to 9 and the new one becomes row 10,
    // with its id still a text.
    QCOMPARE(state.history()->at(10).value("id"), QJsonValue(u"28"_s));

    // A failed request must leave the page number at 2, so that page 3 is not skipped by a later
    // try.
    harness.server.onJson("GET", u"/api/v1/groups/7/histories"_s, 500, QJsonObject{});
    QVERIFY(!runTask(state.loadOlderHistoryPage()));
    QCOMPARE(state.currentHistoryPage(), 2);
}

void GroupDetailScreenTest::groupRequestAnsweredUnauthorizedEndsTheSession()
{
    Harness harness;
    harness.server.onJson("GET", u"/api/v1/groups/7"_s, 401, QJsonObject{{"message", "Unauthenticated."}});
    // Built by hand instead of through open(), because this test has to step the clock between the
    // session being cleared and the load ending.
    harness.state = new GroupDetailScreenState(harness.container(), harness.platform.navigator,
                                               harness.platform.notices, groupId, false);
    auto& state = *harness.state;
    state.initState();

    QVERIFY(QTest::qWaitFor([&] { return harness.sessionCleared(); }, 5000));
    // The clock stands still unless advanced, so anything the sign-out delays by up to a second
    // gets its turn here.
    harness.platform.clock->advance(1s);
    QVERIFY(QTest::qWaitFor([&] { return !state.isLoading(); }, 5000));
    // The default histories route is still installed, so an empty list proves that the 401 stopped
    // the load before the history was requested.
    QVERIFY(harness.requestedPages.isEmpty());
    QVERIFY(!state.isLoading());
    QVERIFY(harness.platform.navigator.kinds().contains(u"replaceAll"_s));
    QVERIFY(harness.realtime().trackedGroups().isEmpty());
}

void GroupDetailScreenTest::malformedHistoryShowsTheFailure()
{
    Harness harness;
    harness.server.on("GET", u"/api/v1/groups/7/histories"_s, [](const RecordedRequest&) {
        // The status is 200, but the unread count is a text and the page numbers are absent, so
        // the failure has to come from reading the body.
        return FakeResponse::json(200, QJsonObject{{"data", QJsonArray()}, {"unread_chat_count", "3"}});
    });
    auto& state = harness.open();

    const QStringList texts = harness.platform.notices.texts();
    // One notice, not one per bad field. A reply with another status is treated differently: it
    // loads nothing and says nothing.
    QCOMPARE(texts.size(), 1);
    QVERIFY2(texts.first().startsWith(u"Error: "_s), qPrintable(texts.first()));
    QVERIFY(!state.isLoading());
    QVERIFY(harness.realtime().trackedGroups().isEmpty());
}

void GroupDetailScreenTest::goToPageMovesToTheNearestPageOfTheTab_data()
{
    QTest::addColumn<int>("current");
    QTest::addColumn<int>("tab");
    QTest::addColumn<int>("target");

    // The residue of the page by 4 names the tab: 0 is readings, 1 info, 2 recap and 3 chat, which
    // differs from the tab numbers 0, 2, 3 and 1. From 3000 the chat is one back at 2999 rather
    // than three forward at 3003.
    QTest::newRow("readings to chat: one back") << 3000 << 1 << 2999;
    QTest::newRow("readings to recap: two forward") << 3000 << 3 << 3002;
    QTest::newRow("readings to info: one forward") << 3000 << 2 << 3001;
    // Two steps lie equally near in both directions. The sign of the residue difference decides:
    // chat to info is 1 - 3 = -2, so back to 2997, while info to chat is 3 - 1 = 2, so forward.
    QTest::newRow("chat to info: two back") << 2999 << 2 << 2997;
    QTest::newRow("chat to readings: one forward") << 3003 << 0 << 3004;
    QTest::newRow("info to chat: two forward") << 3001 << 1 << 3003;
    QTest::newRow("same tab stays") << 3002 << 3 << 3002;
    QTest::newRow("unknown tab means readings") << 3001 << 9 << 3000;
    // In C++ -1 % 4 is -1, so the residue has to be brought into 0 to 3 first. Page -1 is then a
    // chat page, and readings is one forward at 0.
    QTest::newRow("negative pages keep their residue") << -1 << 0 << 0;
}

void GroupDetailScreenTest::goToPageMovesToTheNearestPageOfTheTab()
{
    QFETCH(int, current);
    QFETCH(int, tab);
    QFETCH(int, target);

    QCOMPARE(group_detail_rules::targetPage(current, tab), target);
    // Reading the tab back from the target checks that both rules use the same mapping; a tab
    // outside 0 to 3 must land on readings, tab 0.
    QCOMPARE(group_detail_rules::tabOfPage(target), tab >= 0 && tab <= 3 ? tab : 0);

    Harness harness;
    auto& state = harness.open();
    QSignalSpy requested(&state, &GroupDetailScreenState::pageRequested);
    state.goToPage(tab);
    // Without an attached page view nothing could follow the request, so goToPage stays silent.
    QCOMPARE(requested.size(), 0);  // no page view yet

    // The view is attached and reports its page before the second call, since the target is worked
    // out from the current page.
    state.setPageViewAttached(true);
    state.onPageChanged(current);
    state.goToPage(tab);
    QCOMPARE(requested.size(), target == current ? 0 : 1);
    // The recorded argument is read only when a signal is expected; first() needs a non-empty
    // list.
    if (target != current)
        QCOMPARE(requested.first().first().toInt(), target);
}

void GroupDetailScreenTest::dayLineCountsFromTheStartDate_data()
{
    QTest::addColumn<QJsonValue>("startDate");
    QTest::addColumn<QString>("line");

    // Today is 5 January 2026.
    QTest::newRow("today") << QJsonValue(u"2026-01-05"_s) << u"Hari ke-1"_s;
    // A start date in the future gives no line at all, not a zero or negative day.
    QTest::newRow("tomorrow") << QJsonValue(u"2026-01-06"_s) << QString();
    // From 27 December to 5 January is nine days, and the start date itself counts as day 1, hence
    // 10.
    QTest::newRow("nine days ago") << QJsonValue(u"2025-12-27"_s) << u"Hari ke-10"_s;
    // In UTC this moment is already 04:30 on 5 January, which would make it day 1. The date as
    // written, the 4th, is what counts, so it is day 2.
    QTest::newRow("date-time counts by the date written")
        << QJsonValue(u"2026-01-04T23:30:00-05:00"_s) << u"Hari ke-2"_s;
    QTest::newRow("date-time in UTC") << QJsonValue(u"2026-01-05T00:00:00.000000Z"_s) << u"Hari ke-1"_s;
    QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << QString();
    QTest::newRow("unparsable") << QJsonValue(u"kemarin"_s) << QString();
    QTest::newRow("impossible date") << QJsonValue(u"2026-02-30"_s) << QString();
    // The digits look like a date, but a number is not converted to text first.
    QTest::newRow("not a text") << QJsonValue(20260105) << QString();
}

void GroupDetailScreenTest::dayLineCountsFromTheStartDate()
{
    QFETCH(QJsonValue, startDate);
    QFETCH(QString, line);
    // Today is passed in as an argument, so the expected lines do not depend on when the test
    // runs.
    QCOMPARE(group_detail_rules::dayLine(startDate, QDate(2026, 1, 5)), line);
}

void GroupDetailScreenTest::membershipDecidesTheFooter_data()
{
    QTest::addColumn<QJsonObject>("group");
    QTest::addColumn<bool>("userKnown");
    QTest::addColumn<int>("footer");

    using F = GroupDetailScreenState::Footer;
    // The member's id is a text here while the user route serves the number 1; the membership
    // check has to match the two.
    const QJsonObject member{{"members", QJsonArray{QJsonObject{{"user_id", u"1"_s}}}}};
    QTest::newRow("member by id text") << member << true << int(F::Composer);
    QTest::newRow("moderator") << QJsonObject{{"moderators", QJsonArray{QJsonObject{{"user_id", 1}}}}} << true
                               << int(F::Composer);
    QTest::newRow("owner") << QJsonObject{{"is_owner", true}} << true << int(F::Composer);
    // Ownership alone is not enough: when the user could not be loaded, the page falls back to the
    // footer for outsiders.
    QTest::newRow("owner without a user id") << QJsonObject{{"is_owner", true}} << false << int(F::NotMember);
    QTest::newRow("is_owner 1 is not true") << QJsonObject{{"is_owner", 1}} << true << int(F::NotMember);
    QTest::newRow("neither") << QJsonObject{{"members", QJsonArray{QJsonObject{{"user_id", 5}}}}} << true
                             << int(F::NotMember);
    // A member of a group that is both left and archived, so the row fixes the order of the
    // checks: left before archived, and both before membership.
    QJsonObject left = member;
    left.insert("has_left", true);
    left.insert("is_archived", true);
    QTest::newRow("left comes first") << left << true << int(F::LeftNotice);
    QJsonObject archived = member;
    archived.insert("is_archived", true);
    QTest::newRow("archived") << archived << true << int(F::ArchivedNotice);
    // Flags count only as JSON true. The text is ignored, the user remains a member, and the
    // composer stays.
    QJsonObject textTrue = member;
    textTrue.insert("has_left", u"true"_s);
    QTest::newRow("has_left as text does not count") << textTrue << true << int(F::Composer);
}

void GroupDetailScreenTest::membershipDecidesTheFooter()
{
    QFETCH(QJsonObject, group);
    QFETCH(bool, userKnown);
    QFETCH(int, footer);

    Harness harness;
    harness.serveGroup(group);
    // A 404 leaves the user unknown without ending the session, so the page still loads.
    if (!userKnown)
        harness.server.onJson("GET", u"/api/v1/user"_s, 404, QJsonObject{});
    auto& state = harness.open();
    QCOMPARE(int(state.footer()), footer);
    // None of the groups in the table has a name, so the title is the fallback.
    QCOMPARE(state.title(), u"Grup"_s);
    const bool readOnly = footer == int(GroupDetailScreenState::Footer::LeftNotice)
        || footer == int(GroupDetailScreenState::Footer::ArchivedNotice);
    QCOMPARE(state.readOnlyNotice().isEmpty(), !readOnly);
    // The recap text for a left group must appear for that footer and for no other; an archived
    // group does not get it.
    QCOMPARE(state.recapText() == group_detail_screen::recapLeftText,
             footer == int(GroupDetailScreenState::Footer::LeftNotice));
}

void GroupDetailScreenTest::scrollingReportsOneMarkReadAfterTheLastChange()
{
    Harness harness;
    // All 40 entries fit on one page, so the row for id n is 40 - n and no older page is
    // requested.
    harness.history = HistoryFixture::make(40, 40, 10, 30);
    auto& state = harness.open();
    state.onPageChanged(2999);  // the chat page
    QVERIFY(state.isChatVisible());

    // Ten changes of the visible rows while scrolling down towards the newest.
    for (int step = 0; step < 10; ++step) {
        harness.showRows(20 - step, 27 - step);
        // The queued handling of the new rows runs after this advance, so the delay is counted
        // from the flush below. That is why 499 ms and then 1 ms after the loop meet the 500 ms
        // limit exactly.
        harness.platform.clock->advance(100ms);
        flushQueuedCalls();
    }
    // A real wait, apart from the stepped clock, so that a request sent too early would have
    // reached the server. The loop spans a second in all, so a delay not restarted by each change
    // would have fired by now.
    QTest::qWait(100);
    QVERIFY(harness.markReads().isEmpty());
    harness.platform.clock->advance(499ms);
    QTest::qWait(50);
    QVERIFY(harness.markReads().isEmpty());
    harness.platform.clock->advance(1ms);
    QVERIFY(QTest::qWaitFor([&] { return !harness.markReads().isEmpty(); }, 5000));
    // Leaves time for a second request to show up before they are counted.
    QTest::qWait(100);

    const auto requests = harness.markReads();
    QCOMPARE(requests.size(), 1);
    // Rows 11..18 were visible last: the largest id is row 11's (40 - 11).
    QCOMPARE(requests.first().json().toObject().value("last_history_id").toInt(), 29);
    QVERIFY(requests.first().header("authorization").endsWith(SessionFixture::token.toUtf8()));
    // The id and the zero count come from the server's echo, so these lines prove that the reply
    // was applied.
    QVERIFY(QTest::qWaitFor([&] { return state.lastMarkedReadId() == 29; }, 5000));
    QCOMPARE(state.unreadChatCount(), 0);

    // Rows already read schedule nothing new.
    harness.showRows(12, 19);
    // The largest visible id is now 40 - 12 = 28, below the 29 already marked. A full second is
    // well past the delay, so a scheduled request would have gone out.
    harness.platform.clock->advance(1s);
    QTest::qWait(100);
    QCOMPARE(harness.markReads().size(), 1);
}

void GroupDetailScreenTest::hiddenChatMarksNothingRead()
{
    Harness harness;
    harness.history = HistoryFixture::make(40, 40, 10, 30);
    auto& state = harness.open();
    state.onPageChanged(3000);  // readings
    // The last step leaves rows 1 to 8 reported, which is the state the later switch to the chat
    // starts from.
    for (int step = 0; step < 10; ++step)
        harness.showRows(10 - step, 17 - step);
    harness.platform.clock->advance(2s);
    QTest::qWait(100);
    QVERIFY(harness.markReads().isEmpty());

    // Becoming visible marks what is shown.
    state.onPageChanged(2999);
    harness.platform.clock->advance(600ms);
    QVERIFY(QTest::qWaitFor([&] { return harness.markReads().size() == 1; }, 5000));
    // Row 1 is the topmost row reported while the chat was hidden. Its id 39 is sent without any
    // new report of positions, so the state must have kept them.
    QCOMPARE(harness.markReads().first().json().toObject().value("last_history_id").toInt(), 40 - 1);
}

void GroupDetailScreenTest::scrollDownButtonFollowsTheVisibleRows()
{
    Harness harness;
    harness.history = HistoryFixture::make(100, 100);
    auto& state = harness.open();

    // The button appears once the first visible row is at least twice the number of visible rows.
    // With eight rows in view the limit is row 16.
    harness.showRows(0, 7);
    flushQueuedCalls();
    QVERIFY(!state.showScrollDown());
    harness.showRows(15, 22);  // 15 < 2 * 8
    flushQueuedCalls();
    QVERIFY(!state.showScrollDown());
    harness.showRows(16, 23);
    flushQueuedCalls();
    QVERIFY(state.showScrollDown());
    harness.state->chatList()->setPositions({});
    flushQueuedCalls();
    QVERIFY(state.showScrollDown());  // nothing reported: unchanged
}

void GroupDetailScreenTest::liveEventsReachTheHistory()
{
    Harness harness;
    auto& state = harness.open();
    QVERIFY(state.realtimeSubscribed());
    // The state's flag can be set before the channel server has handled the subscription, and an
    // event pushed before that would reach nobody.
    QVERIFY(QTest::qWaitFor([&] { return harness.channels.subscribedChannels().contains(u"private-group.7"_s); }, 5000));
    const int loaded = state.history()->count();

    // Hidden chat: another member's message raises the badge.
    harness.pushActivity(harness.history.item(31));
    QVERIFY(QTest::qWaitFor([&] { return state.history()->count() == loaded + 1; }, 5000));
    QCOMPARE(state.unreadChatCount(), 1);
    // The name arrives nested under `user`; the history keeps it flattened as user_name.
    QCOMPARE(state.history()->at(0).value("user_name"), QJsonValue(u"Sari"_s));

    // An id already loaded changes nothing; the same id as text is another entry.
    harness.pushActivity(harness.history.item(31));
    // Built from entry 32 and then given the id "31", so its content differs from the loaded 31
    // and only the type of the id tells the two ids apart.
    QJsonObject textId = harness.history.item(32);
    textId.insert("id", u"31"_s);
    harness.pushActivity(textId);
    // The duplicate was pushed first, so once the text entry has arrived the duplicate has had its
    // turn as well.
    QVERIFY(QTest::qWaitFor([&] { return state.history()->count() == loaded + 2; }, 5000));
    QTest::qWait(100);
    QCOMPARE(state.history()->count(), loaded + 2);
    QCOMPARE(state.unreadChatCount(), 2);

    // Visible chat: the list scrolls to the newest, the badge stays.
    QQmlEngine engine;
    // The view has its own 60 rows, unrelated to the history. It is there because a scroll needs
    // an attached list.
    std::unique_ptr<QObject> view = harness.attachList(engine, 60);
    QVERIFY(view);
    state.onPageChanged(2999);
    // Read after the page change, so that the difference below counts the scroll caused by the new
    // message alone.
    const int scrolls = state.chatList()->scrollCount();
    harness.pushActivity(harness.history.item(33));
    QVERIFY(QTest::qWaitFor([&] { return state.history()->count() == loaded + 3; }, 5000));
    QCOMPARE(state.unreadChatCount(), 2);
    QCOMPARE(state.chatList()->scrollCount(), scrolls + 1);
    QCOMPARE(state.chatList()->lastRequestedIndex(), 0);
    state.chatList()->detach(qobject_cast<QQuickItem*>(view.get()));

    // Reactions: a loaded entry takes them, an unloaded one is ignored.
    const QJsonArray reactions{QJsonObject{{"emoji", u"🙏"_s}, {"count", 2}}};
    // The unknown id goes first. When the reactions of entry 30 show up, this event has been
    // handled too, and the loop below can check that it touched no row.
    QVERIFY(harness.channels.push(u"private-group.7"_s, u"GroupHistoryReactionUpdated"_s,
                                  QJsonObject{{"history_id", 999}, {"reactions", reactions}}) > 0);
    QVERIFY(harness.channels.push(u"private-group.7"_s, u"GroupHistoryReactionUpdated"_s,
                                  QJsonObject{{"history_id", 30}, {"reactions", reactions}}) > 0);
    const int row = 3;  // entry 30 sits below the three live ones
    QVERIFY(QTest::qWaitFor([&] { return state.history()->at(row).value("reactions") == QJsonValue(reactions); }, 5000));
    for (int i = 0; i < state.history()->count(); ++i) {
        if (i != row)
            QVERIFY(state.history()->at(i).value("reactions").isUndefined());
    }
}

// A live message of another member that mentions the user joins the mention
// lists and shows the navigation; the user's own message mentioning the user
// does not count.
void GroupDetailScreenTest::aLiveMentionOfTheUserJoinsTheMentionNavigation()
{
    Harness harness;
    auto& state = harness.open();
    // The mentions are pushed as live events, so the subscription has to be complete first.
    QVERIFY(QTest::qWaitFor([&] { return harness.channels.subscribedChannels().contains(u"private-group.7"_s); }, 5000));
    QVERIFY(!state.showMentionNav());
    const int loaded = state.history()->count();
    // The user's id is a text here as well, and a second member is mentioned beside it: the match
    // works across types and need not be the sole mention.
    const QJsonArray mentionsMe{QJsonObject{{"user_id", u"1"_s}, {"user", QJsonObject{{"name", "Budi"}}}},
                                QJsonObject{{"user_id", 3}, {"user", QJsonObject{{"name", "Yohanes"}}}}};

    // Set after the load, so it changes just the author of the entry built next and none of the
    // ten already loaded.
    harness.history.own = {33};
    QJsonObject own = harness.history.item(33);
    own.insert("mentions", mentionsMe);
    QJsonObject plain = harness.history.item(32);
    // Mentions another member only, so having a mentions list is not enough to join the
    // navigation.
    plain.insert("mentions", QJsonArray{QJsonObject{{"user_id", 3}}});
    QJsonObject mention = harness.history.item(31);
    mention.insert("mentions", mentionsMe);
    harness.pushActivity(mention);
    harness.pushActivity(plain);
    harness.pushActivity(own);
    // All three must be in the history before the lists are compared; otherwise a wrongly counted
    // later entry could be missed.
    QVERIFY(QTest::qWaitFor([&] { return state.history()->count() == loaded + 3; }, 5000));

    QCOMPARE(state.mentionIds(), QList<qint64>{31});
    QCOMPARE(state.unreadMentionIds(), QSet<qint64>{31});
    QVERIFY(state.showMentionNav());
}

void GroupDetailScreenTest::scrollToBottomJumpsFromFarAndAnimatesFromNear_data()
{
    // The limit lies between 60 and 61: at 60 rows from the newest entry the list still scrolls,
    // and from 61 on it jumps.
    QTest::addColumn<int>("firstVisible");
    QTest::addColumn<bool>("jumps");
    QTest::newRow("61 rows away") << 61 << true;
    QTest::newRow("200 rows away") << 200 << true;
    QTest::newRow("60 rows away") << 60 << false;
    QTest::newRow("30 rows away") << 30 << false;
}

// Far from the newest entry the list jumps to it at once; nearer it scrolls.
void GroupDetailScreenTest::scrollToBottomJumpsFromFarAndAnimatesFromNear()
{
    QFETCH(int, firstVisible);
    QFETCH(bool, jumps);

    Harness harness;
    // 300 entries on one page, so even rows 200 to 207 exist.
    harness.history = HistoryFixture::make(300, 300);
    auto& state = harness.open();
    QQmlEngine engine;
    std::unique_ptr<QObject> view = harness.attachList(engine, 300);
    QVERIFY(view);
    // Attaching the view may move the list by itself, so both counters are compared with their
    // values from here.
    const int jumpsBefore = state.chatList()->jumpCount();
    const int scrollsBefore = state.chatList()->scrollCount();

    harness.showRows(firstVisible, firstVisible + 7);
    state.scrollToBottom();

    QCOMPARE(state.chatList()->jumpCount() - jumpsBefore, jumps ? 1 : 0);
    QCOMPARE(state.chatList()->scrollCount() - scrollsBefore, jumps ? 0 : 1);
    QCOMPARE(state.chatList()->lastRequestedIndex(), 0);
    state.chatList()->detach(qobject_cast<QQuickItem*>(view.get()));
}

// The realtime connection cannot be set up: one console line, the page loads
// all the same and hears no live events.
void GroupDetailScreenTest::aFailedSubscriptionLeavesThePageWithoutLiveEvents()
{
    Harness harness;
    // Takes the place of the harness's own settings and throws when they are read. It has to be
    // installed before open(), which subscribes.
    harness.container().override(group_realtime_service::realtimeSettingsProvider,
                                 std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{
                                     []() -> RealtimeSettings { throw std::runtime_error("no settings"); }}));
    // Created before open() so that the line printed during the load is caught.
    ConsoleCapture console;
    auto& state = harness.open();

    QCOMPARE(console.lines.filter(group_detail_screen::subscribeFailurePrefix).size(), 1);
    // The filter above accepts the prefix anywhere in a line; this makes sure the line begins with
    // it.
    QVERIFY(console.lines.filter(group_detail_screen::subscribeFailurePrefix).first().startsWith(
        group_detail_screen::subscribeFailurePrefix));
    QVERIFY(!state.realtimeSubscribed());
    QCOMPARE(state.history()->count(), 10);
    QCOMPARE(state.title(), u"Pemuda"_s);
    // The user is not told: the failure goes to the console only, and the history and title load
    // as usual.
    QVERIFY(harness.platform.notices.texts().isEmpty());
    QVERIFY(harness.realtime().trackedGroups().isEmpty());
    QCOMPARE(harness.channels.totalConnections(), 0);

    // Closing a page whose subscription failed must be harmless and leave no group tracked.
    state.dispose();
    QVERIFY(harness.realtime().trackedGroups().isEmpty());
}

void GroupDetailScreenTest::aGroupOrHistoryReplyOtherThan200LoadsNothing_data()
{
    QTest::addColumn<int>("groupStatus");
    QTest::addColumn<int>("historyStatus");
    QTest::newRow("group 404") << 404 << 200;
    QTest::newRow("group 403") << 403 << 200;
    QTest::newRow("history 404") << 200 << 404;
    // The body is a good page, yet 201 is refused: only exactly 200 counts, not the whole 2xx
    // range.
    QTest::newRow("history 201") << 200 << 201;
}

// Either reply other than 200 (and not a 401): nothing is taken and nothing
// is said; the page shows "Grup" with no history and hears no live events.
void GroupDetailScreenTest::aGroupOrHistoryReplyOtherThan200LoadsNothing()
{
    QFETCH(int, groupStatus);
    QFETCH(int, historyStatus);

    Harness harness;
    harness.history = HistoryFixture::make(30, 10, 20, 5);
    // The body is complete whatever the status, so a page that ignored the status would show
    // "Pemuda" and fail here.
    harness.server.onJson("GET", u"/api/v1/groups/7"_s, groupStatus,
                          QJsonObject{{"data", QJsonObject{{"id", 7}, {"name", "Pemuda"}}}});
    harness.server.on("GET", u"/api/v1/groups/7/histories"_s, [&harness, historyStatus](const RecordedRequest&) {
        return FakeResponse::json(historyStatus, harness.history.page(1));
    });
    auto& state = harness.open();

    // This holds for the history rows too: a good group reply is not taken on its own when the
    // history is refused.
    QCOMPARE(state.title(), u"Grup"_s);
    QCOMPARE(state.history()->count(), 0);
    // The served page reports five unread entries, so zero shows that its counters were dropped
    // along with its entries.
    QCOMPARE(state.unreadChatCount(), 0);
    QVERIFY(harness.platform.notices.texts().isEmpty());
    QVERIFY(!state.isLoading());
    QVERIFY(!state.realtimeSubscribed());
    QVERIFY(harness.realtime().trackedGroups().isEmpty());
}

void GroupDetailScreenTest::closedDuringTheFirstLoadLeavesTheGroupUnsubscribed()
{
    Harness harness;
    harness.server.on("GET", u"/api/v1/readings"_s,
                      [](const RecordedRequest&) { return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{})); });
    // Built by hand, because open() waits for a load that cannot end while the readings reply is
    // withheld.
    auto* state = new GroupDetailScreenState(harness.container(), harness.platform.navigator,
                                             harness.platform.notices, groupId, false);
    harness.state = state;
    state->initState();
    // Waits until the request has reached the server, so that the page is closed in the middle of
    // its load and not before it.
    QVERIFY(QTest::qWaitFor([&] { return harness.server.withheldCount() == 1; }, 5000));
    // The close comes before the release: the late reply then meets a closed page, which must not
    // go on to subscribe. The object itself lives until the harness deletes it.
    state->dispose();
    harness.server.releaseWithheld();
    // Gives the released reply real time to arrive; without the wait the checks below would pass
    // before anything could go wrong.
    QTest::qWait(300);

    QVERIFY(!state->realtimeSubscribed());
    QVERIFY(harness.realtime().trackedGroups().isEmpty());
    QCOMPARE(harness.channels.totalConnections(), 0);
}

void GroupDetailScreenTest::closingUnsubscribesTheGroup()
{
    Harness harness;
    auto& state = harness.open(true);
    QVERIFY(harness.realtime().trackedGroups().contains(groupId));
    QSignalSpy left(&state, &GroupDetailScreenState::left);
    state.reportLeft();
    // The signal is expected within the call itself, so there is no waiting here.
    QCOMPARE(left.size(), 1);

    state.dispose();
    // The group may be dropped only after dispose() has returned, so the end of the subscription
    // is polled for.
    QVERIFY(QTest::qWaitFor([&] { return harness.realtime().trackedGroups().isEmpty(); }, 5000));
}

// The generated moc file is included below because a class with Q_OBJECT is defined in this source
// file and has no header to be processed.
QTEST_MAIN(GroupDetailScreenTest)
#include "tst_group_detail_screen.moc"
