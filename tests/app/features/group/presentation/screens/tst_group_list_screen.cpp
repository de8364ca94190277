// The group list's state against the fake REST server and the fake channel
// server: which load decides the list, the live unread counts, and the
// subscriptions that closed group pages end.
#include "features/group/presentation/screens/group_list_screen.h"

#include "features/group/data/group_realtime_service.h"
#include "core/navigation/app_routes.h"
#include "fake_channel_server.h"
#include "session_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

QJsonObject group(int id, bool member = true, int unread = 0)
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), QStringLiteral("Grup %1").arg(id)},
            {QStringLiteral("is_member"), member},
            {QStringLiteral("is_active"), true},
            {QStringLiteral("unread_chat_count"), unread}};
}

FakeResponse groupsReply(const QJsonArray& groups)
{
    return FakeResponse::json(200, QJsonObject{{QStringLiteral("data"), groups}});
}

QJsonObject chat(const QJsonValue& userId, const QString& type = QStringLiteral("chat"))
{
    return {{QStringLiteral("history"), QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("user_id"), userId}}}};
}

QString channelOf(int id)
{
    return GroupRealtimeService::channelName(QString::number(id));
}

// A signed-in user with the given role, the list's page state over the fake
// servers, the realtime connection going to the fake channel server.
struct Harness
{
    explicit Harness(const QString& role = QStringLiteral("member"))
    {
        channels.start();
        channels.installAuthRoute(f.server, QStringLiteral("/api/v1/broadcasting/auth"));
        RealtimeSettings settings{QStringLiteral("http"), QStringLiteral("127.0.0.1"), channels.port(),
                                  channels.appKey(), f.server.baseUrl() + QStringLiteral("/api/v1")};
        f.container().override(group_realtime_service::realtimeSettingsProvider,
                               std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{[settings] { return settings; }}));
        runTask(f.store().saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, role));
        f.server.onJson("GET", "/api/v1/user", 200, QJsonObject{{QStringLiteral("id"), 77}});
    }
    ~Harness() { state.reset(); }

    void serve(const QJsonArray& groups)
    {
        f.server.on("GET", "/api/v1/groups", [groups](const RecordedRequest&) { return groupsReply(groups); });
    }
    void open()
    {
        state = std::make_unique<GroupListScreenState>(f.container(), f.platform.navigator, f.platform.notices);
    }
    int loads() const { return f.server.countOf("GET", "/api/v1/groups"); }
    int unreadOf(int id) const
    {
        for (const QVariantMap& g : state->groups()) {
            if (g.value(QStringLiteral("id")).toInt() == id)
                return g.value(QStringLiteral("unread_chat_count")).toInt();
        }
        return -1;
    }
    QStringList groupIds() const
    {
        QStringList ids;
        for (const QVariantMap& g : state->groups())
            ids << g.value(QStringLiteral("id")).toString();
        return ids;
    }

    SessionFixture f;
    FakeChannelServer channels;
    std::unique_ptr<GroupListScreenState> state;
};

} // namespace

class GroupListScreenTest : public QObject
{
    Q_OBJECT
private slots:
    // A scope change while a load runs: the earlier scope's slower reply
    // changes neither the list, nor the busy flag, nor the notices.
    void onlyTheNewestLoadDecides_data()
    {
        QTest::addColumn<int>("staleStatus");
        QTest::newRow("stale list") << 200;
        QTest::newRow("stale failure") << 404;
        QTest::newRow("stale 401") << 401;
    }
    void onlyTheNewestLoadDecides()
    {
        QFETCH(int, staleStatus);
        Harness h(QStringLiteral("admin"));
        h.f.server.on("GET", "/api/v1/groups", [staleStatus](const RecordedRequest& request) {
            if (request.query.queryItemValue(QStringLiteral("scope")) == QLatin1String("mine")) {
                FakeResponse stale = staleStatus == 200 ? groupsReply({group(1)}) : FakeResponse::json(staleStatus, QJsonObject{});
                return FakeResponse::withheld(stale);
            }
            return groupsReply({group(2), group(3)});
        });
        h.open();
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        QVERIFY(h.state->isLoading());

        h.state->openFilterSheet();
        h.state->setDraftScope(QStringLiteral("all"));
        h.state->sheets()->finish(true);
        QTRY_COMPARE(h.groupIds(), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
        QVERIFY(!h.state->isLoading());
        QCOMPARE(h.f.server.requests().last().header("authorization"), "Bearer " + SessionFixture::token.toUtf8());

        QCOMPARE(h.f.server.releaseWithheld(), 1);
        QTest::qWait(300);
        QCOMPARE(h.groupIds(), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
        QCOMPARE(h.state->items()->count(), 2);
        QVERIFY(!h.state->isLoading());
        QVERIFY(h.f.platform.notices.shown.empty());
        QVERIFY(!h.f.sessionCleared());
    }

    void aMemberAlwaysLoadsItsOwnGroups()
    {
        Harness h;
        h.serve({group(1)});
        h.open();
        QTRY_COMPARE(h.groupIds(), QStringList{QStringLiteral("1")});
        QVERIFY(!h.state->mayListAll());
        QCOMPARE(h.f.server.requestsTo(QStringLiteral("/api/v1/groups")).last().query.queryItemValue(QStringLiteral("scope")),
                 QStringLiteral("mine"));
    }

    void failedLoadsKeepTheListAndSayWhy_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::newRow("data not a list") << 200 << QJsonObject{{QStringLiteral("data"), QJsonObject{}}};
        QTest::newRow("404") << 404 << QJsonObject{};
    }
    void failedLoadsKeepTheListAndSayWhy()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        Harness h;
        h.serve({group(1)});
        h.open();
        QTRY_COMPARE(h.groupIds(), QStringList{QStringLiteral("1")});
        h.f.server.onJson("GET", "/api/v1/groups", status, body);
        h.state->reload();
        QTRY_COMPARE(h.f.platform.notices.shown.size(), size_t(1));
        QCOMPARE(h.f.platform.notices.shown.front().text, QStringLiteral("Error: Exception: Gagal mengambil daftar grup."));
        QVERIFY(!h.state->isLoading());
        QCOMPARE(h.groupIds(), QStringList{QStringLiteral("1")});
    }

    void a401EndsTheSession()
    {
        Harness h;
        h.f.server.onJson("GET", "/api/v1/groups", 401, QJsonObject{});
        h.open();
        QTRY_VERIFY(h.f.sessionCleared());
        QTest::qWait(100);
        for (const Notice& notice : h.f.platform.notices.shown)
            QVERIFY(!notice.text.startsWith(QStringLiteral("Error: ")));
        QVERIFY(h.state->isLoading());
    }

    // The unread rule: chat entries of other users raise the badge; the own
    // ones count only while the own id is unknown; other entries, other
    // groups and groups no longer listed change nothing.
    void liveChatMessagesRaiseTheUnreadCount()
    {
        Harness h;
        h.f.server.onJson("GET", "/api/v1/user", 404, QJsonObject{});  // the own id stays unknown
        h.serve({group(1), group(2), group(3, false)});
        h.open();
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 1);
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(2)), 1);
        QCOMPARE(h.channels.subscriberCount(channelOf(3)), 0);
        QCOMPARE(h.state->currentUserId(), std::nullopt);
        const QString event = QStringLiteral("GroupActivityCreated");

        h.channels.push(channelOf(1), event, chat(77));  // own, id not known yet
        QTRY_COMPARE(h.unreadOf(1), 1);

        // The next load learns the own id (and takes the server's counts).
        h.f.server.onJson("GET", "/api/v1/user", 200, QJsonObject{{QStringLiteral("id"), 77}});
        h.state->reload();
        QTRY_COMPARE(h.state->currentUserId(), std::optional<QString>(QStringLiteral("77")));
        QCOMPARE(h.unreadOf(1), 0);
        h.channels.push(channelOf(1), event, chat(QStringLiteral("77")));  // own, now known
        h.channels.push(channelOf(1), event, chat(5, QStringLiteral("reading")));
        h.channels.push(channelOf(1), event, QJsonObject{{QStringLiteral("history"), QStringLiteral("chat")}});
        h.channels.push(channelOf(1), event, chat(5));
        h.channels.push(channelOf(1), event, chat(6));
        QTRY_COMPARE(h.unreadOf(1), 2);
        QCOMPARE(h.state->items()->get(0).value<GroupCard>().unreadCount, 2);
        QCOMPARE(h.unreadOf(2), 0);

        // Group 2 drops out of the list but stays subscribed: its events change nothing.
        h.serve({group(1), group(3, false)});
        h.state->reload();
        QTRY_COMPARE(h.groupIds(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
        h.channels.push(channelOf(2), event, chat(5));
        h.channels.push(channelOf(1), event, chat(5));
        QTRY_COMPARE(h.unreadOf(1), 1);  // the reload's count, plus one
        QCOMPARE(h.groupIds(), (QStringList{QStringLiteral("1"), QStringLiteral("3")}));
    }

    // A group page that closes ends the group's events for every screen; the
    // list subscribes the group again on the load that follows.
    void aClosedGroupPageIsSubscribedAgainOnTheNextLoad()
    {
        Harness h;
        h.serve({group(1), group(2)});
        h.open();
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 1);
        auto& realtime = h.f.container().read(group_realtime_service::groupRealtimeServiceProvider);

        // The pane showed group 1, then group 2: group 1's page closed and
        // unsubscribed it.
        h.state->choose(QStringLiteral("1"));
        h.state->choose(QStringLiteral("2"));
        runTask(realtime.unsubscribeGroup(QStringLiteral("1")));
        QVERIFY(!h.state->subscribedGroupIds().contains(QStringLiteral("1")));
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 0);

        // The user leaves group 2 from its page: no selection, a reload.
        h.state->selection()->setValueSilently(QStringLiteral("2"));
        runTask(realtime.unsubscribeGroup(QStringLiteral("2")));
        h.state->detailLeft();
        QVERIFY(!h.state->selection()->hasValue());
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 1);
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(2)), 1);
        h.channels.push(channelOf(1), QStringLiteral("GroupActivityCreated"), chat(5));
        QTRY_COMPARE(h.unreadOf(1), 1);

        // A pushed page of group 2 closes on a narrow window.
        h.state->choose(QStringLiteral("2"));
        runTask(realtime.unsubscribeGroup(QStringLiteral("2")));
        h.state->pushedDetailClosed();
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(2)), 1);
    }

    // A group page whose own subscription failed never ends the group's
    // events: the list's close still does, and no callback stays behind.
    void aGroupLeftSubscribedByItsPageEndsWithTheList()
    {
        Harness h;
        h.serve({group(1), group(2)});
        h.open();
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 1);
        auto& realtime = h.f.container().read(group_realtime_service::groupRealtimeServiceProvider);

        // The pane showed group 1, whose page had not subscribed, then group 2.
        h.state->choose(QStringLiteral("1"));
        h.state->choose(QStringLiteral("2"));
        QVERIFY(!h.state->subscribedGroupIds().contains(QStringLiteral("1")));
        QVERIFY(realtime.trackedGroups().contains(QStringLiteral("1")));

        h.state->dispose();
        QVERIFY(realtime.trackedGroups().isEmpty());
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 0);
    }

    void aSelectedGroupMissingFromAReloadIsDeselected()
    {
        Harness h;
        h.serve({group(1), group(2)});
        h.open();
        QTRY_COMPARE(h.groupIds().size(), 2);
        h.state->selection()->setValueSilently(QStringLiteral("2"));
        h.serve({group(1)});
        h.state->reload();
        QTRY_VERIFY(!h.state->selection()->hasValue());
    }

    void filterChipsAndTheDetailRoute()
    {
        Harness h(QStringLiteral("moderator"));
        h.serve({group(1)});
        h.open();
        QTRY_VERIFY(h.state->mayListAll());
        QTRY_COMPARE(h.groupIds(), QStringList{QStringLiteral("1")});
        h.state->openFilterSheet();
        h.state->setDraftScope(QStringLiteral("all"));
        h.state->setDraftStatus(QStringLiteral("inactive"));
        h.state->setDraftBucket(int(MemberCountBucket::Medium));
        h.state->draftFrom()->setDate(QDate(2026, 1, 5));
        h.state->sheets()->finish(true);
        QTRY_COMPARE(h.loads(), 2);
        QTRY_VERIFY(!h.state->isLoading());
        QStringList labels;
        for (const QVariant& chip : h.state->activeFilterChips())
            labels << chip.toMap().value(QStringLiteral("label")).toString();
        QCOMPARE(labels, (QStringList{QStringLiteral("Semua Grup"), QStringLiteral("Tidak Aktif"),
                                      QStringLiteral("10\u201375 anggota"), QStringLiteral("Dari 5 Jan 2026")}));
        QCOMPARE(h.state->activeFilterCount(), 4);
        QCOMPARE(h.state->emptyText(), QStringLiteral("Tidak ada grup yang cocok dengan pencarian/filter."));

        // Only the scope chip reloads.
        h.state->removeFilterChip(QStringLiteral("status"));
        h.state->removeFilterChip(QStringLiteral("scope"));
        QTRY_COMPARE(h.loads(), 3);
        QCOMPARE(h.state->activeFilterCount(), 2);

        // A dismissed sheet changes nothing.
        h.state->openFilterSheet();
        h.state->resetDraft();
        h.state->sheets()->dismiss();
        QTest::qWait(50);
        QCOMPARE(h.state->activeFilterCount(), 2);

        QCOMPARE(h.state->detailRoute(QStringLiteral("1"), true).value<Route>(),
                 routes::to(GroupDetailArgs{QStringLiteral("1"), true}));
        QVERIFY(!h.state->detailRoute(QVariant(), true).isValid());
    }

    void joiningReloadsWhenTheJoinPageEnds()
    {
        Harness h;
        h.serve({});
        h.open();
        QTRY_COMPARE(h.loads(), 1);
        QCOMPARE(h.state->emptyText(), QStringLiteral("Anda belum bergabung dengan grup TVL apa pun."));
        h.state->openJoin();
        QTRY_COMPARE(h.f.platform.navigator.currentRoute().name, routes::joinGroup);
        h.f.platform.navigator.pop();
        QTRY_COMPARE(h.loads(), 2);
    }

    void aClosedPageStopsListening()
    {
        Harness h;
        h.serve({group(1)});
        h.open();
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 1);
        h.state->dispose();
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 0);
        h.state->handleChatActivity(QStringLiteral("1"), chat(5).toVariantMap());
        QCOMPARE(h.unreadOf(1), 0);
    }
};

QTEST_GUILESS_MAIN(GroupListScreenTest)
#include "tst_group_list_screen.moc"
