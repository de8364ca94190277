/*
 * Drives the two ways a session ends, expiry reports to SessionManager and a sign-out through
 * performLogout, and checks what each leaves behind. Each test builds its own SessionFixture,
 * whose server, clock, navigator and notices record or control what happens around the manager. A
 * run calls the server, clears the stored session, emits sessionEnded and then shows the login
 * page and a notice. The tests wait for a late step of that path before checking the earlier ones,
 * and move the clock by hand to end the 800 ms in which further reports are ignored.
 */
#include "core/session/app_session_actions.h"
#include "core/session/session_manager.h"
#include "core/utils/async.h"
#include "session_fixture.h"
#include "task_runner.h"

#include <QSignalSpy>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;

class SessionManagerTest : public QObject
{
    Q_OBJECT

    static void report(SessionManager& sessions)
    {
        // Returns without waiting, so several reports can arrive while the first run is under way.
        // Awaiting the handler here would block until someone moved the clock.
        fireAndForget(sessions.handleSessionExpired(), QStringLiteral("expiry failed: "));
    }

private slots:
    // QSignalSpy keeps signal arguments as QVariant, and the tests read the SessionEnd back out of
    // it with value().
    void initTestCase() { qRegisterMetaType<SessionEnd>(); }
    void cleanupTestCase() { AppEnv::reset(); }

    // Reports that arrive during a run and its 800 ms end in one server
    // sign-out, one login page and one notice; a report after that starts a
    // new run.
    void parallelExpiryReportsEndInOneRun()
    {
        SessionFixture app;
        auto& sessions = app.sessions();
        QSignalSpy ended(&sessions, &SessionManager::sessionEnded);
        ConsoleCapture console;

        report(sessions);
        report(sessions);
        report(sessions);
        // The flag has to be set before the event loop turns. That is what lets the second and
        // third reports see a run in progress and drop out.
        QVERIFY(sessions.isHandlingExpiry());
        // The one wait of the first run. The checks below don't wait, so whatever they look at
        // must be finished by the time the login page opens.
        QTRY_COMPARE(app.platform.navigator.operations.size(), 1);

        QCOMPARE(app.server.countOf("POST", QStringLiteral("/api/v1/devices/logout")), 1);
        QCOMPARE(app.server.countOf("POST", QStringLiteral("/api/v1/auth/logout")), 1);
        // The last request still carries the bearer token, although the stored session is gone by
        // now: the token has to be taken before the storage is cleared.
        QCOMPARE(app.server.requests().last().header("authorization"), QByteArray("Bearer ") + SessionFixture::token.toUtf8());
        QVERIFY(app.sessionCleared());
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().value<SessionEnd>(), SessionEnd::Expired);

        const auto& operation = app.platform.navigator.operations.first();
        QCOMPARE(operation.kind, QStringLiteral("replaceAll"));
        QCOMPARE(operation.route.name, QStringLiteral("LoginScreen"));
        // Replacing all pages leaves a depth of 1, so there is no way back to a page of the ended
        // session.
        QCOMPARE(app.platform.navigator.depth(), 1);

        QCOMPARE(app.platform.notices.hideCount, 1);
        QCOMPARE(app.platform.notices.shown.size(), size_t(1));
        const auto& notice = app.platform.notices.shown.front();
        QCOMPARE(notice.text, QStringLiteral("Sesi Anda telah berakhir. Silakan masuk kembali."));
        // The same value that the theme tests expect for the light theme's warning colour.
        QCOMPARE(notice.backgroundColor, std::optional(QColor::fromRgba(0xFFBF360C)));
        QCOMPARE(notice.textColor, std::optional(QColor(Qt::white)));
        QVERIFY(notice.bold && notice.floating);

        // Still within the 800 ms: ignored.
        app.platform.clock->advance(799ms);
        // Signing in again gives the ignored report a live session it could end, so an unchanged
        // request count shows that the report was dropped and not that there was nothing to do.
        app.signIn();
        report(sessions);
        flushQueuedCalls();
        QVERIFY(sessions.isHandlingExpiry());
        QCOMPARE(app.server.countOf("POST", QStringLiteral("/api/v1/auth/logout")), 1);

        // 799 + 1 = 800: the quiet time is over at exactly 800 ms, and the next report starts a
        // full second run.
        app.platform.clock->advance(1ms);
        QVERIFY(!sessions.isHandlingExpiry());
        report(sessions);
        QTRY_COMPARE(app.platform.navigator.operations.size(), 2);
        QCOMPARE(app.server.countOf("POST", QStringLiteral("/api/v1/auth/logout")), 2);
        QCOMPARE(app.platform.notices.shown.size(), size_t(2));
        QVERIFY(SessionFixture::leaksNothing(console));
    }

    // The expired token's own 401s on the device and revocation endpoints
    // are only written to the console; the session still ends, once.
    void serverRefusalsDoNotStopTheSessionEnd()
    {
        SessionFixture app;
        app.server.onJson("POST", "/api/v1/devices/logout", 401, QJsonObject{{QStringLiteral("message"), QStringLiteral("Unauthenticated.")}});
        app.server.onJson("POST", "/api/v1/auth/logout", 401, QJsonObject{{QStringLiteral("message"), QStringLiteral("Unauthenticated.")}});
        ConsoleCapture console;

        // The handle is kept, unlike in report(), so that the end of the run and its error can be
        // checked below.
        auto run = startTask(app.sessions().handleSessionExpired());
        QTRY_COMPARE(app.platform.navigator.operations.size(), 1);
        QVERIFY(app.sessionCleared());
        QCOMPARE(app.platform.notices.shown.size(), size_t(1));
        // Comparing the whole list fixes the order, device first and then token, and rules out
        // further console lines.
        QCOMPARE(console.lines, (QStringList{QStringLiteral("[Device] logout gagal: HTTP status 401"),
                                             QStringLiteral("[Auth] revoke token failed: HTTP status 401")}));
        app.platform.clock->advance(800ms);
        // The refusals must not surface as an error of the task itself.
        QVERIFY(run->done && !run->error);
        QVERIFY(!app.sessions().isHandlingExpiry());
    }

    // SessionManager reaches the navigator and the messenger through the two keys. With nothing
    // attached it skips the page and the notice, but clearing the session and announcing it must
    // not depend on them.
    void withoutRootViewTheSessionStillEnds()
    {
        SessionFixture app;
        app.container().read(session_manager::appNavigatorKey).attach(nullptr);
        app.container().read(session_manager::appScaffoldMessengerKey).attach(nullptr);
        QSignalSpy ended(&app.sessions(), &SessionManager::sessionEnded);

        report(app.sessions());
        QTRY_VERIFY(app.sessionCleared());
        QTRY_COMPARE(ended.size(), 1);
        QVERIFY(app.platform.navigator.operations.isEmpty());
        QVERIFY(app.platform.notices.shown.empty());
    }

    // Sign-out with no network: the server calls fail, the session is still
    // cleared and the login page opens with the confirmation.
    void signOutWithoutNetwork()
    {
        SessionFixture app;
        // Listening for a moment obtains a free port from the system. Once closed, the port
        // refuses connections, so the calls fail quickly instead of running into a timeout. The
        // port number is read before close(), which resets it.
        QTcpServer closed;
        QVERIFY(closed.listen(QHostAddress::LocalHost));
        SessionFixture::useApi(QStringLiteral("http://127.0.0.1:%1/api/v1").arg(closed.serverPort()));
        closed.close();
        QSignalSpy ended(&app.sessions(), &SessionManager::sessionEnded);
        ConsoleCapture console;

        // Runs to its end without the clock being moved: a sign-out has no 800 ms wait.
        runTask(app_session_actions::performLogout(app.container(), app.platform.navigator, app.platform.notices));

        QVERIFY(app.sessionCleared());
        QCOMPARE(ended.size(), 1);
        QCOMPARE(ended.first().first().value<SessionEnd>(), SessionEnd::SignedOut);
        QCOMPARE(app.platform.notices.texts(), QStringList{QStringLiteral("Anda berhasil keluar.")});
        const auto& notice = app.platform.notices.shown.front();
        // The colours stay unset here, while the expiry notice sets both.
        QVERIFY(!notice.backgroundColor && !notice.textColor);
        QCOMPARE(notice.duration, std::chrono::milliseconds(4s));
        QCOMPARE(app.platform.navigator.kinds(), QStringList{QStringLiteral("replaceAll")});
        QCOMPARE(app.platform.navigator.currentRoute().name, QStringLiteral("LoginScreen"));
        // Both calls are attempted: a failed device call must not skip the revocation.
        QVERIFY(console.contains(QStringLiteral("[Device] logout gagal: Connection failed")));
        QVERIFY(console.contains(QStringLiteral("[Auth] revoke token failed: Connection failed")));
        QVERIFY(SessionFixture::leaksNothing(console));
    }
};

QTEST_GUILESS_MAIN(SessionManagerTest)
#include "tst_session_manager.moc"
