// The navigation frame follows the app's auth state: the role of the user
// (read from the store when nobody signed in during this run) and the
// signed-in user.
#include "main/shell_auth_wiring.h"
#include "core/config/app_env.h"
#include "core/layout/app_destinations.h"
#include "core/layout/shell_user.h"
#include "core/session/current_user.h"
#include "fake_api_server.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "features/auth/providers/auth_provider.h"
#include "task_runner.h"
#include "test_platform.h"

#include <QJsonObject>
#include <QTest>

// Installs the shell's auth wiring into a fresh container per test and checks what the shell's
// providers report through it. Data starts either in the platform's in-memory secure store, filled
// before install runs, or in the reply of a fake login server. It is read back through the role
// source, the signed-in user callable and loadUserInfo. AppEnv is shared by all tests, so the
// order of the slots matters for the base URL.
class ShellAuthWiringTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this before the first test. The tests that start no FakeApiServer keep this
    // loopback address.
    void initTestCase() { AppEnv::loadFromText("API_BASE_URL=http://127.0.0.1:9/api/v1\n"); }

    void frameRoleFollowsTheStoredRoleAndItsRefresh()
    {
        TestPlatform platform;
        platform.secureStore->entries.insert(QStringLiteral("user_role"), QStringLiteral("admin"));
        shell_auth_wiring::install(*platform.container);

        auto& source = platform.container->read(shell_user::userRoleSourceProvider);
        // The stored role arrives asynchronously, so the check polls instead of comparing once.
        QTRY_COMPARE(source.role().value_or(QString()), QStringLiteral("admin"));
        QCOMPARE(app_destinations::destinationsFor(shell_user::effectiveRole(&source)).size(), 7);

        // Another user's session: the role is read again.
        auto& store = platform.container->read(auth_token_storage::authTokenStorageProvider);
        // Finishes the write before the refresh below. Otherwise the refresh could still read
        // "admin".
        runTask(store.saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));
        platform.container->read(auth_provider::currentUserRoleProvider).refresh();
        QTRY_COMPARE(source.role().value_or(QString()), QStringLiteral("member"));
        QCOMPARE(app_destinations::destinationsFor(shell_user::effectiveRole(&source)).size(), 5);
    }

    void nobodySignedInDuringThisRun()
    {
        TestPlatform platform;
        shell_auth_wiring::install(*platform.container);
        // A callable, not a value: the user is looked up when signedIn() is called.
        const auto& signedIn = platform.container->read(shell_user::signedInUserProvider);
        QVERIFY(!signedIn().has_value());
    }

    // The drawer's user: the stored one of an earlier run, replaced by a
    // sign-in of this run and by a change of that user's profile.
    void currentUserFollowsTheSignInOfThisRun()
    {
        FakeApiServer server;
        QVERIFY(server.start());
        AppEnv::reset();
        AppEnv::loadFromText("API_BASE_URL=" + server.baseUrl().toUtf8());
        server.on("POST", "/auth/login", [](const RecordedRequest&) {
            QJsonObject user{{"id", 7}, {"name", "Ani"}, {"phone", "628111"}, {"role", "admin"}};
            QJsonObject data{{"token", "tok-A"}, {"user", user}};
            return FakeResponse::json(200, QJsonObject{{"data", data}, {"meta", QJsonObject{{"status", 200}}}});
        });
        server.onJson("POST", "/devices/heartbeat", 200, QJsonObject{});
        TestPlatform platform;
        // An earlier run's leftovers: a token and a name, with no phone and no role.
        platform.secureStore->entries.insert(QStringLiteral("auth_token"), QStringLiteral("tok-old"));
        platform.secureStore->entries.insert(QStringLiteral("user_name"), QStringLiteral("Budi"));
        shell_auth_wiring::install(*platform.container);
        auto& container = *platform.container;
        // Nobody has signed in yet, so the name can come from the store alone.
        QCOMPARE(runTask(shell_user::loadUserInfo(container)).name, QStringLiteral("Budi"));

        auto& auth = container.read(auth_provider::authProvider);
        QVERIFY(runTask(auth.login(QStringLiteral("628111"), QStringLiteral("rahasia"))));
        // The name changes from Budi to Ani, and phone and role come from the login reply. The
        // last field stays empty because the reply carries no picture.
        QCOMPARE(runTask(shell_user::loadUserInfo(container)),
                 (ShellUserInfo{QStringLiteral("Ani"), QStringLiteral("628111"), QStringLiteral("admin"), {}}));

        // No role is passed here, so the "admin" expected below has to survive from the sign-in.
        auth.updateUserInfo(QStringLiteral("Ani Lestari"), QStringLiteral("628111"), QStringLiteral("https://cdn.example/a.jpg"));
        QCOMPARE(runTask(shell_user::loadUserInfo(container)),
                 (ShellUserInfo{QStringLiteral("Ani Lestari"), QStringLiteral("628111"), QStringLiteral("admin"),
                                QStringLiteral("https://cdn.example/a.jpg")}));
        // Leaves AppEnv without a base URL. Slots run in declaration order, so a test added below
        // has to load its own.
        AppEnv::reset();
    }
};

QTEST_GUILESS_MAIN(ShellAuthWiringTest)
#include "tst_shell_auth_wiring.moc"
