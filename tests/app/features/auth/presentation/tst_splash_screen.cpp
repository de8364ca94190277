// The splash: its exits by session and server answer, the three-second
// minimum and a slow update check on the settable clock, the version gate,
// and a page closed at each wait of the routing.
#include "console_capture.h"
#include "fake_api_server.h"
#include "session_fixture.h"
#include "test_platform.h"

#include "core/navigation/app_routes.h"
#include "core/theme/app_theme.h"
#include "core/widgets/version_gate.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "features/auth/presentation/auth_layer_backend.h"
#include "features/auth/presentation/screens/splash_screen.h"

#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// Runs SplashScreenState against a local fake server, with a clock that moves when a test advances
// it and a navigator that records its operations. A test builds a Page, seeds the secure store,
// may replace the backend provider or a server reply, calls initState and then moves the clock.
// The result is read back from the recorded operations, the shown notices, the stored entries and
// the request log. Seeding and overriding come before initState, because that call starts the
// routing. Server replies travel in real time while the waits run on the fake clock, so tests
// combine clock steps with event-loop waits.
QJsonObject validateReply(int metaStatus, bool mustChange)
{
    // The status inside the envelope is separate from the HTTP status that onJson sets; the rows
    // that use this helper pass the same number for both. The flag under data is what separates
    // the dashboard exit from the set-password exit.
    return QJsonObject{{"meta", QJsonObject{{"status", metaStatus}}},
                       {"data", QJsonObject{{"must_change_password", mustChange}}}};
}

using VersionCheck = std::function<QCoro::Task<std::optional<AppVersionStatus>>()>;

// The app's backend with a scripted update check.
class ScriptedVersionBackend : public AuthLayerBackend
{
public:
    // The container goes to the base class, so calls other than checkVersion keep the behaviour of
    // AuthLayerBackend.
    ScriptedVersionBackend(ProviderContainer& container, VersionCheck check)
        : AuthLayerBackend(container), check_(std::move(check))
    {
    }
    // Calling the function starts a fresh coroutine and hands its task straight to the caller, so
    // a script can suspend for as long as it likes.
    QCoro::Task<std::optional<AppVersionStatus>> checkVersion() override { return check_(); }

private:
    // Keeps the closure alive while its coroutine is suspended. Captures of a lambda coroutine
    // live in the closure object, not in the coroutine frame, so a temporary function here would
    // leave them dangling after the first co_await.
    VersionCheck check_;
};

} // namespace

// Qt Test runs the private slots as tests; a slot whose name ends in _data supplies the rows for
// the slot without that ending.
class SplashScreenTest : public QObject
{
    Q_OBJECT

    struct Page
    {
        // Members are destroyed in reverse order, so the state goes before the platform whose
        // container, navigator and notices it was given. Keep the state declared last.
        FakeApiServer server;
        TestPlatform platform;
        std::unique_ptr<SplashScreenState> state;

        // Builds the state but leaves initState to the test, which leaves room to store a session,
        // script the update check or change the server address first.
        Page()
        {
            // The server starts before its base URL is read, and the API address is set before the
            // state is created.
            server.start();
            SessionFixture::useApi(server.baseUrl() + QStringLiteral("/api/v1"));
            const PageId page = platform.navigator.startWith(Route(routes::splash));
            state = std::make_unique<SplashScreenState>(*platform.container, platform.navigator, platform.notices);
            state->setPageId(page);
        }

        // Writes the entries straight into the fake store instead of through AuthTokenStorage. The
        // time goes in as plain text, which lets a test store one that cannot be parsed.
        void storeSession(const QString& time)
        {
            auto& entries = platform.secureStore->entries;
            entries.insert(AuthTokenStorage::tokenKey, SessionFixture::token);
            entries.insert(AuthTokenStorage::lastActivityTimeKey, time);
            entries.insert(AuthTokenStorage::userNameKey, QStringLiteral("Budi"));
            entries.insert(AuthTokenStorage::userPhoneKey, QStringLiteral("628123"));
        }

        // Counts back from the fake clock, so the age does not depend on the real date:
        // daysAgo(30) is exactly 30 days before the clock's present time, and daysAgo(0) is that
        // time itself.
        QString daysAgo(int days) const
        {
            return platform.clock->now().addDays(-days).toString(Qt::ISODateWithMs);
        }

        // Replaces the provider after the state is built but before initState, which is where the
        // tests call it. The factory holds its own copy of the check, so it does not depend on the
        // caller's variable.
        void useVersionCheck(VersionCheck check)
        {
            platform.container->overrideWith(auth_backend::authBackendProvider,
                                             [check](ProviderContainer& container) -> std::shared_ptr<AuthBackend> {
                                                 return std::make_shared<ScriptedVersionBackend>(container, check);
                                             });
        }

        // Lets the three seconds pass and waits for the routing to leave the page.
        bool routed()
        {
            // One jump covers the whole minimum. The wait after it runs the event loop for up to
            // five real seconds, because the validate reply arrives over a socket. It returns true
            // at the first recorded operation and false on timeout.
            platform.clock->advance(SplashScreenState::minimumDuration);
            return QTest::qWaitFor([&] { return !platform.navigator.operations.isEmpty(); }, 5000);
        }
    };

private slots:
    // The stored column is a label that exits() turns into a session: empty stores none, a number
    // means that many days since the last activity. The last column counts validate requests,
    // which tells a local decision from one made by the server.
    void exits_data()
    {
        QTest::addColumn<QString>("stored");  // "", "now", "29", "30", "unreadable"
        QTest::addColumn<int>("httpStatus");  // 0: no server
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QVariantMap>("arguments");
        QTest::addColumn<bool>("expiryNotice");
        QTest::addColumn<int>("validateRequests");

        const QVariantMap none;
        QTest::newRow("no session: login without notice") << "" << 200 << validateReply(200, false) << routes::login
                                                           << none << false << 0;
        QTest::newRow("valid session: dashboard") << "now" << 200 << validateReply(200, false) << routes::dashboard
                                                  << none << false << 1;
        // This row and the next fix the boundary: 29 days still asks the server, 30 days does not.
        QTest::newRow("29 days: still valid") << "29" << 200 << validateReply(200, false) << routes::dashboard << none
                                              << false << 1;
        // The scripted reply would accept the token, so ending at login with zero requests shows
        // that the age was judged from the stored time.
        QTest::newRow("30 days: expired without a request")
            << "30" << 200 << validateReply(200, false) << routes::login << none << true << 0;
        // A time that cannot be parsed does not count as expired; the token is still sent and the
        // 200 leads to the dashboard.
        QTest::newRow("unreadable time: the server decides")
            << "unreadable" << 200 << validateReply(200, false) << routes::dashboard << none << false << 1;
        QTest::newRow("server refuses the token") << "now" << 401 << validateReply(401, false) << routes::login
                                                  << none << true << 1;
        // The body has no meta object, so the refusal has to come from the HTTP status.
        QTest::newRow("401 without envelope counts as refused")
            << "now" << 401 << QJsonObject{{"message", "Unauthenticated."}} << routes::login << none << true << 1;
        // The count is zero because the request goes to another address and the fake server does
        // not see it.
        QTest::newRow("no server at start") << "now" << 0 << QJsonObject() << routes::login << none << true << 0;
        // The token, name and phone are those written by storeSession; the next page receives them
        // as route arguments.
        QTest::newRow("password demanded: set-password page")
            << "now" << 200 << validateReply(200, true) << routes::setPassword
            << QVariantMap{{"token", SessionFixture::token}, {"name", "Budi"}, {"phone", "628123"}} << false << 1;
    }

    void exits()
    {
        QFETCH(QString, stored);
        QFETCH(int, httpStatus);
        QFETCH(QJsonObject, reply);
        QFETCH(QString, route);
        QFETCH(QVariantMap, arguments);
        QFETCH(bool, expiryNotice);
        QFETCH(int, validateRequests);

        Page page;
        // The two words are matched before the number branch, since toInt would turn them into 0.
        // "29" becomes daysAgo(29), and an empty text leaves the store without a session.
        if (stored == "now")
            page.storeSession(page.daysAgo(0));
        else if (stored == "unreadable")
            page.storeSession(QStringLiteral("not a time"));
        else if (!stored.isEmpty())
            page.storeSession(page.daysAgo(stored.toInt()));
        // Port 1 on the loopback address stands for an unreachable server. The address is changed
        // before initState, so the validate request already goes there.
        if (httpStatus == 0)
            SessionFixture::useApi(QStringLiteral("http://127.0.0.1:1/api/v1"));
        else
            page.server.onJson("GET", "/api/v1/auth/validate", httpStatus, reply);

        page.state->initState();
        QVERIFY(page.routed());

        const auto& ops = page.platform.navigator.operations;
        // One single operation, and a replace, so the splash does not stay beneath the page it
        // opens.
        QCOMPARE(ops.size(), 1);
        QCOMPARE(ops.first().kind, QStringLiteral("replace"));
        QCOMPARE(ops.first().route.name, route);
        QCOMPARE(ops.first().route.arguments, arguments);
        // The whole list is compared, so an unexpected extra notice fails the row as well as a
        // missing one.
        QCOMPARE(page.platform.notices.texts(),
                 expiryNotice ? QStringList{splash_screen::sessionExpiredText} : QStringList{});
        if (expiryNotice) {
            // Reading the front is valid because the comparison above has proved one notice; a
            // failed QCOMPARE returns from the test.
            const Notice& notice = page.platform.notices.shown.front();
            QVERIFY(notice.floating && notice.bold);
            // The value is ARGB: alpha FF is opaque, then red 191, green 54 and blue 12.
            QCOMPARE(notice.backgroundColor, QColor::fromRgba(0xFFBF360C));
            QCOMPARE(notice.cornerRadius, 8.0);
        }
        QCOMPARE(page.server.countOf("GET", "/api/v1/auth/validate"), validateRequests);
        // Rows without a request skip this, as there is no first entry to read from the log.
        if (validateRequests > 0)
            QCOMPARE(page.server.requestsTo("/api/v1/auth/validate").first().header("authorization"),
                     "Bearer " + SessionFixture::token.toUtf8());
        // Also true for the row that stored no session. The comparison below therefore says that a
        // login exit leaves no token, while the dashboard and set-password exits keep it.
        const bool cleared = !page.platform.secureStore->entries.contains(AuthTokenStorage::tokenKey);
        QCOMPARE(cleared, route == routes::login);
    }

    // The steps add up to 2999 ms + 1 ms + 2 s = 5 s, the length of the check. Reaching login then
    // shows that the minimum and the check run side by side; one after the other they would need 8
    // s.
    void staysAtLeastThreeSecondsAndWaitsForASlowCheck()
    {
        Page page;
        page.useVersionCheck([&]() -> QCoro::Task<std::optional<AppVersionStatus>> {
            // Waits on the fake clock, so the check ends when the test advances it to 5 s. The
            // empty result carries no version status, and the routing goes on to login because no
            // session is stored.
            co_await delay(*page.platform.clock, 5s);
            co_return std::nullopt;
        });
        page.state->initState();
        QCOMPARE(page.state->versionText(), QStringLiteral("v1.0.0"));

        page.platform.clock->advance(2999ms);
        // Runs continuations queued by the clock step; without it the list could be empty merely
        // because they had not run yet.
        flushQueuedCalls();
        QVERIFY(page.platform.navigator.operations.isEmpty());
        page.platform.clock->advance(1ms);
        flushQueuedCalls();
        QVERIFY(page.platform.navigator.operations.isEmpty());  // the check still runs
        page.platform.clock->advance(2s);
        QTRY_COMPARE(page.platform.navigator.operations.size(), 1);
        QCOMPARE(page.platform.navigator.operations.first().route.name, routes::login);
    }

    // A valid session is stored, so without the gate the route would be the dashboard. Zero
    // validate requests show that the version answer is acted on before the session is checked.
    void forcedUpdateShowsTheBlockingPage()
    {
        Page page;
        page.storeSession(page.daysAgo(0));
        page.useVersionCheck([]() -> QCoro::Task<std::optional<AppVersionStatus>> {
            co_return AppVersionStatus{.forced = true, .optional = false, .latestVersion = "2.0.0"};
        });
        page.state->initState();
        QVERIFY(page.routed());
        const auto& op = page.platform.navigator.operations.first();
        QCOMPARE(op.kind, QStringLiteral("replace"));
        QCOMPARE(op.route.name, version_gate::updateRequiredRoute);
        // Decodes the arguments the way the opened page would, so the encoding is checked together
        // with the version.
        QCOMPARE(UpdateRequiredArgs::fromArguments(op.route.arguments).status.latestVersion, QStringLiteral("2.0.0"));
        QCOMPARE(page.server.countOf("GET", "/api/v1/auth/validate"), 0);
    }

    void optionalUpdateWaitsForTheDialog()
    {
        Page page;
        page.useVersionCheck([]() -> QCoro::Task<std::optional<AppVersionStatus>> {
            co_return AppVersionStatus{.forced = false, .optional = true, .latestVersion = "1.2.0"};
        });
        // The spy is attached before initState so that the signal cannot be missed.
        QSignalSpy requested(page.state.get(), &SplashScreenState::optionalUpdateRequested);
        page.state->initState();
        // Advances the clock directly instead of calling routed(), which waits for a navigation
        // that does not come until the dialog is closed.
        page.platform.clock->advance(SplashScreenState::minimumDuration);
        QTRY_COMPARE(requested.size(), 1);
        QCOMPARE(requested.first().first().toString(), QStringLiteral("1.2.0"));
        flushQueuedCalls();
        QVERIFY(page.platform.navigator.operations.isEmpty());

        // Resumes the waiting routing, which then ends at login because this test stores no
        // session.
        page.state->optionalDialogClosed();
        QTRY_COMPARE(page.platform.navigator.operations.size(), 1);
        QCOMPARE(page.platform.navigator.operations.first().route.name, routes::login);
    }

    // The page closes while the routing waits; it stops there without a
    // page, a notice, a cleared session or a console line.
    void closedPageNavigatesNowhere_data()
    {
        // The stage names the wait at which the page closes. Just the session stage expects a
        // request: it is already sent when the page closes, whereas the other two stop before the
        // session check.
        QTest::addColumn<QString>("stage");
        QTest::addColumn<int>("validateRequests");
        QTest::newRow("during the minimum wait") << "minimum" << 0;
        QTest::newRow("during the session check") << "session" << 1;
        QTest::newRow("while the optional-update dialog is open") << "dialog" << 0;
    }

    void closedPageNavigatesNowhere()
    {
        QFETCH(QString, stage);
        QFETCH(int, validateRequests);
        Page page;
        ConsoleCapture console;
        page.storeSession(page.daysAgo(0));
        // The held reply would accept the session, so a routing that went on after the close would
        // show up as a dashboard operation.
        page.server.on("GET", "/api/v1/auth/validate",
                       [](const RecordedRequest&) { return FakeResponse::withheld(FakeResponse::json(200, validateReply(200, false))); });
        if (stage == "dialog") {
            page.useVersionCheck([]() -> QCoro::Task<std::optional<AppVersionStatus>> {
                co_return AppVersionStatus{.forced = false, .optional = true, .latestVersion = "1.2.0"};
            });
        }
        QSignalSpy requested(page.state.get(), &SplashScreenState::optionalUpdateRequested);
        page.state->initState();
        if (stage == "minimum") {
            // Closes at 1.5 s and then adds 3 s, so the clock passes the end of the minimum with
            // the page already gone.
            page.platform.clock->advance(SplashScreenState::minimumDuration / 2);
            page.state->dispose();
            page.platform.clock->advance(SplashScreenState::minimumDuration);
        } else {
            page.platform.clock->advance(SplashScreenState::minimumDuration);
            // Waits until the routing has really reached the chosen point; disposing earlier would
            // test a different wait.
            if (stage == "session")
                QTRY_COMPARE(page.server.withheldCount(), 1);
            else
                QTRY_COMPARE(requested.size(), 1);
            page.state->dispose();
        }
        page.server.releaseWithheld();
        // The released reply needs real time to cross the socket, which the fake clock does not
        // provide. The checks below prove absence, so they must come after it had its chance.
        QTest::qWait(50);
        flushQueuedCalls();
        QVERIFY(page.platform.navigator.operations.isEmpty());
        QVERIFY(page.platform.notices.shown.empty());
        // An aborted routing must not be taken for a refused session: the token stays for the next
        // start.
        QVERIFY(page.platform.secureStore->entries.contains(AuthTokenStorage::tokenKey));
        QCOMPARE(page.server.countOf("GET", "/api/v1/auth/validate"), validateRequests);
        QVERIFY2(console.lines.isEmpty(), qPrintable(console.lines.join('\n')));
    }

    void creditLineColour_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QColor>("expected");
        // Gold 0xD4AF37 keeps 45 % per channel: 212→95.4, 175→78.75, 55→24.75.
        QTest::newRow("dark theme: gold unchanged") << true << QColor::fromRgba(0xFFD4AF37);
        // The products above rounded to whole channel values: 95.4 to 95, 78.75 to 79 and 24.75 to
        // 25.
        QTest::newRow("light theme: gold 55 % toward black") << false << QColor(95, 79, 25);
    }

    void creditLineColour()
    {
        QFETCH(bool, dark);
        QFETCH(QColor, expected);
        const QColor colour = splash_screen::splashNameColor(dark ? AppTheme::dark() : AppTheme::light());
        QCOMPARE(colour.alpha(), 255);
        // One step of tolerance per channel accepts truncation as well as rounding, for example 78
        // or 79 for 78.75.
        QVERIFY2(qAbs(colour.red() - expected.red()) <= 1 && qAbs(colour.green() - expected.green()) <= 1 &&
                     qAbs(colour.blue() - expected.blue()) <= 1,
                 qPrintable(colour.name()));
    }
};

// The class carries Q_OBJECT inside a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(SplashScreenTest)
#include "tst_splash_screen.moc"
