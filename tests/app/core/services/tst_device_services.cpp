/*
 * Exercises the services that report this installation to the server and keep its identifiers. The
 * fixture supplies a session with a token, a recording server, a clock set by the test, and
 * in-memory stores for preferences and secrets. A service is obtained through a container; the
 * tests await its tasks with runTask and then look at the recorded requests, the stored values and
 * the console lines. Several cases depend on state kept between calls, such as the time of the
 * last heartbeat or an identifier held in memory.
 */
#include "core/services/app_version_service.h"
#include "core/services/device_activity_service.h"
#include "core/services/device_id_service.h"
#include "core/services/notification_service.h"
#include "session_fixture.h"
#include "task_runner.h"

#include <QRegularExpression>
#include <QTest>
#include <QUuid>

using namespace std::chrono_literals;
using Op = InMemorySecureStore::Operation;

class DeviceServicesTest : public QObject
{
    Q_OBJECT

    static int heartbeats(SessionFixture& app) { return app.server.countOf("POST", QStringLiteral("/api/v1/devices/heartbeat")); }

private slots:
    // QTest calls this slot once after the last test; the environment is reached through static
    // functions and would otherwise outlive the fixtures.
    void cleanupTestCase() { AppEnv::reset(); }

    // The throttle counts from the start of the last successful heartbeat; a
    // forced heartbeat ignores it but records its time.
    void heartbeatThrottle_data()
    {
        QTest::addColumn<bool>("firstForced");
        QTest::addColumn<int>("secondsLater");
        QTest::addColumn<bool>("secondForced");
        QTest::addColumn<bool>("secondSent");
        // The limit is 300 seconds and inclusive: at 299 the second heartbeat is skipped, at 300
        // it goes out.
        QTest::newRow("299 s later: skipped") << false << 299 << false << false;
        QTest::newRow("300 s later: sent") << false << 300 << false << true;
        QTest::newRow("forced: always sent") << false << 1 << true << true;
        QTest::newRow("after a forced one: throttled") << true << 10 << false << false;
    }
    void heartbeatThrottle()
    {
        QFETCH(bool, firstForced);
        QFETCH(int, secondsLater);
        QFETCH(bool, secondForced);
        QFETCH(bool, secondSent);
        SessionFixture app;
        auto& service = DeviceActivityService::instance(app.container());
        // Read before the call, because the recorded time must equal the start of the heartbeat.
        // The clock is then set relative to this value, so the distance between the two calls is
        // exact.
        const QDateTime start = app.platform.clock->now();

        runTask(service.heartbeat(firstForced));
        QCOMPARE(heartbeats(app), 1);
        QCOMPARE(service.lastHeartbeat(), std::optional(start));

        app.platform.clock->setNow(start.addSecs(secondsLater));
        runTask(service.heartbeat(secondForced));
        // The count is a running total: 2 when the second heartbeat was sent, 1 when it was
        // throttled.
        QCOMPARE(heartbeats(app), secondSent ? 2 : 1);
    }

    void heartbeatReportsTheInstallation()
    {
        SessionFixture app;
        app.platform.version->versionText = QStringLiteral("2.3.4");
        app.platform.version->buildText = QStringLiteral("57");
        runTask(DeviceActivityService::instance(app.container()).heartbeat(true));

        const auto request = app.server.requestsTo(QStringLiteral("/api/v1/devices/heartbeat")).first();
        QCOMPARE(request.header("authorization"), QByteArray("Bearer secret-token-123"));
        QCOMPARE(request.header("content-type"), QByteArray("application/json"));
        const auto body = request.json().toObject();
        // QJsonObject returns its keys sorted, hence the alphabetical list. Comparing the whole
        // list also catches any additional field being sent.
        QCOMPARE(body.keys(), (QStringList{QStringLiteral("app_build"), QStringLiteral("app_version"), QStringLiteral("install_id")}));
        QCOMPARE(body.value(QStringLiteral("app_version")).toString(), QStringLiteral("2.3.4"));
        QCOMPARE(body.value(QStringLiteral("app_build")).toString(), QStringLiteral("57"));
        // The identifier sent must be the one kept in the preferences, where the first use stored
        // it.
        QCOMPARE(body.value(QStringLiteral("install_id")).toString(),
                 app.platform.preferences->values.value(QStringLiteral("tvl_install_id")).toString());
    }

    void heartbeatWithoutTokenSendsNothing()
    {
        SessionFixture app;
        runTask(app.store().clearToken());
        auto& service = DeviceActivityService::instance(app.container());
        // Forced, so the throttle cannot be the reason for the silence: the missing token alone
        // stops the request. No time is recorded either, so a heartbeat after signing in is not
        // held back.
        runTask(service.heartbeat(true));
        QCOMPARE(heartbeats(app), 0);
        QVERIFY(!service.lastHeartbeat());
    }

    // A failed heartbeat writes one line and leaves the time, so the next
    // call is not throttled; a 401 there does not end the session.
    void failedHeartbeatIsNotCounted()
    {
        SessionFixture app;
        app.server.onJson("POST", "/api/v1/devices/heartbeat", 401, QJsonObject{});
        auto& service = DeviceActivityService::instance(app.container());
        ConsoleCapture console;

        runTask(service.heartbeat());
        QCOMPARE(console.lines, QStringList{QStringLiteral("[Device] heartbeat gagal: HTTP status 401")});
        QVERIFY(!service.lastHeartbeat());
        QVERIFY(!app.sessions().isHandlingExpiry());

        app.server.onJson("POST", "/api/v1/devices/heartbeat", 200, QJsonObject{});
        // One second is far inside the 300-second limit, so the second request can only go out
        // because the failed one left no time behind.
        app.platform.clock->advance(1s);
        runTask(service.heartbeat());
        QCOMPARE(heartbeats(app), 2);
        QVERIFY(service.lastHeartbeat());
        QVERIFY(SessionFixture::leaksNothing(console));
    }

    void deviceSignOutLiftsTheThrottle()
    {
        SessionFixture app;
        auto& service = DeviceActivityService::instance(app.container());
        runTask(service.heartbeat());
        // The sign-out forgets the last heartbeat time. The clock does not move in this test, so
        // the unforced heartbeat that follows would be skipped if the time were still there.
        runTask(service.logout());
        const auto logout = app.server.requestsTo(QStringLiteral("/api/v1/devices/logout")).first();
        QCOMPARE(logout.json().toObject().value(QStringLiteral("install_id")).toString(),
                 runTask(service.installId()));
        QVERIFY(!service.lastHeartbeat());

        runTask(service.heartbeat());
        QCOMPARE(heartbeats(app), 2);
    }

    void unregisterTokenSignsOutAndRevokes()
    {
        SessionFixture app;
        auto& notifications = NotificationService::instance(app.container());
        auto& store = app.container().read(auth_token_storage::authTokenStorageProvider);
        runTask(notifications.unregisterToken(store));

        // Method and path are joined for the whole log, so the comparison covers the order as
        // well: the device is signed out before the session is, and nothing else is sent.
        QStringList paths;
        for (const auto& request : app.server.requests())
            paths << QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path;
        QCOMPARE(paths, (QStringList{QStringLiteral("POST /api/v1/devices/logout"), QStringLiteral("POST /api/v1/auth/logout")}));
        QVERIFY(app.server.requests().last().body.isEmpty());
        QVERIFY(!app.sessionCleared());  // the caller clears the session

        // Emptying the log first lets the final check speak for the second call alone, which must
        // send nothing once the token is gone.
        app.server.clearLog();
        runTask(app.store().clearToken());
        runTask(notifications.unregisterToken(store));
        QVERIFY(app.server.requests().isEmpty());
    }

    void pushMessagingIsInactiveHere()
    {
        SessionFixture app;
        auto& notifications = NotificationService::instance(app.container());
        // Both calls must finish normally while doing nothing: no push token, no initialised
        // state, no request. Code that starts up or signs in can therefore await them here without
        // a special case.
        runTask(notifications.init());
        runTask(notifications.registerToken(app.container().read(auth_token_storage::authTokenStorageProvider)));
        QVERIFY(!notifications.isInitialised());
        QCOMPARE(notifications.pushToken(), std::nullopt);
        QVERIFY(app.server.requests().isEmpty());
        QCOMPARE(runTask(AppVersionService::check()), std::nullopt);
        QCOMPARE(runTask(AppVersionService::currentVersion(app.container())), QStringLiteral("1.0.0"));
    }

    void installIdentifier()
    {
        TestPlatform platform;
        // A stored but empty identifier counts as missing. The replacement has 32 lowercase
        // hexadecimal digits, is written back under the same key, and is returned unchanged by the
        // next call.
        platform.preferences->setValue(QStringLiteral("tvl_install_id"), QString());  // empty: replaced
        auto& service = DeviceActivityService::instance(*platform.container);
        const QString id = runTask(service.installId());
        QVERIFY2(QRegularExpression(QStringLiteral("^[0-9a-f]{32}$")).match(id).hasMatch(), qPrintable(id));
        QCOMPARE(platform.preferences->value(QStringLiteral("tvl_install_id")).toString(), id);
        QCOMPARE(runTask(service.installId()), id);
    }

    // Without the version the information falls back, once, with one line.
    void deviceInformationFallsBack()
    {
        // Only the preference store is provided, so asking for the version fails. The services
        // object is declared before the container, which holds a pointer to it and must be
        // destroyed first.
        PlatformServices services;
        auto preferences = std::make_shared<MemoryPreferenceStore>();
        services.provide<PreferenceStore>(preferences);
        ProviderContainer container(&services);
        ConsoleCapture console;

        auto& service = DeviceActivityService::instance(container);
        const auto info = runTask(service.deviceInfo());
        QCOMPARE(console.lines.size(), 1);
        QVERIFY(console.lines.first().startsWith(QStringLiteral("[Device] info gagal: ")));
        QCOMPARE(info.keys().size(), 3);
        // The second call returns equal information and adds no console line, so the fallback is
        // kept after the first failure instead of being worked out again.
        QCOMPARE(runTask(service.deviceInfo()), info);
        QCOMPARE(console.lines.size(), 1);
    }

    void deviceIdentifierIsMadeOnceAndKept()
    {
        TestPlatform platform;
        const QString id = runTask(DeviceIdService::get(*platform.container));
        const QUuid uuid(id);
        // A UUID without braces has 36 characters: 32 hexadecimal digits and 4 hyphens.
        // Preferences hold the other identifier; this one lives in the secure store.
        QCOMPARE(id.size(), 36);
        QCOMPARE(uuid.version(), QUuid::Random);
        QCOMPARE(platform.secureStore->entries.value(QStringLiteral("device_install_id")), id);

        // A new process reads it back from the keychain.
        ProviderContainer later(&platform.services);
        // The second container shares the stores but none of the first one's provider state, so an
        // equal identifier must have come from the secure store.
        QCOMPARE(runTask(DeviceIdService::get(later)), id);

        // A keychain that fails: a new identifier, still held for the process.
        TestPlatform broken;
        broken.secureStore->failOn(Op::Read);
        broken.secureStore->failOn(Op::Write);
        const QString fresh = runTask(DeviceIdService::get(*broken.container));
        QCOMPARE(fresh.size(), 36);
        // With reading and writing both failing, only a copy in memory can make the second call
        // agree with the first.
        QCOMPARE(runTask(DeviceIdService::get(*broken.container)), fresh);
    }
};

// No window is needed, so the tests run on a QCoreApplication and work without a display.
QTEST_GUILESS_MAIN(DeviceServicesTest)
#include "tst_device_services.moc"
