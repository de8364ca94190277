// The user editor: what it offers by the editor's and the account's role
// (before and after the stored role is read), the save body and its path
// through the list page, the WhatsApp number check and link fallback, and
// the password reset.
#include "session_fixture.h"
#include "task_runner.h"

#include "core/navigation/app_routes.h"
#include "features/admin/presentation/admin_routes.h"
#include "features/admin/presentation/screens/admin_edit_user_screen.h"
#include "features/admin/presentation/screens/admin_user_management_screen.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// Opens the first link it is given only when `opens` says so.
class ScriptedLauncher final : public UrlLauncher
{
public:
    // Lets each link open by default, so a test that is not about launch failures has nothing to
    // script.
    std::function<bool(const QUrl&)> opens = [](const QUrl&) { return true; };
    QList<QUrl> tried;
    bool canOpen(const QUrl&) const override { return true; }
    // The link is recorded before `opens` is asked, so refused links are in `tried` as well. The
    // fallback tests rely on this to see the first, failed attempt.
    bool open(const QUrl& url) override
    {
        tried << url;
        return opens(url);
    }
};

// Builds the account record as the list would hand it to the editor. An undefined role leaves the
// "role" key out altogether, which is how the tests make an account without a role.
QJsonObject user(const QJsonValue& role, const QJsonValue& blocked = false)
{
    // The id is a JSON number, while the current user's id is passed as text. The "self" rows
    // therefore need "42" to count as the same account as 42.
    QJsonObject record{{"id", 42}, {"name", "Sari"}, {"phone_number", "0812-3456-7890"}, {"is_blocked", blocked},
                       {"block_reason", "lama"}};
    if (!role.isUndefined())
        record.insert("role", role);
    return record;
}

// Member order matters because members are destroyed in reverse: the editor state goes first, then
// the list state whose raw pointer it was given, and the session that both refer to goes last.
struct Editor
{
    SessionFixture session;
    std::shared_ptr<ScriptedLauncher> launcher = std::make_shared<ScriptedLauncher>();
    std::unique_ptr<AdminUserManagementScreenState> list;
    std::unique_ptr<AdminEditUserScreenState> state;

    // Brings up a signed-in editor, the list page and the editor page on top of it, in the order
    // the app would reach them. `editorRole` goes into the session store and not to the editor
    // state, which has to read it from there.
    Editor(const QJsonObject& record, const QString& editorRole, const QString& currentUserId = QStringLiteral("1"))
    {
        // Replaces the launcher service before either screen state exists, so whichever moment a
        // state looks it up, it finds the scripted one.
        session.platform.services.provide<UrlLauncher>(launcher);
        runTask(session.store().saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, editorRole));
        // An empty list page is enough here, because the edited record is passed in directly. The
        // reply is set before the list state is built so that its first load has something to
        // receive.
        session.server.onJson("GET", "/api/v1/admin/users", 200, QJsonObject{{"data", QJsonObject{{"data", QJsonArray{}}}}});
        const PageId listPage = session.platform.navigator.startWith(Route(routes::adminUserManagement));
        list = std::make_unique<AdminUserManagementScreenState>(session.container(), session.platform.navigator,
                                                                session.platform.notices);
        list->setPageId(listPage);
        // The value returned by the push is held but not awaited; closing the editor is observed
        // through the navigator's recorded operations.
        auto opened = session.platform.navigator.push(routes::to(AdminEditUserArgs{record, currentUserId, list.get()}));
        Q_UNUSED(opened);
        state = std::make_unique<AdminEditUserScreenState>(session.container(), session.platform.navigator,
                                                           session.platform.notices, record, currentUserId, list.get());
        // Must come after the push: only then is the current page the editor's. Read earlier, it
        // would give the id of the list page.
        state->setPageId(session.platform.navigator.currentPage());
        // Lets the list finish its load and then drops whatever notices were shown on the way, so
        // that each test can compare `texts()` with the full list it expects.
        QTRY_VERIFY(!list->isLoading());
        session.platform.notices.shown.clear();
    }
};

} // namespace

class AdminEditUserScreenTest : public QObject
{
    Q_OBJECT
private slots:
    // The rows spell out the role rules. An admin may reset members, moderators and accounts
    // without a role, but not admins or developers; a developer may reset everyone except
    // themselves. The "developer" choice is offered just for an account that already has that
    // role, whoever edits it.
    void whatIsOffered_data()
    {
        QTest::addColumn<QString>("editorRole");
        QTest::addColumn<QJsonValue>("targetRole");
        QTest::addColumn<bool>("self");
        QTest::addColumn<bool>("resetAfter");
        QTest::addColumn<bool>("whatsApp");
        // The offered role values joined by spaces, so the order of the choices is checked along
        // with their presence.
        QTest::addColumn<QString>("roles");
        QTest::addColumn<QString>("selected");
        // Makes `user()` omit the role; the row using it expects the editor to fall back to
        // "member".
        const QJsonValue none(QJsonValue::Undefined);
        QTest::newRow("admin edits member") << "admin" << QJsonValue("member") << false << true << false
                                            << "admin moderator member" << "member";
        QTest::newRow("admin edits account without role") << "admin" << none << false << true << false
                                                           << "admin moderator member" << "member";
        QTest::newRow("admin edits moderator") << "admin" << QJsonValue("moderator") << false << true << false
                                               << "admin moderator member" << "moderator";
        QTest::newRow("admin edits admin") << "admin" << QJsonValue("admin") << false << false << false
                                           << "admin moderator member" << "admin";
        QTest::newRow("admin edits developer") << "admin" << QJsonValue("developer") << false << false << false
                                               << "developer admin moderator member" << "developer";
        QTest::newRow("developer edits admin") << "developer" << QJsonValue("admin") << false << true << true
                                               << "admin moderator member" << "admin";
        QTest::newRow("developer edits developer") << "developer" << QJsonValue("developer") << false << true
                                                   << true << "developer admin moderator member" << "developer";
        QTest::newRow("developer edits member") << "developer" << QJsonValue("member") << false << true << true
                                                << "admin moderator member" << "member";
        // The one row where a developer may not reset: being the same account outweighs the role,
        // while the WhatsApp column stays true because it depends on the editor's role alone.
        QTest::newRow("developer edits self") << "developer" << QJsonValue("developer") << true << false
                                              << true << "developer admin moderator member" << "developer";
        QTest::newRow("admin edits self") << "admin" << QJsonValue("admin") << true << false << false
                                          << "admin moderator member" << "admin";
    }

    void whatIsOffered()
    {
        QFETCH(QString, editorRole);
        QFETCH(QJsonValue, targetRole);
        QFETCH(bool, self);
        QFETCH(bool, resetAfter);
        QFETCH(bool, whatsApp);
        QFETCH(QString, roles);
        QFETCH(QString, selected);
        // 42 is the id of the record from `user()`, so passing it as the current user makes this
        // an edit of one's own account.
        Editor editor(user(targetRole), editorRole, self ? QStringLiteral("42") : QStringLiteral("1"));
        // Retried because the role arrives from the session store, not through the constructor.
        // The checks after it depend on that role.
        QTRY_COMPARE(editor.state->isCurrentUserDeveloper(), editorRole == "developer");
        QCOMPARE(editor.state->canResetPassword(), resetAfter);
        QCOMPARE(editor.state->isCurrentUserDeveloper(), whatsApp);
        QCOMPARE(editor.state->isEditingSelf(), self);
        QStringList values;
        for (const QVariant& choice : editor.state->roleChoices())
            values << choice.toMap().value("value").toString();
        QCOMPARE(values.join(' '), roles);
        QCOMPARE(editor.state->selectedRole(), selected);
        // One's own account cannot be blocked.
        editor.state->setBlocked(true);
        // The record starts unblocked, so for one's own account a false here means that
        // `setBlocked(true)` was ignored.
        QCOMPARE(editor.state->isBlocked(), !self);
    }

    void saveBody_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("phone");
        QTest::addColumn<bool>("blocked");
        QTest::addColumn<QString>("reason");
        // Compared byte for byte, so key order and the absence of spaces are part of the
        // expectation.
        QTest::addColumn<QByteArray>("body");
        // The number loses its spaces and its leading 0 becomes 62: "0812 3456" gives 08123456,
        // then 628123456. The reason typed into the form is dropped because the account is not
        // blocked.
        QTest::newRow("unblocked sends an empty reason")
            << " Sari W " << "0812 3456" << false << "masih ada"
            << QByteArray("{\"name\":\"Sari W\",\"phone_number\":\"628123456\",\"role\":\"member\",\"is_blocked\":false,"
                          "\"block_reason\":\"\"}");
        // A number that already begins with 62 only loses its plus sign and space, giving 62812
        // with no second prefix.
        QTest::newRow("blocked sends the trimmed reason")
            << "Sari" << "+62 812" << true << "  spam  "
            << QByteArray("{\"name\":\"Sari\",\"phone_number\":\"62812\",\"role\":\"member\",\"is_blocked\":true,"
                          "\"block_reason\":\"spam\"}");
        // An empty number stays empty and does not turn into a bare "62". Neither empty field
        // stops the save.
        QTest::newRow("empty name and number")
            << "" << "" << false << ""
            << QByteArray("{\"name\":\"\",\"phone_number\":\"\",\"role\":\"member\",\"is_blocked\":false,"
                          "\"block_reason\":\"\"}");
    }

    void saveBody()
    {
        QFETCH(QString, name);
        QFETCH(QString, phone);
        QFETCH(bool, blocked);
        QFETCH(QString, reason);
        QFETCH(QByteArray, body);
        // The record has no role, so the "member" in each expected body is the editor's default
        // being sent.
        Editor editor(user(QJsonValue::Undefined), "admin");
        editor.session.server.onJson("PUT", "/api/v1/admin/users/42", 200, QJsonObject{});
        editor.state->setName(name);
        editor.state->setPhone(phone);
        editor.state->setBlocked(blocked);
        editor.state->setReason(reason);
        editor.state->submit();
        // Checked before the event loop runs again, so `submit()` has to raise the flag itself and
        // not wait for the request to start.
        QVERIFY(editor.state->isSaving());
        // A pop as the latest operation marks the successful end of the save. By then the request
        // has been answered, so reading the first recorded one is sound.
        QTRY_COMPARE(editor.session.platform.navigator.operations.last().kind, QStringLiteral("pop"));
        QCOMPARE(editor.session.server.requestsTo("/api/v1/admin/users/42").first().body, body);
    }

    void blockedWithoutReasonSendsNothing()
    {
        Editor editor(user("member"), "admin");
        editor.state->setBlocked(true);
        // Spaces alone count as no reason, since the reason is trimmed before it is judged.
        editor.state->setReason(QStringLiteral("   "));
        editor.state->submit();
        // A request that must not happen cannot be awaited, so the event loop gets a short time in
        // which a wrongly sent one would reach the server.
        QTest::qWait(30);
        QCOMPARE(editor.session.platform.notices.texts(),
                 QStringList{QStringLiteral("Silakan masukkan alasan pemblokiran.")});
        QVERIFY(editor.session.server.requestsTo("/api/v1/admin/users/42").isEmpty());
        QVERIFY(!editor.state->isSaving());
    }

    void refusedSaveKeepsTheEditorOpen()
    {
        Editor editor(user("member"), "admin");
        editor.session.server.onJson("PUT", "/api/v1/admin/users/42", 422,
                                     QJsonObject{{"meta", QJsonObject{{"message", "Nomor sudah dipakai."}}}});
        // Counted before the save, as the fixture has already recorded its own navigation. An
        // equal count afterwards means the editor was not popped.
        const int operations = int(editor.session.platform.navigator.operations.size());
        editor.state->submit();
        // Cannot pass too early, because `submit()` sets the flag before it returns.
        QTRY_VERIFY(!editor.state->isSaving());
        // The server's message from "meta" is shown behind the editor's own prefix.
        QCOMPARE(editor.session.platform.notices.texts(),
                 QStringList{QStringLiteral("Gagal menyimpan: Nomor sudah dipakai.")});
        QCOMPARE(int(editor.session.platform.navigator.operations.size()), operations);
        QCOMPARE(editor.state->name(), QStringLiteral("Sari"));
    }

    void whatsAppDigits_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("opens");
        // Without a leading 0 or 62 the prefix is put in front: 123456 becomes 62123456. Its eight
        // digits are accepted, which together with the next row fixes the lower limit.
        QTest::newRow("123456 becomes 62123456") << "123456" << true;
        // The leading 0 is replaced, not kept: 012345 becomes 6212345, seven digits, one too few.
        QTest::newRow("012345 has seven digits") << "012345" << false;
        QTest::newRow("letters only") << "abc" << false;
        QTest::newRow("full number") << "0812-3456-7890" << true;
    }

    void whatsAppDigits()
    {
        QFETCH(QString, number);
        QFETCH(bool, opens);
        Editor editor(user("member"), "developer");
        // The check works on the number in the form. The record's own number is valid, so the
        // refused rows would open a link if that one were used.
        editor.state->setPhone(number);
        runTask(editor.state->openWhatsApp());
        // A number that fails the check must never reach the launcher; one that passes leaves at
        // least one attempt in `tried`.
        QCOMPARE(!editor.launcher->tried.isEmpty(), opens);
        if (!opens)
            QCOMPARE(editor.session.platform.notices.texts(), QStringList{QStringLiteral("Nomor WhatsApp belum valid.")});
    }

    void whatsAppFallsBackToTheWeb_data()
    {
        QTest::addColumn<bool>("appOpens");
        QTest::addColumn<bool>("webOpens");
        QTest::addColumn<int>("tries");
        QTest::addColumn<QString>("notice");
        QTest::newRow("application opens") << true << true << 1 << "";
        // The web link is tried only after the application link was refused, hence two attempts
        // and no notice.
        QTest::newRow("no handler for the application link") << false << true << 2 << "";
        QTest::newRow("neither opens") << false << false << 2 << "Tidak dapat membuka WhatsApp.";
    }

    void whatsAppFallsBackToTheWeb()
    {
        QFETCH(bool, appOpens);
        QFETCH(bool, webOpens);
        QFETCH(int, tries);
        QFETCH(QString, notice);
        Editor editor(user("member"), "developer");
        // Answers by scheme, so the application link and the web link can succeed or fail
        // independently of each other.
        editor.launcher->opens = [=](const QUrl& url) { return url.scheme() == "whatsapp" ? appOpens : webOpens; };
        runTask(editor.state->openWhatsApp());
        QCOMPARE(editor.launcher->tried.size(), tries);
        // The application link comes first in each row. 0812-3456-7890 loses its dashes and its 0
        // becomes 62, giving 6281234567890.
        QCOMPARE(editor.launcher->tried.first(), QUrl("whatsapp://send?phone=6281234567890"));
        if (tries > 1)
            QCOMPARE(editor.launcher->tried.at(1), QUrl("https://wa.me/6281234567890"));
        // An empty `notice` means that no notice at all may appear, not that an empty one does.
        QCOMPARE(editor.session.platform.notices.texts(), notice.isEmpty() ? QStringList() : QStringList{notice});
    }

    void resetPassword_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("notice");  // "" the dialog shows
        QTest::newRow("reset") << 200 << QJsonObject{{"data", QJsonObject{{"temporary_password", "TVL-12345"}}}} << "";
        QTest::newRow("refused with message")
            << 403 << QJsonObject{{"meta", QJsonObject{{"message", "Tidak berhak."}}}} << "Tidak berhak.";
        QTest::newRow("refused without message") << 422 << QJsonObject{} << "Gagal reset password.";
        // The message sits at the top level here and not under "meta", so it is not used and the
        // fixed text appears. The status must also leave the session in place, which the test
        // checks for each row.
        QTest::newRow("401 is a refusal here") << 401 << QJsonObject{{"message", "x"}} << "Gagal reset password.";
    }

    void resetPassword()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, notice);
        Editor editor(user("member"), "admin");
        editor.session.server.onJson("POST", "/api/v1/admin/users/42/reset-password", status, body);
        // Started without waiting for its end: the flow stops at the confirmation, and the test
        // has to answer that before the task can finish.
        auto flow = startTask(editor.state->resetPassword());
        QTRY_VERIFY(editor.state->confirm()->isOpen());
        QVERIFY(editor.state->confirm()->text().startsWith(QStringLiteral("Password Sari akan diganti")));
        editor.state->confirm()->answer(true);
        QTRY_VERIFY(flow->done);
        QVERIFY(!flow->error);
        const RecordedRequest sent = editor.session.server.requestsTo("/api/v1/admin/users/42/reset-password").first();
        // The reset is a bare POST: the account is named by the path alone.
        QCOMPARE(sent.body, QByteArray());
        QCOMPARE(sent.header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        // A 401 from this call refuses the reset and must not sign the editor out.
        QVERIFY(!editor.session.sessionCleared());
        // The refused rows end here; the remaining steps need a password to work with.
        if (!notice.isEmpty()) {
            QVERIFY(!editor.state->passwordShown());
            QCOMPARE(editor.session.platform.notices.texts(), QStringList{notice});
            return;
        }
        QVERIFY(editor.state->passwordShown());
        QCOMPARE(editor.state->temporaryPassword(), QStringLiteral("TVL-12345"));
        // "Salin" copies and keeps the dialog open.
        editor.state->copyPassword();
        QCOMPARE(editor.session.platform.clipboard->content, QStringLiteral("TVL-12345"));
        QCOMPARE(editor.session.platform.notices.texts(), QStringList{QStringLiteral("Password disalin")});
        QVERIFY(editor.state->passwordShown());
        // The number in the form now, edited and unsaved.
        QVERIFY(editor.state->canSendPassword());
        editor.state->sendPasswordViaWhatsApp();
        // The message goes out through the web link, unlike `openWhatsApp()`, which begins with
        // the application link.
        const QUrl sentLink = editor.launcher->tried.last();
        QCOMPARE(sentLink.host(), QStringLiteral("wa.me"));
        QCOMPARE(sentLink.path(), QStringLiteral("/6281234567890"));
        // Compared in encoded form to pin the escaping: the colon becomes %3A, and the line break
        // after the password %0A. Unescaped, the text could be cut short or altered in the link.
        QVERIFY(sentLink.toEncoded().contains("text=Password%20sementara%20akun%20Tavelin%20Anda%3A%20TVL-12345%0ABerlaku"));
        editor.state->closePasswordDialog();
        QVERIFY(!editor.state->passwordShown());
        // Closing clears the password itself as well as hiding the dialog, so it does not stay
        // behind in the state.
        QCOMPARE(editor.state->temporaryPassword(), QString());
    }

    void declinedResetSendsNothing()
    {
        Editor editor(user("member"), "admin");
        auto flow = startTask(editor.state->resetPassword());
        QTRY_VERIFY(editor.state->confirm()->isOpen());
        editor.state->confirm()->answer(false);
        QTRY_VERIFY(flow->done);
        // No extra wait is needed: the flow is already done, so a request it made would have been
        // recorded.
        QVERIFY(editor.session.server.requestsTo("/api/v1/admin/users/42/reset-password").isEmpty());
    }

    void resetTransportFailureShowsTheClientsText()
    {
        Editor editor(user("member"), "admin");
        editor.session.server.onJson("POST", "/api/v1/admin/users/42/reset-password", 500, QJsonObject{});
        auto flow = startTask(editor.state->resetPassword());
        QTRY_VERIFY(editor.state->confirm()->isOpen());
        editor.state->confirm()->answer(true);
        QTRY_VERIFY(flow->done);
        // Only the number of notices is fixed. For a 500 the wording comes from the client layer,
        // and this test does not tie itself to it.
        QCOMPARE(editor.session.platform.notices.texts().size(), 1);
        QVERIFY(!editor.state->passwordShown());
    }

    void closedEditorDuringSaveShowsNothing()
    {
        Editor editor(user("member"), "admin");
        // The server takes the request but holds back its answer, which keeps the save in flight
        // for as long as the test wants.
        editor.session.server.on("PUT", "/api/v1/admin/users/42", [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{}));
        });
        editor.state->submit();
        // The request must have arrived before the states are disposed; otherwise there would be
        // no answer left to come in late.
        QTRY_COMPARE(editor.session.server.withheldCount(), 1);
        const int operations = int(editor.session.platform.navigator.operations.size());
        // Both states are disposed before the answer is released, so it reaches an editor and a
        // list that are already closed. A successful answer would normally pop the page, which is
        // what must not happen now.
        editor.state->dispose();
        editor.list->dispose();
        editor.session.server.releaseWithheld();
        // Gives the released answer time to be delivered; without this the checks below would pass
        // before it had any chance to act.
        QTest::qWait(50);
        QVERIFY(editor.session.platform.notices.texts().isEmpty());
        QCOMPARE(int(editor.session.platform.navigator.operations.size()), operations);
    }
};

QTEST_MAIN(AdminEditUserScreenTest)
#include "tst_admin_edit_user_screen.moc"
