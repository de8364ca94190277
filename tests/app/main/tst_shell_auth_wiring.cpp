// The navigation frame follows the app's auth state: the role of the user
// (read from the store when nobody signed in during this run) and the
// signed-in user.
#include "main/shell_auth_wiring.h"
#include "core/config/app_env.h"
#include "core/layout/app_destinations.h"
#include "core/layout/shell_user.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "features/auth/providers/auth_provider.h"
#include "task_runner.h"
#include "test_platform.h"

#include <QTest>

class ShellAuthWiringTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { AppEnv::loadFromText("API_BASE_URL=http://127.0.0.1:9/api/v1\n"); }

    void frameRoleFollowsTheStoredRoleAndItsRefresh()
    {
        TestPlatform platform;
        platform.secureStore->entries.insert(QStringLiteral("user_role"), QStringLiteral("admin"));
        shell_auth_wiring::install(*platform.container);

        auto& source = platform.container->read(shell_user::userRoleSourceProvider);
        QTRY_COMPARE(source.role().value_or(QString()), QStringLiteral("admin"));
        QCOMPARE(app_destinations::destinationsFor(shell_user::effectiveRole(&source)).size(), 7);

        // Another user's session: the role is read again.
        auto& store = platform.container->read(auth_token_storage::authTokenStorageProvider);
        runTask(store.saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));
        platform.container->read(auth_provider::currentUserRoleProvider).refresh();
        QTRY_COMPARE(source.role().value_or(QString()), QStringLiteral("member"));
        QCOMPARE(app_destinations::destinationsFor(shell_user::effectiveRole(&source)).size(), 5);
    }

    void nobodySignedInDuringThisRun()
    {
        TestPlatform platform;
        shell_auth_wiring::install(*platform.container);
        const auto& signedIn = platform.container->read(shell_user::signedInUserProvider);
        QVERIFY(!signedIn().has_value());
    }
};

QTEST_GUILESS_MAIN(ShellAuthWiringTest)
#include "tst_shell_auth_wiring.moc"
