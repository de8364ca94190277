// The group settings page against the fake server: loading (with a join
// code, a 401, a failure, overlapping loads), saving, the invite policy,
// leaving, role changes and moderation, and a page closed meanwhile.
#include "features/group/presentation/settings/group_settings_screen.h"

#include "core/navigation/themed_notices.h"
#include "session_fixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

namespace {

// The id 7/1 contains a slash, so it must be percent-encoded to stay one path segment. Requests
// with a bare slash would miss the answers registered under this path.
const QString groupPath = QStringLiteral("/api/v1/groups/7%2F1");

// Tests address rows by position in their list. Active: 0 is Budi, the creator; 1 is Rina with id
// 4, who may be moderated; 2 has no id. Blocked: 0 is Tomas. Pending: 0 is Sinta. Reordering or
// changing a status here shifts those positions and the counts in the titles.
QJsonObject sampleGroup(const QString& name = QStringLiteral("Grup Pagi"))
{
    return QJsonObject{
        {"name", name},
        {"description", "Baca pagi"},
        {"start_date", "2026-01-20"},
        {"max_member", 30},
        {"member_join_window_days", QJsonValue::Null},
        {"is_owner", true},
        {"current_user_role", "moderator"},
        {"creator_id", 1},
        {"can_invite", true},
        {"can_change_invite_policy", true},
        {"can_manage_roles", true},
        {"can_unblock", true},
        {"moderators", QJsonArray{QJsonObject{{"user_id", 1}, {"name", "Budi"}, {"status", "active"}, {"role", "moderator"}, {"role_source", "owner"}}}},
        {"members",
         QJsonArray{QJsonObject{{"user_id", 4}, {"name", "Rina Sari"}, {"status", "active"}, {"can_moderate", true}},
                    QJsonObject{{"user_id", "9/2"}, {"name", "Tomas"}, {"status", "blocked"}, {"exit_type", "blocked"}},
                    QJsonObject{{"name", "Tanpa Id"}, {"status", "active"}},
                    QJsonObject{{"user_id", 5}, {"name", "Sinta"}, {"status", "pending"}}}}};
}

FakeResponse groupReply(const QJsonObject& group)
{
    return FakeResponse::json(200, QJsonObject{{"data", group}});
}

// Sets up one settings page over a fake server, navigator and notices. The constructor only builds
// the state and registers the group answer, so a test can put another answer in place before load
// or initState sends the first request.
struct Harness
{
    explicit Harness(GroupSettingsArgs args = defaultArgs(), const QJsonObject& group = sampleGroup())
    {
        // Puts the group's detail page under the settings page, which gives the stack a depth of
        // 2. The recorded operations are then cleared, so tests see only what the page itself
        // does.
        f.platform.navigator.push(routes::to(GroupDetailArgs{QStringLiteral("7/1"), false}));
        f.platform.navigator.operations.clear();
        f.server.on("GET", groupPath, [group](const RecordedRequest&) { return groupReply(group); });
        state = std::make_unique<GroupSettingsScreenState>(f.container(), f.platform.navigator, f.platform.notices,
                                                           std::move(args));
    }
    // The state was built from f's container, navigator and notices, so it has to go before them.
    // Declaring f above state gives the same order.
    ~Harness() { state.reset(); }

    static GroupSettingsArgs defaultArgs()
    {
        GroupSettingsArgs args;
        args.groupId = QStringLiteral("7/1");
        args.showAppBar = false;
        return args;
    }

    // Starts the first load and lets the event loop run until it has ended. This works for
    // failures too, but not for a 401, where loading stays on.
    void load()
    {
        state->initState();
        QTRY_VERIFY(!state->isLoading());
    }
    // The first load counts as 1, so a reload after a change shows as 2.
    int loads() const { return f.server.countOf("GET", groupPath); }
    // Registering again for the same method and path replaces the earlier answer. The body goes
    // out as raw bytes, which lets rows send an array or nothing at all where an object is
    // expected.
    void answer(const QByteArray& method, const QString& path, int status, const QByteArray& body)
    {
        f.server.on(method, path, [status, body](const RecordedRequest&) {
            return FakeResponse::text(status, body, "application/json");
        });
    }
    QColor errorColour() { return themed_notices::currentTheme(f.container()).scheme.error; }
    QColor successColour() { return app_theme::successColor(themed_notices::currentTheme(f.container())); }

    SessionFixture f;
    std::unique_ptr<GroupSettingsScreenState> state;
};

} // namespace

// Drives the page through its state object, without drawing it. Replies arrive through the event
// loop, so results are awaited with the QTRY macros; where nothing may happen, the test waits a
// fixed time and then looks.
class GroupSettingsScreenTest : public QObject
{
    Q_OBJECT
private slots:
    void loadingFillsThePage_data()
    {
        QTest::addColumn<bool>("withCode");
        QTest::newRow("with a join code") << true;
        QTest::newRow("without") << false;
    }
    void loadingFillsThePage()
    {
        QFETCH(bool, withCode);
        GroupSettingsArgs args = Harness::defaultArgs();
        // The plus sign is the hard case: it has to come out of the decoded query as a plus and
        // not as a space.
        if (withCode)
            args.joinCode = QStringLiteral("AB+CD");
        Harness h(args);
        QVERIFY(h.state->isLoading());
        h.load();
        const RecordedRequest& request = h.f.server.requests().last();
        QCOMPARE(request.header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        QCOMPARE(request.query.hasQueryItem("join_code"), withCode);
        if (withCode)
            QCOMPARE(request.query.queryItemValue("join_code", QUrl::FullyDecoded), "AB+CD");
        QCOMPARE(h.state->name(), "Grup Pagi");
        // The number 30 becomes field text, and the null window an empty field, which saving turns
        // back into null.
        QCOMPARE(h.state->maxMember(), "30");
        QCOMPARE(h.state->joinWindow(), "");
        QCOMPARE(h.state->startField()->date(), QDate(2026, 1, 20));
        // Three active rows: the moderator plus the two active members. The blocked and the
        // pending member are counted in their own titles only.
        QCOMPARE(h.state->activeTitle(), "Anggota (3)");
        QCOMPARE(h.state->blockedTitle(), "Anggota Diblokir (1)");
        QCOMPARE(h.state->pendingTitle(), "Calon Member (1)");
        QVERIFY(h.state->activeRows().at(0).isCreator);
        QVERIFY(!h.state->activeRows().at(1).isCreator);
        QVERIFY(h.state->activeRows().at(2).isLast);
        QVERIFY(h.f.platform.notices.shown.empty());
    }

    void aFailedFirstLoadShowsEmptyListsAndDisabledFields_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("notice");
        QTest::newRow("404") << 404 << QByteArray("{}") << "Error: Exception: Gagal memuat pengaturan grup.";
        // A 200 whose data is null counts as a failed load, with the same notice as the 404.
        QTest::newRow("data null") << 200 << QByteArray("{\"data\":null}") << "Error: Exception: Gagal memuat pengaturan grup.";
        // An empty notice in the table means that only the start "Error: " is checked.
        QTest::newRow("server failure") << 503 << QByteArray("{}") << "";
    }
    void aFailedFirstLoadShowsEmptyListsAndDisabledFields()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, notice);
        GroupSettingsArgs args = Harness::defaultArgs();
        args.showAppBar = true;
        Harness h(args);
        h.answer("GET", groupPath, status, body);
        h.load();
        QCOMPARE(h.f.platform.notices.texts().size(), 1);
        if (notice.isEmpty())
            QVERIFY(h.f.platform.notices.texts().first().startsWith("Error: "));
        else
            QCOMPARE(h.f.platform.notices.texts().first(), notice);
        QCOMPARE(*h.f.platform.notices.shown.front().backgroundColor, h.errorColour());
        QCOMPARE(h.state->title(), "Pengaturan Grup");
        QCOMPARE(h.state->activeRows().rows().size(), 0);
        QVERIFY(!h.state->canEdit());
        QVERIFY(!h.state->canEditName());
        // Without a group the page behaves like the rules do for an empty object: no field can be
        // edited, yet leaving is possible.
        QVERIFY(h.state->canLeave());
    }

    // A 401 hands over to the session's end and the loading state stays. load() would wait in vain
    // here, so initState is called directly.
    void a401EndsTheSessionAndKeepsLoading()
    {
        Harness h;
        h.answer("GET", groupPath, 401, "{\"message\":\"Unauthenticated.\"}");
        h.state->initState();
        QTRY_VERIFY(h.f.sessionCleared());
        QVERIFY(h.state->isLoading());
    }

    // An older reload that answers last must not show the group as it was.
    void onlyTheNewestLoadIsShown()
    {
        Harness h;
        h.f.server.on("GET", groupPath, [](const RecordedRequest&) {
            return FakeResponse::withheld(groupReply(sampleGroup(QStringLiteral("Lama"))));
        });
        h.state->initState();
        // The first request must have reached the server before the answer is swapped, or it could
        // receive the new group and there would be no old reply to test.
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        h.f.server.on("GET", groupPath, [](const RecordedRequest&) { return groupReply(sampleGroup(QStringLiteral("Baru"))); });
        h.state->reload();
        QTRY_COMPARE(h.state->name(), "Baru");
        h.f.server.releaseWithheld();
        // Gives the late reply time to arrive. The name matches already, so an immediate
        // comparison would pass without proving anything.
        QTest::qWait(100);
        QCOMPARE(h.state->name(), "Baru");
        QVERIFY(!h.state->isLoading());
    }

    void savingSendsTheFormAndReportsTheOutcome_data()
    {
        QTest::addColumn<QString>("max");
        QTest::addColumn<QString>("window");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("sent");
        QTest::addColumn<bool>("reloads");
        QTest::newRow("saved") << "" << "0" << 200 << QByteArray("{}") << "Data grup berhasil diperbarui!" << true << true;
        QTest::newRow("refused with a message") << "5" << "" << 422 << QByteArray("{\"message\":\"Nama sudah dipakai.\"}")
                                                << "Nama sudah dipakai." << true << false;
        // Saving reads the top-level message; one under meta is passed over for the fixed text.
        // The changes tested further down read meta.message instead.
        QTest::newRow("refused without one") << "5" << "" << 403 << QByteArray("{\"meta\":{\"message\":\"x\"}}")
                                             << "Gagal memperbarui grup." << true << false;
        // The form check refuses before anything is sent, so the 200 registered for this row is
        // not used.
        QTest::newRow("limit 0") << "0" << "" << 200 << QByteArray("{}")
                                 << "Maksimal anggota harus berupa angka minimal 1." << false << false;
    }
    void savingSendsTheFormAndReportsTheOutcome()
    {
        QFETCH(QString, max);
        QFETCH(QString, window);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, sent);
        QFETCH(bool, reloads);
        Harness h;
        h.load();
        const QString updatePath = groupPath + QStringLiteral("/update");
        h.answer("PUT", updatePath, status, body);
        h.state->setName(QStringLiteral(" Grup Baru "));
        h.state->setMaxMember(max);
        h.state->setJoinWindow(window);
        h.state->saveSettings();
        QTRY_VERIFY(!h.state->isSaving());
        QTRY_COMPARE(h.f.platform.notices.texts().size(), 1);
        QTEST(h.f.platform.notices.texts().first(), "notice");
        QCOMPARE(h.f.server.countOf("PUT", updatePath), sent ? 1 : 0);
        if (sent) {
            const QJsonObject sentBody = h.f.server.requestsTo(updatePath).first().json().toObject();
            QCOMPARE(sentBody.value("name"), QJsonValue("Grup Baru"));
            QCOMPARE(sentBody.value("start_date"), QJsonValue("2026-01-20"));
            QCOMPARE(sentBody.value("member_join_window_days"), window.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(window.toInt()));
            QVERIFY(h.f.platform.notices.shown.front().floating);
        }
        // A successful save loads the group again: first load plus reload makes 2. A refusal
        // leaves the count at 1.
        QTRY_COMPARE(h.loads(), reloads ? 2 : 1);
    }

    void aSaveAnswered401EndsTheSession()
    {
        Harness h;
        h.load();
        // For saving, a 401 ends the session; the invite policy row further down shows it as an
        // ordinary refusal.
        h.answer("PUT", groupPath + QStringLiteral("/update"), 401, "{}");
        h.state->saveSettings();
        QTRY_VERIFY(h.f.sessionCleared());
        // The expiry handling ends after its guard time; saving is cleared then.
        h.f.platform.clock->advance(std::chrono::seconds(1));
        QTRY_VERIFY(!h.state->isSaving());
    }

    // The invite policy, a role change and a moderation action share how a
    // reply is shown: meta.message or "Selesai.", success reloads.
    void changesShowTheServersWord_data()
    {
        QTest::addColumn<QString>("change");  // policy, role, block
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("success");
        QTest::newRow("policy saved") << "policy" << 200 << QByteArray("{\"meta\":{\"message\":\"Tersimpan.\"}}") << "Tersimpan." << true;
        // An array instead of an object has no message to read, so a success falls back to
        // "Selesai.".
        QTest::newRow("policy, no message") << "policy" << 200 << QByteArray("[]") << "Selesai." << true;
        QTest::newRow("policy refused") << "policy" << 403 << QByteArray("{\"meta\":{\"message\":\"Tidak boleh.\"}}") << "Tidak boleh." << false;
        // meta is a text here, not an object, so the fixed word is shown; the error colour marks
        // it as a refusal.
        QTest::newRow("policy, 401 like any refusal") << "policy" << 401 << QByteArray("{\"meta\":\"x\"}") << "Selesai." << false;
        // A 503 with no body stands for being offline, and each kind of change has its own wording
        // for it.
        QTest::newRow("policy offline") << "policy" << 503 << QByteArray() << "Gagal menyimpan pengaturan." << false;
        QTest::newRow("role changed") << "role" << 200 << QByteArray("{\"meta\":{\"message\":\"Jadi moderator.\"}}") << "Jadi moderator." << true;
        QTest::newRow("role offline") << "role" << 503 << QByteArray() << "Gagal mengubah peran." << false;
        QTest::newRow("blocked") << "block" << 200 << QByteArray("{}") << "Selesai." << true;
        QTest::newRow("block refused") << "block" << 422 << QByteArray("{\"meta\":{\"message\":\"Tidak bisa.\"}}") << "Tidak bisa." << false;
        QTest::newRow("block offline") << "block" << 503 << QByteArray() << "Gagal memproses." << false;
    }
    void changesShowTheServersWord()
    {
        QFETCH(QString, change);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, success);
        Harness h;
        h.load();
        const QString member = groupPath + QStringLiteral("/members/4");
        const QString path = change == "policy" ? groupPath + QStringLiteral("/invite-policy")
                             : change == "role" ? member + QStringLiteral("/role")
                                                : member + QStringLiteral("/block");
        const QByteArray method = change == "block" ? "POST" : "PUT";
        h.answer(method, path, status, body);
        if (change == "policy") {
            h.state->updateInvitePolicy(QStringLiteral("members"));
        } else {
            // Row 1 is Rina. She has can_moderate and the group can_manage_roles, so the tap opens
            // the sheet; the wait allows for it opening only once the event loop runs.
            h.state->memberTapped(QStringLiteral("active"), 1);
            QTRY_VERIFY(h.state->sheets()->isOpen());
            // Ends the sheet with the action key of the chosen entry. A role change is then sent
            // at once, while blocking asks for confirmation first.
            h.state->finishSheet(change == "role" ? QStringLiteral("moderator") : QStringLiteral("block"));
            if (change == "block") {
                QTRY_VERIFY(h.state->confirm()->isOpen());
                QCOMPARE(h.state->confirm()->title(), "Blokir Rina Sari?");
                h.state->confirm()->answer(true);
            }
        }
        QTRY_COMPARE(h.f.platform.notices.texts().size(), 1);
        QTEST(h.f.platform.notices.texts().first(), "notice");
        QCOMPARE(*h.f.platform.notices.shown.front().backgroundColor, success ? h.successColour() : h.errorColour());
        QCOMPARE(h.f.server.countOf(method, path), 1);
        const QJsonObject sent = h.f.server.requestsTo(path).first().json().toObject();
        if (change == "policy")
            QCOMPARE(sent.value("invite_policy"), QJsonValue("members"));
        if (change == "role")
            QCOMPARE(sent.value("role"), QJsonValue("moderator"));
        QTRY_COMPARE(h.loads(), success ? 2 : 1);
    }

    void aCancelledModerationSendsNothing()
    {
        Harness h;
        h.load();
        h.state->memberTapped(QStringLiteral("blocked"), 0);
        QTRY_VERIFY(h.state->sheets()->isOpen());
        h.state->finishSheet(QStringLiteral("unblock"));
        QTRY_VERIFY(h.state->confirm()->isOpen());
        QCOMPARE(h.state->confirm()->tone(), ConfirmDialogHost::Tone::Success);
        h.state->confirm()->answer(false);
        // Leaves time for a request that should not come; the single one counted is the first
        // load.
        QTest::qWait(50);
        QCOMPARE(h.f.server.requests().size(), 1);
    }

    // The add-member sheet: by number opens the add-member page and reloads
    // when it returns; by code opens the code's page with the group's name
    // (a fixed one without) and reloads nothing.
    void bothAddMemberChoicesOpenTheirPage_data()
    {
        QTest::addColumn<QString>("choice");
        QTest::addColumn<QJsonValue>("name");
        QTest::addColumn<QVariantMap>("opened"); // the route's arguments
        QTest::addColumn<int>("loadsAfterReturn");
        QTest::newRow("by number") << "phone" << QJsonValue("Grup Pagi") << routes::to(AddMemberArgs{"7/1"}).arguments << 2;
        QTest::newRow("by code") << "code" << QJsonValue("Grup Pagi")
                                 << routes::to(JoinCodeShareArgs{"7/1", "Grup Pagi"}).arguments << 1;
        QTest::newRow("by code, no name") << "code" << QJsonValue(QJsonValue::Null)
                                          << routes::to(JoinCodeShareArgs{"7/1", "Grup TVL"}).arguments << 1;
    }
    void bothAddMemberChoicesOpenTheirPage()
    {
        QFETCH(QString, choice);
        QFETCH(QJsonValue, name);
        QFETCH(QVariantMap, opened);
        QFETCH(int, loadsAfterReturn);
        QJsonObject group = sampleGroup();
        group.insert("name", name);
        Harness h(Harness::defaultArgs(), group);
        h.load();
        h.state->showAddMemberOptions();
        QTRY_VERIFY(h.state->sheets()->isOpen());
        h.state->finishSheet(choice);
        QTRY_COMPARE(h.f.platform.navigator.kinds(), QStringList{"push"});
        const Route route = h.f.platform.navigator.operations.last().route;
        QCOMPARE(route.name, choice == u"phone" ? routes::addMember : routes::joinCodeShare);
        QCOMPARE(route.arguments, opened);
        // Returning from the opened page is what sets off the reload, so the count can rise only
        // after this pop.
        h.f.platform.navigator.pop();
        QTRY_COMPARE(h.loads(), loadsAfterReturn);
        // By code the count is already 1 and the wait above ends at once. The pause lets a wrong
        // reload arrive before the second comparison.
        QTest::qWait(50);
        QCOMPARE(h.loads(), loadsAfterReturn);
    }

    void statisticsOpenDirectlyWithoutRights()
    {
        GroupSettingsArgs args = Harness::defaultArgs();
        // Rina could be moderated, but read-only leaves no action, so the tap goes to her
        // statistics without a sheet.
        args.readOnly = true;
        Harness h(args);
        h.load();
        h.state->memberTapped(QStringLiteral("active"), 1);
        QCOMPARE(h.f.platform.navigator.kinds(), QStringList{"push"});
        const auto opened = MemberStatisticsArgs::fromArguments(h.f.platform.navigator.operations.first().route.arguments);
        QCOMPARE(opened, (MemberStatisticsArgs{"7/1", "4", QStringLiteral("Rina Sari"), std::nullopt}));
        // Without a user id nothing opens; pending rows do not react.
        h.state->memberTapped(QStringLiteral("active"), 2);
        h.state->memberTapped(QStringLiteral("pending"), 0);
        QCOMPARE(h.f.platform.navigator.kinds(), QStringList{"push"});
        QVERIFY(!h.state->sheets()->isOpen());
    }

    void leavingReportsTheOutcome_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("left");
        QTest::newRow("left") << 200 << QByteArray("{}") << "Anda telah keluar dari grup." << true;
        // Both messages are present, and the one under meta wins; the next row shows the top-level
        // one used when meta is missing.
        QTest::newRow("meta message") << 422 << QByteArray("{\"meta\":{\"message\":\"Tidak bisa.\"},\"message\":\"x\"}") << "Tidak bisa." << false;
        QTest::newRow("top-level message") << 403 << QByteArray("{\"message\":\"Dilarang.\"}") << "Dilarang." << false;
        QTest::newRow("not an object") << 400 << QByteArray("[1]") << "Gagal keluar dari grup." << false;
        QTest::newRow("offline") << 503 << QByteArray() << "Gagal keluar dari grup. Periksa koneksi Anda." << false;
    }
    void leavingReportsTheOutcome()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(bool, left);
        // The sample group belongs to an owner, who may not leave, so this test uses a bare group
        // with the member role.
        Harness h({QStringLiteral("7/1"), false, false, {}, std::nullopt}, QJsonObject{{"current_user_role", "member"}});
        h.load();
        h.answer("POST", groupPath + QStringLiteral("/leave"), status, body);
        h.state->confirmLeave();
        QTRY_VERIFY(h.state->confirm()->isOpen());
        QCOMPARE(h.state->confirm()->title(), "Keluar dari grup?");
        h.state->confirm()->answer(true);
        QTRY_COMPARE(h.f.platform.notices.texts().size(), 1);
        QTEST(h.f.platform.notices.texts().first(), "notice");
        // After success leaving stays on, since the page is on its way out; after a refusal it
        // goes off, so that the user can try again.
        QCOMPARE(h.state->isLeaving(), left);
        // Without onLeft the stack goes back to its first page.
        QCOMPARE(h.f.platform.navigator.depth(), left ? 1 : 2);
    }

    void leavingWithOnLeftCallsItInsteadOfNavigating()
    {
        // Declared before the harness because the callback refers to it and must not outlive it.
        int calls = 0;
        GroupSettingsArgs args = Harness::defaultArgs();
        args.onLeft = [&calls] { ++calls; };
        Harness h(args, QJsonObject{{"current_user_role", "member"}});
        h.load();
        h.answer("POST", groupPath + QStringLiteral("/leave"), 200, "{}");
        h.state->confirmLeave();
        QTRY_VERIFY(h.state->confirm()->isOpen());
        h.state->confirm()->answer(true);
        QTRY_COMPARE(calls, 1);
        // With onLeft set, where to go next is up to the callback, so the page itself neither
        // pushes nor pops.
        QVERIFY(h.f.platform.navigator.operations.isEmpty());
    }

    void aPageClosedWhileARequestRunsShowsNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("save") << "save";
        QTest::newRow("leave") << "leave";
        QTest::newRow("policy") << "policy";
    }
    void aPageClosedWhileARequestRunsShowsNothing()
    {
        QFETCH(QString, action);
        Harness h;
        h.load();
        // The patterns cover PUT and POST requests below the groups path, so one pair of answers
        // serves save, policy and leave. The replies are held back until the page is closed.
        h.f.server.onPattern("PUT", QStringLiteral("^/api/v1/groups/.*$"), [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{}));
        });
        h.f.server.onPattern("POST", QStringLiteral("^/api/v1/groups/.*$"), [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{}));
        });
        if (action == "save") {
            h.state->saveSettings();
        } else if (action == "policy") {
            h.state->updateInvitePolicy(QStringLiteral("members"));
        } else {
            // Leaving needs a group that the user does not own, so a second state replaces the
            // loaded one and fetches a member's group.
            GroupSettingsArgs args = Harness::defaultArgs();
            h.state = std::make_unique<GroupSettingsScreenState>(h.f.container(), h.f.platform.navigator, h.f.platform.notices,
                                                                 args);
            h.f.server.on("GET", groupPath, [](const RecordedRequest&) {
                return groupReply(QJsonObject{{"current_user_role", "member"}});
            });
            h.load();
            h.state->confirmLeave();
            QTRY_VERIFY(h.state->confirm()->isOpen());
            h.state->confirm()->answer(true);
        }
        // The request must be under way before the page closes; otherwise nothing would be left to
        // answer.
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        // dispose closes the page but the object lives on in the harness, so the late reply meets
        // a closed state. It must then bring neither a notice nor, for leaving, a step back in the
        // stack.
        h.state->dispose();
        h.f.server.releaseWithheld();
        QTest::qWait(100);
        QVERIFY(h.f.platform.notices.shown.empty());
        QVERIFY(h.f.platform.navigator.operations.isEmpty());
    }
};

QTEST_MAIN(GroupSettingsScreenTest)
#include "tst_group_settings_screen.moc"
