// The one-time-code page and the password page against the fake server: the
// doubling resend wait on the fake clock, the server's wait, a refused first
// send, the code's length, the sign-in and the password page it leads to;
// the password page with and without a name.
#include "console_capture.h"
#include "fake_api_server.h"
#include "session_fixture.h"
#include "task_runner.h"
#include "test_platform.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/route_table.h"
#include "features/auth/presentation/auth_backend.h"
#include "features/auth/presentation/auth_routes.h"
#include "features/auth/presentation/screens/otp_screen.h"
#include "features/auth/presentation/screens/set_password_screen.h"

#include <QJsonObject>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The number is already in its 62 form, because the page texts are expected to show it exactly as
// it was given.
const QString phone = QStringLiteral("628123456789");
// A success whose data is null. Both the code request and the password change get it, so neither
// may need anything from the reply body.
const QJsonObject sent{{"meta", QJsonObject{{"status", 200}, {"message", "OK"}}}, {"data", QJsonValue::Null}};

// With no seconds the field is left out rather than set to zero. That is how a test tells "no wait
// named" from a named wait.
QJsonObject waitRefusal(std::optional<int> seconds)
{
    QJsonObject data;
    if (seconds)
        data.insert("retry_after_seconds", *seconds);
    return QJsonObject{{"meta", QJsonObject{{"status", 429}, {"message", "Tunggu dulu."}}}, {"data", data}};
}

// The reply carries a name and says no password change is due, yet the code page is still expected
// to open the password page, with the token and without the name.
QJsonObject signedIn()
{
    return QJsonObject{{"meta", QJsonObject{{"status", 200}}},
                       {"data", QJsonObject{{"token", "otp-token-1"},
                                            {"must_change_password", false},
                                            {"user", QJsonObject{{"id", 5}, {"name", "Budi"}, {"phone", phone},
                                                                 {"role", "member"}}}}}};
}

} // namespace

// Each test builds its own Fixture, so replies, notices, navigation and the clock start fresh and
// the tests can run in any order.
class OtpAndSetPasswordScreensTest : public QObject
{
    Q_OBJECT

    struct Fixture
    {
        // Declared before the platform, so the server is destroyed after it and is still there
        // while the platform shuts down.
        FakeApiServer server;
        TestPlatform platform;

        Fixture()
        {
            // The server starts first because the next line builds the API address from its base
            // URL.
            server.start();
            SessionFixture::useApi(server.baseUrl() + QStringLiteral("/api/v1"));
            // The tests that count code or password requests filter by path, so a heartbeat does
            // not upset them. Those that check for an empty request list would notice one.
            server.onJson("POST", "/api/v1/devices/heartbeat", 200, QJsonObject{});
            platform.navigator.startWith(Route(routes::login));
        }
        // Opens the code page's route and builds its state by hand. The caller owns the state and
        // should declare it after the fixture, so that it is destroyed before the container,
        // navigator and notices it was built with.
        std::unique_ptr<OtpScreenState> otpPage(const QString& number = phone)
        {
            const PageId page = platform.navigator.startWith(routes::to(OtpArgs{number}));
            auto state = std::make_unique<OtpScreenState>(*platform.container, platform.navigator, platform.notices,
                                                          number);
            // The id comes from the startWith call above, so the state and the navigator mean the
            // same page. The tests that pop the page depend on this.
            state->setPageId(page);
            return state;
        }
        // Each send answers with the next reply of the list.
        void answerSends(QList<QPair<int, QJsonObject>> replies)
        {
            // The list sits behind a shared pointer so that every copy of the handler takes from
            // the same list, and so that a lambda that is not mutable can still shorten it.
            auto left = std::make_shared<QList<QPair<int, QJsonObject>>>(std::move(replies));
            server.on("POST", "/api/v1/auth/otp/request", [left](const RecordedRequest&) {
                // Once the list is used up each further send succeeds, so answerSends({}) means
                // "accept everything".
                const auto next = left->isEmpty() ? qMakePair(200, sent) : left->takeFirst();
                return FakeResponse::json(next.first, next.second);
            });
        }
        // Only the fake clock moves, so waits of minutes cost the test no real time.
        void advance(std::chrono::milliseconds duration) { platform.clock->advance(duration); }
    };

private slots:
    // Each successful send doubles the wait; a refusal with a wait replaces
    // it without counting as a send; one without the field waits 200 s.
    void resendWaits()
    {
        Fixture fixture;
        // The replies are used up in order: three accepted sends for the loop, then the two
        // refusals checked after it. A send that wrongly reached the server would shift all later
        // replies.
        fixture.answerSends({{200, sent}, {200, sent}, {200, sent}, {429, waitRefusal(90)}, {429, waitRefusal({})}});
        auto page = fixture.otpPage();
        QCOMPARE(page->title(), QStringLiteral("Kirim Kode OTP"));
        QCOMPARE(page->line(), QStringLiteral("Klik tombol di bawah untuk mengirimkan kode OTP ke WhatsApp ") + phone);

        // The wait starts at 30 s and doubles with each accepted send: 30, 30 x 2 = 60, 60 x 2 =
        // 120.
        const QList<int> waits{30, 60, 120};
        for (int i = 0; i < waits.size(); ++i) {
            // The send has run to its end when runTask returns, so the checks can compare at once
            // instead of polling.
            runTask(page->sendOtp());
            QVERIFY(page->sent());
            QCOMPARE(page->cooldownSeconds(), waits[i]);
            QCOMPARE(page->sendCount(), i + 1);
            QCOMPARE(page->resendText(), QStringLiteral("Kirim Ulang OTP dalam %1 detik").arg(waits[i]));
            // A send while the wait runs does nothing.
            runTask(page->sendOtp());
            // Still one request per round, although sendOtp ran twice in it.
            QCOMPARE(fixture.server.countOf("POST", "/api/v1/auth/otp/request"), i + 1);
            // One second first, then the rest: 30 falls to 29, and another 29 s bring it to
            // exactly 0. This shows that the count follows the clock and does not just jump at the
            // end.
            fixture.advance(1s);
            QCOMPARE(page->cooldownSeconds(), waits[i] - 1);
            fixture.advance(std::chrono::seconds(waits[i] - 1));
            QCOMPARE(page->cooldownSeconds(), 0);
            QCOMPARE(page->resendText(), QStringLiteral("Kirim Ulang OTP"));
        }
        // After an accepted send the page asks for the code. The wait running out does not bring
        // back the first title.
        QCOMPARE(page->title(), QStringLiteral("Masukkan kode OTP"));
        QCOMPARE(page->line(), QStringLiteral("Kode dikirim ke ") + phone);

        runTask(page->sendOtp());
        // Another doubling would have given 240 s. The server's 90 s is taken instead, and the
        // count stays at 3.
        QCOMPARE(page->cooldownSeconds(), 90);
        QCOMPARE(page->sendCount(), 3);
        QCOMPARE(fixture.platform.notices.texts().last(), QStringLiteral("Tunggu dulu."));
        // The refusal's own wait has to end first, or the next send would do nothing and the last
        // reply would never be used.
        fixture.advance(90s);
        runTask(page->sendOtp());
        QCOMPARE(page->cooldownSeconds(), 200);
        QCOMPARE(page->sendCount(), 3);
        // One success notice for each accepted send. Neither the refusals nor the sends blocked by
        // a running wait add one.
        QCOMPARE(fixture.platform.notices.texts().count(QStringLiteral("Kode OTP berhasil dikirim ke nomor WhatsApp Anda.")),
                 3);
    }

    // A refused first send keeps the page unsent; its wait runs without
    // showing, and "Kirim OTP" does nothing until it ends.
    void refusedFirstSendStaysUnsent()
    {
        Fixture fixture;
        // The second reply is reached only if the blocked attempt in between sends nothing.
        fixture.answerSends({{429, waitRefusal(45)}, {200, sent}});
        auto page = fixture.otpPage();
        runTask(page->sendOtp());
        QVERIFY(!page->sent());
        QCOMPARE(page->cooldownSeconds(), 45);
        // The whole list is compared, so a success notice beside the refusal would fail here.
        QCOMPARE(fixture.platform.notices.texts(), QStringList{"Tunggu dulu."});
        runTask(page->sendOtp());
        // The count is what proves the block, since the page shows no sign of the wait.
        QCOMPARE(fixture.server.countOf("POST", "/api/v1/auth/otp/request"), 1);
        fixture.advance(45s);
        runTask(page->sendOtp());
        QVERIFY(page->sent());
        // 30 s and not 60: the refused send was not counted, so this one is the first step of the
        // doubling.
        QCOMPARE(page->cooldownSeconds(), 30);
    }

    // Without a number both actions stop before any request. No code was typed either, yet
    // verifyCode complains about the number, so that check comes before the one on the code's
    // length.
    void withoutNumberNothingIsSent()
    {
        Fixture fixture;
        auto page = fixture.otpPage(QString());
        QCOMPARE(page->line(), QStringLiteral("Kirim dan masukkan 4 digit kode OTP yang dikirimkan ke nomor WhatsApp Anda"));
        runTask(page->sendOtp());
        runTask(page->verifyCode());
        // Two copies of the same text, one for the send and one for the verification.
        QCOMPARE(fixture.platform.notices.texts(),
                 QStringList(2, QStringLiteral("Nomor telepon tidak ditemukan. Silakan kembali.")));
        QVERIFY(fixture.server.requests().isEmpty());
    }

    // Letters are dropped; three digits ask for four; the fourth digit signs
    // in once and leads to the password page with the new token only.
    void codeAndSignIn()
    {
        Fixture fixture;
        fixture.server.onJson("POST", "/api/v1/auth/otp/verify", 200, signedIn());
        auto page = fixture.otpPage();
        // Five characters go in and three digits remain, which is too short to start the sign-in
        // by itself.
        page->setCode(QStringLiteral("1a2b3"));
        QCOMPARE(page->code(), QStringLiteral("123"));
        runTask(page->verifyCode());
        QCOMPARE(fixture.platform.notices.texts(), QStringList{"Masukkan 4 digit kode OTP."});
        // The length is checked on the page, so a short code costs no request.
        QVERIFY(fixture.server.requests().isEmpty());

        // Nothing calls verifyCode here: setting a full code starts the verification, which is why
        // the next line polls.
        page->setCode(QStringLiteral("1234"));
        // Exactly one entry also shows that the startWith calls of the set-up are not recorded as
        // operations.
        QTRY_COMPARE(fixture.platform.navigator.operations.size(), 1);
        QCOMPARE(fixture.server.countOf("POST", "/api/v1/auth/otp/verify"), 1);
        // toString() gives an empty string for a JSON number, so this also proves that the code is
        // sent as text.
        QCOMPARE(fixture.server.requestsTo("/api/v1/auth/otp/verify").first().json()["code"].toString(),
                 QStringLiteral("1234"));
        const auto op = fixture.platform.navigator.operations.first();
        QCOMPARE(op.kind, QStringLiteral("replace"));
        // "Replace" takes the code page off the stack. The token comes from the reply; the missing
        // name is what makes the next page the one for a first password.
        QCOMPARE(op.route, routes::to(SetPasswordArgs{QStringLiteral("otp-token-1"), std::nullopt, std::nullopt}));
        QCOMPARE(fixture.platform.notices.texts().last(),
                 QStringLiteral("Nomor WhatsApp berhasil diverifikasi! Silakan tentukan password baru."));
    }

    // A refused code shows the server's text and stays in the field, so the user can correct it,
    // and no page is opened.
    void wrongCodeKeepsIt()
    {
        Fixture fixture;
        fixture.server.onJson("POST", "/api/v1/auth/otp/verify", 422,
                              QJsonObject{{"meta", QJsonObject{{"status", 422}, {"message", "Kode OTP salah."}}}});
        auto page = fixture.otpPage();
        page->setCode(QStringLiteral("9999"));
        QTRY_COMPARE(fixture.platform.notices.texts(), QStringList{"Kode OTP salah."});
        QCOMPARE(page->code(), QStringLiteral("9999"));
        QVERIFY(fixture.platform.navigator.operations.isEmpty());
    }

    // Closed while the send runs: no notice, no wait; a page closed while
    // its wait runs stops the timer.
    void closedPageStopsEverything()
    {
        Fixture fixture;
        // The server holds this reply back until releaseWithheld, which leaves time to close the
        // page while the request is under way.
        fixture.server.on("POST", "/api/v1/auth/otp/request",
                          [](const RecordedRequest&) { return FakeResponse::withheld(FakeResponse::json(200, sent)); });
        auto page = fixture.otpPage();
        ConsoleCapture console;
        // Started without runTask, since waiting for the end here would block on the withheld
        // reply.
        page->send();
        // The request must have reached the server before the page closes. Otherwise the test
        // could pass without a send ever being under way.
        QTRY_COMPARE(fixture.server.withheldCount(), 1);
        fixture.platform.navigator.pop();
        fixture.server.releaseWithheld();
        // The backend's own loading state tells when the late reply has been handled, because the
        // closed page can no longer show it.
        QTRY_VERIFY(!fixture.platform.container->read(auth_backend::authBackendProvider).state().isLoading);
        // The next checks expect that nothing happened and would pass too early. The short wait
        // and the flush give late work its chance to run first.
        QTest::qWait(20);
        flushQueuedCalls();
        QVERIFY(fixture.platform.notices.shown.empty());
        // The state object still exists after the pop, so its fields can show that the late
        // success changed nothing.
        QVERIFY(!page->sent());
        QCOMPARE(page->cooldownSeconds(), 0);

        // Takes the place of the withholding handler on the same path. The empty list makes the
        // next send succeed.
        fixture.answerSends({});
        auto second = fixture.otpPage();
        runTask(second->sendOtp());
        QCOMPARE(second->cooldownSeconds(), 30);
        // Without a running timer here, the zero after the pop would prove nothing.
        QVERIFY(fixture.platform.clock->activeTimerCount() > 0);
        fixture.platform.navigator.pop();
        // The count covers the whole clock, so it also shows that the first page left no timer
        // behind.
        QCOMPARE(fixture.platform.clock->activeTimerCount(), 0);
        QVERIFY(console.lines.isEmpty());
    }

    // "named" is kept apart from "givenName" because a missing name and an empty one lead to
    // different pages.
    void setPassword_data()
    {
        QTest::addColumn<bool>("named");
        QTest::addColumn<QString>("givenName");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("backBlocked");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<Route>("next");
        QTest::newRow("after a one-time code")
            << false << "" << "Tentukan Password" << false
            << "Password baru berhasil disimpan. Silakan masuk." << routes::to(LoginArgs{});
        // A temporary password blocks the way back, and the name travels on to the dashboard.
        // After a one-time code the user has to sign in instead.
        QTest::newRow("after a temporary password")
            << true << "Budi" << "Ganti Password" << true
            << "Password berhasil diganti." << routes::to(DashboardArgs{QStringLiteral("Budi"), QString()});
        // Guards against testing the name for emptiness: its presence alone chooses the title, the
        // back rule and the next page.
        QTest::newRow("an empty name still means a temporary password")
            << true << "" << "Ganti Password" << true << "Password berhasil diganti."
            << routes::to(DashboardArgs{QString(), QString()});
    }
    void setPassword()
    {
        QFETCH(bool, named);
        QFETCH(QString, givenName);
        QFETCH(QString, title);
        const std::optional<QString> name = named ? std::optional<QString>(givenName) : std::nullopt;
        QFETCH(bool, backBlocked);
        QFETCH(QString, notice);
        QFETCH(Route, next);

        Fixture fixture;
        fixture.server.onJson("POST", "/api/v1/auth/password/set", 200, sent);
        // Made through the route table, as the app opens it.
        RouteTable table;
        auth_routes::registerAccountRoutes(table);
        const Route route = routes::to(SetPasswordArgs{QStringLiteral("tok-9"), name, std::nullopt});
        // Opens a new page and state on each call, as the test needs one to submit and an unused
        // one for the back action.
        auto open = [&] {
            const PageId pageId = fixture.platform.navigator.startWith(route);
            const PageContext context{*fixture.platform.container, fixture.platform.navigator,
                                      fixture.platform.notices, route, pageId};
            std::unique_ptr<ScreenState> made(table.find(route.name)->createState(context));
            made->setPageId(pageId);
            return made;
        };
        auto made = open();
        // The cast gives null if the route builds some other screen, and the check below then ends
        // the test before the pointer is used.
        auto* page = qobject_cast<SetPasswordScreenState*>(made.get());
        QVERIFY(page);
        QCOMPARE(page->pageTitle(), title);
        QCOMPARE(page->canGoBack(), !backBlocked);

        // Length first, then equality; nothing is sent for either.
        page->setPassword(QStringLiteral("12345"));
        // This pair breaks both rules, five characters and not equal, but only the length notice
        // may appear.
        page->setConfirmation(QStringLiteral("54321"));
        runTask(page->submitPassword());
        page->setPassword(QStringLiteral("123456"));
        // Six characters pass the length rule, so the differing last digit is the only thing left
        // to refuse.
        page->setConfirmation(QStringLiteral("123457"));
        runTask(page->submitPassword());
        QCOMPARE(fixture.platform.notices.texts(),
                 (QStringList{"Password minimal harus 6 karakter.", "Password dan konfirmasi password tidak cocok."}));
        QCOMPARE(fixture.server.countOf("POST", "/api/v1/auth/password/set"), 0);

        // Only the confirmation is set again, so the submit also relies on the refused attempts
        // having kept the password.
        page->setConfirmation(QStringLiteral("123456"));
        runTask(page->submitPassword());
        QCOMPARE(fixture.platform.notices.texts().last(), notice);
        // The whole stack is replaced, so going back cannot return to the password page.
        QCOMPARE(fixture.platform.navigator.operations.last().kind, QStringLiteral("replaceAll"));
        QCOMPARE(fixture.platform.navigator.operations.last().route, next);
        // The token given with the route signs this request.
        QCOMPARE(fixture.server.requestsTo("/api/v1/auth/password/set").first().header("authorization"),
                 QByteArray("Bearer tok-9"));

        // The back action: only the page after a one-time code leaves.
        fixture.platform.navigator.startWith(Route(routes::login));
        // The new state must stay alive until maybePop has asked whether the page may close.
        auto again = open();
        QCOMPARE(fixture.platform.navigator.maybePop(), !backBlocked);
    }

    // The page reached from the code page also sets the password and leads
    // to the login page.
    void setPasswordAfterCodeLeadsToLogin()
    {
        Fixture fixture;
        fixture.server.onJson("POST", "/api/v1/auth/password/set", 200, sent);
        // The route and the state below get equal arguments, because here the state is built
        // directly and not through the route table.
        const PageId pageId = fixture.platform.navigator.startWith(routes::to(SetPasswordArgs{QStringLiteral("t"), std::nullopt, std::nullopt}));
        SetPasswordScreenState page(*fixture.platform.container, fixture.platform.navigator, fixture.platform.notices,
                                    SetPasswordArgs{QStringLiteral("t"), std::nullopt, std::nullopt});
        page.setPageId(pageId);
        page.setPassword(QStringLiteral("rahasia1"));
        page.setConfirmation(QStringLiteral("rahasia1"));
        runTask(page.submitPassword());
        // One notice in all: a valid password passes both checks silently.
        QCOMPARE(fixture.platform.notices.texts(), QStringList{"Password baru berhasil disimpan. Silakan masuk."});
        QCOMPARE(fixture.platform.navigator.operations.last().route, routes::to(LoginArgs{}));
    }
};

// The moc output is included below because the Q_OBJECT class is defined in this .cpp. Without it
// the program would not link.
QTEST_MAIN(OtpAndSetPasswordScreensTest)
#include "tst_otp_and_set_password_screens.moc"
