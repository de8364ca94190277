#include "features/auth/data/services/auth_token_storage.h"
#include "fakes.h"
#include "linux/keychain_secure_store.h"
#include "task_runner.h"

#include <QTest>

// The session store against the system keyring (QtKeychain over the Secret
// Service). scripts/run-tests.sh runs it in a private D-Bus session with an
// unlocked gnome-keyring; without a D-Bus session it is skipped.
class AuthTokenStorageKeychainTest : public QObject
{
    Q_OBJECT

    const QString service = QStringLiteral("org.example.tavelin.test");

private slots:
    void initTestCase()
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
            QSKIP("no D-Bus session: run through scripts/run-tests.sh for the real keyring");
    }

    void sessionRoundTripsThroughTheKeyring()
    {
        KeychainSecureStore keychain(service);
        FakeClock clock;
        AuthTokenStorage storage(keychain, clock);
        runTask(storage.clearToken());

        QCOMPARE(runTask(storage.getToken()), std::nullopt);
        QVERIFY(!runTask(storage.isSessionValid()));

        runTask(storage.saveToken(QStringLiteral("keyring-token")));
        runTask(storage.saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), QStringLiteral("https://x/p.jpg"),
                                 QStringLiteral("member")));

        // Another instance reads the same entries.
        AuthTokenStorage other(keychain, clock);
        QCOMPARE(runTask(other.getToken()), std::optional(QStringLiteral("keyring-token")));
        QCOMPARE(runTask(other.getUserProfilePicture()), std::optional(QStringLiteral("https://x/p.jpg")));
        QVERIFY(runTask(other.isSessionValid()));

        // Removing an entry that is not there counts as done.
        runTask(storage.saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));
        runTask(storage.saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));
        QCOMPARE(runTask(other.getUserProfilePicture()), std::nullopt);

        runTask(storage.clearToken());
        QCOMPARE(runTask(other.getToken()), std::nullopt);
        QCOMPARE(runTask(other.getUserName()), std::nullopt);
        QCOMPARE(runTask(keychain.read(AuthTokenStorage::lastActivityTimeKey)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(AuthTokenStorageKeychainTest)
#include "tst_auth_token_storage_keychain.moc"
