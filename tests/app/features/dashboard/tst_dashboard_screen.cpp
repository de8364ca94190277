// The home page's state against the fake REST server and the fake channel
// server: the greeting, the two lists with their 401s, the reading counts,
// the live chat badges, the reloads after a group's or an invitation's page,
// the waiting join code before the welcome dialog, and a page that closes
// while it loads.
#include "features/dashboard/presentation/screens/dashboard_screen.h"

#include "features/dashboard/presentation/widgets/pending_invitation_card.h"
#include "features/group/data/group_realtime_service.h"
#include "features/tutorial/presentation/onboarding_dialog.h"
#include "main/pending_join_code.h"

#include "core/navigation/app_routes.h"
#include "core/session/current_user.h"
#include "fake_channel_server.h"
#include "session_fixture.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// The default start date makes day 1 fall on 5 January 2026, and tests that check a day set the
// clock to match.
QJsonObject group(int id, int unread = 0, const QString& start = QStringLiteral("2026-01-05"))
{
    return {{QStringLiteral("id"), id},
            {QStringLiteral("name"), QStringLiteral("Grup %1").arg(id)},
            {QStringLiteral("unread_chat_count"), unread},
            {QStringLiteral("start_date"), start}};
}

FakeResponse listReply(const QJsonArray& data)
{
    return FakeResponse::json(200, QJsonObject{{QStringLiteral("data"), data}});
}

// The sender is a QJsonValue so that a test can send the id as a number or as text; the comparison
// with the own id has to cope with both.
QJsonObject chat(const QJsonValue& userId, const QString& type = QStringLiteral("chat"))
{
    return {{QStringLiteral("history"), QJsonObject{{QStringLiteral("type"), type}, {QStringLiteral("user_id"), userId}}}};
}

// Takes the name from the service itself, so the tests and the app cannot disagree about the
// channel.
QString channelOf(int id)
{
    return GroupRealtimeService::channelName(QString::number(id));
}

const QString activity = QStringLiteral("GroupActivityCreated");

// Records each welcome dialog with the page shown under it at that moment.
class RecordingPresenter final : public onboarding_dialog::Presenter
{
public:
    explicit RecordingPresenter(Navigator& navigator) : navigator_(navigator) {}
    // Notes the current page first and then closes the dialog at once, so whatever waits for the
    // dialog can go on without a user.
    QCoro::Task<> present(ScreenState&, OnboardingDialogState& dialog) override
    {
        routesUnder << navigator_.currentRoute().name;
        dialog.close();
        co_return;
    }
    QStringList routesUnder;

private:
    Navigator& navigator_;
};

// A signed-in member (stored as "Budi", "62812"), the home page's state over
// the fake servers; every group's readings have one unopened due day.
struct Harness
{
    // Servers, overrides and default replies are all in place before open() creates the state,
    // because loading starts from there. A test changes a default by registering the same path
    // again.
    Harness()
    {
        // Started first, because the port read for the settings below belongs to the running
        // server.
        channels.start();
        // The REST server answers the channel authorisation, so a subscription involves both
        // fakes.
        channels.installAuthRoute(f.server, QStringLiteral("/api/v1/broadcasting/auth"));
        RealtimeSettings settings{QStringLiteral("http"), QStringLiteral("127.0.0.1"), channels.port(),
                                  channels.appKey(), f.server.baseUrl() + QStringLiteral("/api/v1")};
        // The settings are captured by value, so the source stays usable after this constructor
        // has returned.
        f.container().override(group_realtime_service::realtimeSettingsProvider,
                               std::make_shared<RealtimeSettingsSource>(RealtimeSettingsSource{[settings] { return settings; }}));
        presenter = std::make_shared<RecordingPresenter>(f.platform.navigator);
        f.container().override<onboarding_dialog::Presenter>(onboarding_dialog::presenterProvider, presenter);
        // 77 is the signed-in user's own id, the one that live chat entries are compared with.
        f.server.onJson("GET", "/api/v1/user", 200, QJsonObject{{QStringLiteral("id"), 77}});
        f.server.onJson("GET", "/api/v1/groups/invitations/pending", 200, QJsonObject{{QStringLiteral("data"), QJsonArray()}});
        f.server.onJson("GET", "/api/v1/readings", 200,
                        QJsonObject{{QStringLiteral("data"), QJsonArray{QJsonObject{{QStringLiteral("day"), 1}}}}});
    }
    ~Harness() { state.reset(); }

    // The list is captured by value and used from the next load on; groups already shown do not
    // change until then.
    void serve(const QJsonArray& groups)
    {
        f.server.on("GET", "/api/v1/groups", [groups](const RecordedRequest&) { return listReply(groups); });
    }
    void open(std::optional<QString> name = std::nullopt, std::optional<QString> phone = std::nullopt)
    {
        // make_unique builds the new state before the assignment drops the old one. A test that
        // opens the page a second time therefore resets the state first, so that two pages do not
        // overlap.
        state = std::make_unique<DashboardScreenState>(f.container(), f.platform.navigator, f.platform.notices,
                                                       std::move(name), std::move(phone));
    }
    int loads() const { return f.server.countOf("GET", "/api/v1/groups"); }
    int invitationLoads() const { return f.server.countOf("GET", "/api/v1/groups/invitations/pending"); }
    int userRequests() const { return f.server.countOf("GET", "/api/v1/user"); }
    // Reads the count from the raw group maps, while badgeOf() reads it from the card model the
    // view uses. Both give -1 for a group that is not listed, which keeps that apart from a count
    // of 0.
    int unreadOf(int id) const
    {
        for (const QVariantMap& g : state->groups()) {
            if (g.value(QStringLiteral("id")).toInt() == id)
                return g.value(QStringLiteral("unread_chat_count")).toInt();
        }
        return -1;
    }
    int badgeOf(int id) const
    {
        for (int row = 0; row < state->groupItems()->count(); ++row) {
            const auto card = state->groupItems()->get(row).value<DashboardGroupCard>();
            if (card.groupId == QString::number(id))
                return card.unreadChatCount;
        }
        return -1;
    }

    // The state is built on the container, navigator and notices in here, so the fixture is
    // declared before it and outlives it.
    SessionFixture f;
    FakeChannelServer channels;
    std::shared_ptr<RecordingPresenter> presenter;
    std::unique_ptr<DashboardScreenState> state;
};

} // namespace

class DashboardScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void greetsTheGivenOrTheStoredUser_data()
    {
        QTest::addColumn<QVariant>("name");
        QTest::addColumn<QVariant>("phone");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("signedInThisRun");
        QTest::addColumn<QString>("shownName");
        QTest::addColumn<QString>("shownPhone");
        QTest::newRow("both given") << QVariant(QStringLiteral("Sari")) << QVariant(QStringLiteral("62899")) << true
                                    << false << QStringLiteral("Sari") << QStringLiteral("62899");
        // Empty strings count as given and are shown as they are; they do not lead to the stored
        // user.
        QTest::newRow("both given, empty") << QVariant(QString()) << QVariant(QString()) << true << false << QString()
                                           << QString();
        // A name without a phone is not used at all. The two given values are taken together or
        // not, so a name is not mixed with another person's phone.
        QTest::newRow("only a name: the stored user") << QVariant(QStringLiteral("Sari")) << QVariant() << true
                                                      << false << QStringLiteral("Budi") << QStringLiteral("62812");
        // The user signed in during this run goes before the stored "Budi".
        QTest::newRow("none: the user signed in this run")
            << QVariant() << QVariant() << true << true << QStringLiteral("Rina") << QStringLiteral("62877");
        QTest::newRow("none, nothing stored") << QVariant() << QVariant() << false << false
                                              << QStringLiteral("Pengguna Tavelin") << QStringLiteral("-");
    }
    void greetsTheGivenOrTheStoredUser()
    {
        QFETCH(QVariant, name);
        QFETCH(QVariant, phone);
        QFETCH(bool, stored);
        QFETCH(bool, signedInThisRun);
        QFETCH(QString, shownName);
        QFETCH(QString, shownPhone);
        Harness h;
        // Clearing removes the stored name and phone along with the token. Saving the token alone
        // afterwards leaves a session that can still load the page but has no user to greet.
        if (!stored) {
            runTask(h.f.store().clearToken());
            runTask(h.f.store().saveToken(SessionFixture::token));
        }
        if (signedInThisRun) {
            // The override has to be in place before open(), since the page looks for its user
            // while it starts.
            h.f.container().override(current_user::signedInUserProvider,
                                     std::make_shared<current_user::SignedInUser>([] {
                                         return std::optional<SessionUser>(SessionUser{
                                             QStringLiteral("Rina"), QStringLiteral("62877"), QStringLiteral("member"), {}});
                                     }));
        }
        h.serve({});
        // An invalid variant means "not given". The check is isValid() and not isNull(), because a
        // variant holding a null QString is valid and has to arrive as a given, empty text.
        h.open(name.isValid() ? std::optional<QString>(name.toString()) : std::nullopt,
               phone.isValid() ? std::optional<QString>(phone.toString()) : std::nullopt);
        QTRY_VERIFY(!h.state->isLoading());
        QCOMPARE(h.state->userName(), shownName);
        QCOMPARE(h.state->userPhone(), shownPhone);
    }

    // No groups: the empty text, no count, no subscription; the own id is
    // still asked once.
    void noGroupsAsksForNothingElse()
    {
        Harness h;
        h.serve({});
        h.open();
        QTRY_COMPARE(h.userRequests(), 1);
        // The absence of further requests cannot be polled for, so unwanted ones get 100 ms to
        // show up.
        QTest::qWait(100);
        QVERIFY(!h.state->hasGroups());
        QCOMPARE(h.state->noGroups(), QStringLiteral("Anda belum bergabung dengan grup TVL apa pun."));
        QCOMPARE(h.f.server.countOf("GET", "/api/v1/readings"), 0);
        QVERIFY(h.state->subscribedGroupIds().isEmpty());
        QCOMPARE(h.state->myUserId(), std::optional<QString>(QStringLiteral("77")));
    }

    void a401FromEitherListEndsTheSession_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("groups") << QStringLiteral("/api/v1/groups");
        QTest::newRow("invitations") << QStringLiteral("/api/v1/groups/invitations/pending");
    }
    void a401FromEitherListEndsTheSession()
    {
        QFETCH(QString, path);
        Harness h;
        h.serve({group(1)});
        // Registered after serve(), which would otherwise put the good list back in the "groups"
        // row.
        h.f.server.onJson("GET", path, 401, QJsonObject{});
        h.open();
        QTRY_VERIFY(h.f.sessionCleared());
        QTRY_COMPARE(h.f.platform.navigator.currentRoute().name, routes::login);
    }

    void otherFailuresChangeNothingAndShowNothing()
    {
        Harness h;
        const QJsonArray invitations{QJsonObject{{QStringLiteral("invite_id"), 5}}};
        h.f.server.onJson("GET", "/api/v1/groups/invitations/pending", 200, QJsonObject{{QStringLiteral("data"), invitations}});
        h.serve({group(1)});
        h.open();
        // The first load has to be complete before the failures begin, so that there is a count, a
        // group and an invitation that could be lost.
        QTRY_COMPARE(h.state->unopenedCounts().value(QStringLiteral("1")), 1);
        QCOMPARE(h.state->invitationCards().size(), 1);

        // Starts after the good load, so what it captures belongs to the failing ones.
        ConsoleCapture console;
        h.f.server.onJson("GET", "/api/v1/groups", 404, QJsonObject{});
        h.f.server.onJson("GET", "/api/v1/groups/invitations/pending", 500, QJsonObject{});
        h.state->loadDashboardData();
        QTRY_COMPARE(h.loads(), 2);
        // The log line shows that the failed invitation request has been dealt with. Checking the
        // lists straight after the request count could come too early.
        QTRY_COMPARE(console.lines.filter(QStringLiteral("Error loading pending invitations: ")).size(), 1);
        QTest::qWait(100);
        QCOMPARE(h.state->groups().size(), 1);
        QCOMPARE(h.state->invitationCards().size(), 1);
        QVERIFY(h.f.platform.notices.shown.empty());
        QVERIFY(!h.f.sessionCleared());

        // A failing count keeps the group's previous count.
        h.serve({group(1)});
        h.f.server.onJson("GET", "/api/v1/readings", 500, QJsonObject{});
        // Emptied so that the single line awaited next must come from this load, which ends the
        // wait only after the count has really failed.
        console.lines.clear();
        h.state->loadDashboardData();
        QTRY_COMPARE(console.lines.filter(QStringLiteral("Error fetching unread count for group 1: ")).size(), 1);
        QCOMPARE(h.state->unopenedCounts().value(QStringLiteral("1")), 1);
        QVERIFY(SessionFixture::leaksNothing(console));
    }

    void readingCountsPerGroup()
    {
        Harness h;
        // Answers by group: group 1 has days 1 and 2, group 2 has an empty list. Counts mixed up
        // between the groups would show.
        h.f.server.on("GET", "/api/v1/readings", [](const RecordedRequest& request) {
            const bool first = request.query.queryItemValue(QStringLiteral("group_id")) == QLatin1String("1");
            QJsonArray data{QJsonObject{{QStringLiteral("day"), 1}}, QJsonObject{{QStringLiteral("day"), 2}}};
            return FakeResponse::json(200, QJsonObject{{QStringLiteral("data"), first ? data : QJsonArray()}});
        });
        // The groups start on the 5th, so on the 6th days 1 and 2 are both due. That gives the
        // count 2 and the chip "Hari ke-2".
        h.f.platform.clock->setNow(QDateTime(QDate(2026, 1, 6), QTime(9, 0)));
        h.serve({group(1), group(2)});
        h.open();
        // A count of 0 is stored as an entry too. The size has to be checked, because value()
        // would also give 0 for a group that was not counted at all.
        QTRY_COMPARE(h.state->unopenedCounts().size(), 2);
        QCOMPARE(h.state->unopenedCounts().value(QStringLiteral("1")), 2);
        QCOMPARE(h.state->unopenedCounts().value(QStringLiteral("2")), 0);
        const auto card = h.state->groupItems()->get(0).value<DashboardGroupCard>();
        QCOMPARE(card.unopenedCount, 2);
        QCOMPARE(card.dayText, QStringLiteral("Hari ke-2"));
        QCOMPARE(h.f.server.requestsTo(QStringLiteral("/api/v1/readings")).first().header("authorization"),
                 "Bearer " + SessionFixture::token.toUtf8());
    }

    // Others' chat raises the badge at once; the own chat counts only while
    // the own id is unknown ("/user" failed, asked again on the next load);
    // entries that are not chat never count.
    void liveChatRaisesTheBadge()
    {
        Harness h;
        h.f.server.onJson("GET", "/api/v1/user", 500, QJsonObject{});
        h.serve({group(1, 2), group(2)});
        h.open();
        // An event pushed before the server knows the subscriber would reach nobody, so both
        // subscriptions are awaited first.
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 1);
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(2)), 1);
        QCOMPARE(h.state->myUserId(), std::nullopt);

        h.channels.push(channelOf(1), activity, chat(77));  // own, id unknown
        QTRY_COMPARE(h.badgeOf(1), 3);

        h.f.server.onJson("GET", "/api/v1/user", 200, QJsonObject{{QStringLiteral("id"), 77}});
        // The reload asks for the own id again, since the first answer was a failure, and replaces
        // the badge raised live with the server's 2.
        h.state->loadDashboardData();
        QTRY_COMPARE(h.state->myUserId(), std::optional<QString>(QStringLiteral("77")));
        QCOMPARE(h.userRequests(), 2);
        QTRY_COMPARE(h.badgeOf(1), 2);  // the server's count again
        // The entries that must not count go out before the one that must, on the same channel.
        // Own chat with its id as text, a reading and a "history" that is not an object leave the
        // badge at 2, and the chat of user 6 then makes it 3.
        h.channels.push(channelOf(1), activity, chat(QStringLiteral("77")));
        h.channels.push(channelOf(1), activity, chat(5, QStringLiteral("reading")));
        h.channels.push(channelOf(1), activity, QJsonObject{{QStringLiteral("history"), QStringLiteral("chat")}});
        h.channels.push(channelOf(2), activity, chat(5));
        h.channels.push(channelOf(1), activity, chat(6));
        QTRY_COMPARE(h.badgeOf(2), 1);
        QTRY_COMPARE(h.badgeOf(1), 3);
        // Reaching 3 once is not enough. The wait gives a wrongly counted entry time to push the
        // badge further before it is compared again.
        QTest::qWait(100);
        QCOMPARE(h.badgeOf(1), 3);
        QCOMPARE(h.unreadOf(1), 3);

        // A later load asks no more for the id and subscribes nothing twice.
        h.state->loadDashboardData();
        // The load count proves that this reload took place, without which the unchanged user
        // requests and subscriptions would say nothing.
        QTRY_COMPARE(h.loads(), 3);
        QTest::qWait(100);
        QCOMPARE(h.userRequests(), 2);
        QCOMPARE(h.channels.subscriberCount(channelOf(1)), 1);
    }

    void pagesThatCloseReloadTheDashboard()
    {
        Harness h;
        const QJsonArray invitations{QJsonObject{{QStringLiteral("invite_id"), 5},
                                                 {QStringLiteral("group_id"), 9},
                                                 {QStringLiteral("invited_by_name"), QJsonValue()},
                                                 {QStringLiteral("description"), QStringLiteral("Ayo")}}};
        h.f.server.onJson("GET", "/api/v1/groups/invitations/pending", 200, QJsonObject{{QStringLiteral("data"), invitations}});
        h.serve({group(1)});
        h.open();
        QTRY_COMPARE(h.state->invitationCards().size(), 1);
        auto& navigator = h.f.platform.navigator;

        // The invitation card: its page with the record's values; the back
        // button (no result) reloads too.
        auto* card = qobject_cast<PendingInvitationCardState*>(h.state->invitationCards().first());
        card->tap();
        QTRY_COMPARE(navigator.currentRoute(),
                     routes::to(InvitationDetailBlankArgs{QStringLiteral("5"), QStringLiteral("9"),
                                                          QStringLiteral("Pengguna TVL"), QStringLiteral("Grup TVL"),
                                                          QStringLiteral("Ayo")}));
        navigator.pop();
        QTRY_COMPARE(h.loads(), 2);
        QTRY_COMPARE(h.invitationLoads(), 2);

        // Opens the same invitation by its position instead of through the card, and closes the
        // page with a result this time. Both ways have to reload.
        h.state->openInvitation(0);
        QTRY_COMPARE(navigator.currentRoute().name, routes::invitationDetailBlank);
        navigator.pop(true);
        QTRY_COMPARE(h.loads(), 3);

        h.state->openGroup(QStringLiteral("1"));
        QTRY_COMPARE(navigator.currentRoute(), routes::to(GroupDetailArgs{QStringLiteral("1"), false}));
        navigator.pop();
        QTRY_COMPARE(h.loads(), 4);
        // The first load and the three pages closed so far make 4, for the groups and the
        // invitations alike.
        QTRY_COMPARE(h.invitationLoads(), 4);

        // The join page: nothing reloads.
        h.state->openJoin();
        QTRY_COMPARE(navigator.currentRoute().name, routes::joinGroup);
        navigator.pop();
        // Time for an unwanted reload to show itself before the count is found still at 4.
        QTest::qWait(200);
        QCOMPARE(h.loads(), 4);
        QVERIFY(!h.state->isLoading());
    }

    // The group's page ends the group's live events for every screen when it
    // closes; the reload that follows subscribes the group again.
    void aChatAfterLeavingAGroupPageRaisesItsBadge()
    {
        Harness h;
        h.serve({group(1), group(2)});
        h.open();
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 1);
        // The service comes from the page's own container, so unsubscribing here takes away the
        // subscription the dashboard itself uses.
        auto& realtime = h.f.container().read(group_realtime_service::groupRealtimeServiceProvider);

        h.state->openGroup(QStringLiteral("1"));
        QTRY_COMPARE(h.f.platform.navigator.currentRoute().name, routes::groupDetail);
        runTask(realtime.unsubscribeGroup(QStringLiteral("1")));  // as the group's page does when it closes
        // The drop to 0 must be seen before going back. Otherwise the 1 awaited after the pop
        // could still be the old subscription.
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 0);
        h.f.platform.navigator.pop();
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 1);
        // The server can see the subscriber before the page has noted the group as subscribed, so
        // both sides are awaited before the push.
        QTRY_VERIFY(h.state->subscribedGroupIds().contains(QStringLiteral("1")));
        h.channels.push(channelOf(1), activity, chat(5));
        QTRY_COMPARE(h.badgeOf(1), 1);
    }

    // A group page whose own subscription failed never ends the group's
    // events: the dashboard's close still does, also when the reload after
    // the return no longer lists the group, and no callback stays behind.
    void aGroupLeftSubscribedByItsPageEndsWithTheDashboard()
    {
        Harness h;
        h.serve({group(1), group(2)});
        h.open();
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 1);
        auto& realtime = h.f.container().read(group_realtime_service::groupRealtimeServiceProvider);

        // Set before the page is closed, so the reload on return finds group 1 gone from the list.
        h.serve({group(2)});
        h.state->openGroup(QStringLiteral("1"));
        QTRY_COMPARE(h.f.platform.navigator.currentRoute().name, routes::groupDetail);
        h.f.platform.navigator.pop();  // the page had not subscribed: it unsubscribes nothing
        QTRY_VERIFY(!h.state->subscribedGroupIds().contains(QStringLiteral("1")));
        QTRY_COMPARE(h.loads(), 2);
        // The page has dropped the group from its own set, yet the service still tracks it.
        // Closing the dashboard has to end this leftover too.
        QVERIFY(realtime.trackedGroups().contains(QStringLiteral("1")));

        h.state->dispose();
        // The service lets go of its groups within dispose(), so this is checked at once, while
        // the server learns of it later and is polled.
        QVERIFY(realtime.trackedGroups().isEmpty());
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 0);
    }

    void aWaitingJoinCodeOpensOnceBeforeTheWelcomeDialog()
    {
        Harness h;
        h.serve({});
        // The code is waiting before the page is created, as it would be when it arrived ahead of
        // the home page.
        h.f.container().read(pending_join_code::pendingJoinCodeProvider).setCode(QStringLiteral("ABCD1234"));
        h.open();
        QVERIFY(h.f.platform.navigator.operations.isEmpty());  // not before the first frame
        QTRY_COMPARE(h.presenter->routesUnder.size(), 1);
        // The join page was already current when the dialog appeared, which fixes the order: first
        // the code, then the welcome.
        QCOMPARE(h.presenter->routesUnder.first(), routes::joinCodeDetail);
        QCOMPARE(h.f.platform.navigator.currentRoute(), routes::to(JoinCodeDetailArgs{QStringLiteral("ABCD1234")}));
        // The code is used up when it is opened. Left in place, it would open the join page again
        // on the next home page.
        QVERIFY(!h.f.container().read(pending_join_code::pendingJoinCodeProvider).code());

        // A later home page opens nothing, and the dialog was for the first start.
        h.state.reset();
        h.open();
        QTRY_VERIFY(!h.state->isLoading());
        QTest::qWait(200);
        // A single push over both home pages: the second one opened no page of its own.
        QCOMPARE(h.f.platform.navigator.kinds(), QStringList{QStringLiteral("push")});
        QCOMPARE(h.presenter->routesUnder.size(), 1);
        // The mark is stored under the user's phone, "62812" here, so another user on the same
        // device has a mark of their own.
        QVERIFY(h.f.platform.preferences->value(QStringLiteral("onboarding_seen_62812")).toBool());
    }

    // Replaced while its lists are on their way: no counts, no id, no
    // subscriptions, and nothing breaks.
    void aPageReplacedWhileLoadingStartsNothing()
    {
        Harness h;
        // Holding back the group list lets the test close the page at a known point, after the
        // request has arrived and before its answer.
        h.f.server.on("GET", "/api/v1/groups", [](const RecordedRequest&) {
            return FakeResponse::withheld(listReply({group(1), group(2)}));
        });
        h.open();
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        h.state->dispose();
        // The returned 1 confirms that a held reply really went out. Without it, the quiet that
        // follows would prove nothing.
        QCOMPARE(h.f.server.releaseWithheld(), 1);
        QTest::qWait(300);
        QCOMPARE(h.f.server.countOf("GET", "/api/v1/readings"), 0);
        QCOMPARE(h.userRequests(), 0);
        // dispose() stops the page but leaves the object readable, so its lists can still be
        // checked afterwards.
        QVERIFY(h.state->groups().isEmpty());
        QVERIFY(h.state->subscribedGroupIds().isEmpty());
        QCOMPARE(h.channels.subscriberCount(channelOf(1)), 0);

        // Counts on their way when the page goes are dropped.
        Harness k;
        k.serve({group(3)});
        // This time the group list arrives and the reading request is held, so the page closes one
        // step later, with a group shown and its count outstanding.
        k.f.server.on("GET", "/api/v1/readings", [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(
                200, QJsonObject{{QStringLiteral("data"), QJsonArray{QJsonObject{{QStringLiteral("day"), 1}}}}}));
        });
        k.open();
        QTRY_COMPARE(k.f.server.withheldCount(), 1);
        QCOMPARE(k.state->groups().size(), 1);
        k.state->dispose();
        QCOMPARE(k.f.server.releaseWithheld(), 1);
        QTest::qWait(200);
        QVERIFY(k.state->unopenedCounts().isEmpty());
        // The released reply holds an unopened day 1, so a count that was not dropped could show
        // on the card.
        QCOMPARE(k.state->groupItems()->get(0).value<DashboardGroupCard>().unopenedCount, 0);
    }

    void aGroupCardReadsItsNameBadgesAndDay_data()
    {
        QTest::addColumn<int>("unread");
        QTest::addColumn<int>("unopened");
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("spoken");
        // From 2 to 4 January is day 3. The parts come in a fixed order of name, messages,
        // readings and day.
        QTest::newRow("badges and day") << 3 << 1 << "2026-01-02"
                                        << "Grup Baca Pagi, 3 pesan belum dibaca, 1 bacaan belum dibuka, Hari ke-3";
        // Counts of 0 are left out instead of being read aloud, and a start on the 9th is still
        // ahead, so the name stands alone.
        QTest::newRow("nothing new, not started") << 0 << 0 << "2026-01-09" << "Grup Baca Pagi";
        QTest::newRow("messages only") << 12 << 0 << "2026-01-04" << "Grup Baca Pagi, 12 pesan belum dibaca, Hari ke-1";
    }
    void aGroupCardReadsItsNameBadgesAndDay()
    {
        QFETCH(int, unread);
        QFETCH(int, unopened);
        QFETCH(QString, start);
        QFETCH(QString, spoken);
        const QVariantMap group{{QStringLiteral("id"), 1},
                                {QStringLiteral("name"), QStringLiteral("Grup Baca Pagi")},
                                {QStringLiteral("unread_chat_count"), unread},
                                {QStringLiteral("start_date"), start}};
        // The date is passed in, so the card needs neither a page nor a clock.
        QCOMPARE(DashboardGroupCard::of(group, unopened, QDate(2026, 1, 4)).accessibleName(), spoken);
    }

    void aClosedPageStopsListening()
    {
        Harness h;
        h.serve({group(1)});
        h.open();
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 1);
        h.state->dispose();
        QTRY_COMPARE(h.channels.subscriberCount(channelOf(1)), 0);
        // Calls the handler directly, like an event that was already on its way when the page
        // closed. The chat is from user 5 and would raise the badge on an open page; here the
        // count has to stay 0.
        h.state->handleChatActivity(QStringLiteral("1"), chat(5).toVariantMap());
        QCOMPARE(h.unreadOf(1), 0);
    }
};

QTEST_GUILESS_MAIN(DashboardScreenTest)
#include "tst_dashboard_screen.moc"
