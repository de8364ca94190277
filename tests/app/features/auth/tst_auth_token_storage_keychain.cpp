#include "features/auth/data/services/auth_token_storage.h"
#include "fakes.h"
#include "linux/keychain_secure_store.h"
#include "task_runner.h"

#include <QTest>

#include <memory>

// The session store against the system keyring (QtKeychain over the Secret
// Service). scripts/run-tests.sh runs it in a private D-Bus session with an
// unlocked gnome-keyring and sets TAVELIN_TEST_KEYRING=1: then a keyring that
// is missing or refuses entries fails the test. Without that variable the
// test is skipped when no usable keyring is there.
class AuthTokenStorageKeychainTest : public QObject
{
    Q_OBJECT

    const QString service = QStringLiteral("org.example.tavelin.test");

    // A later run of the app: its own keychain store and storage, so that
    // what it reads comes from the keyring, not from memory.
    struct LaterRun
    {
        explicit LaterRun(const QString& service) : keychain(service) {}
        KeychainSecureStore keychain;
        FakeClock clock;
        AuthTokenStorage storage{keychain, clock};
    };

    static bool keyringRequired() { return qEnvironmentVariable("TAVELIN_TEST_KEYRING") == QLatin1String("1"); }

    // Whether the keyring takes an entry and gives it back; `problem` tells
    // why not.
    bool keyringWorks(QString& problem)
    {
        if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) {
            problem = QStringLiteral("no D-Bus session");
            return false;
        }
        KeychainSecureStore keychain(service);
        const QString key = QStringLiteral("keyring_probe");
        try {
            runTask(keychain.write(key, QStringLiteral("probe")));
            const auto back = runTask(keychain.read(key));
            runTask(keychain.remove(key));
            if (back == QStringLiteral("probe"))
                return true;
            problem = QStringLiteral("the keyring did not give the entry back");
        } catch (const SecureStoreError& error) {
            problem = QStringLiteral("the keyring refused: ") + error.message();
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QString problem;
        if (keyringWorks(problem))
            return;
        if (keyringRequired())
            QFAIL(qPrintable(QStringLiteral("the test command started a keyring, but ") + problem));
        QSKIP(qPrintable(problem + QStringLiteral(": run through scripts/run-tests.sh for the real keyring")));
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
        {
            LaterRun other(service);
            QCOMPARE(runTask(other.storage.getToken()), std::optional(QStringLiteral("keyring-token")));
            QCOMPARE(runTask(other.storage.getUserProfilePicture()), std::optional(QStringLiteral("https://x/p.jpg")));
            QVERIFY(runTask(other.storage.isSessionValid()));
        }

        // Removing an entry that is not there counts as done.
        runTask(storage.saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));
        runTask(storage.saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));
        {
            LaterRun other(service);
            QCOMPARE(runTask(other.storage.getUserProfilePicture()), std::nullopt);
        }

        runTask(storage.clearToken());
        {
            LaterRun other(service);
            QCOMPARE(runTask(other.storage.getToken()), std::nullopt);
            QCOMPARE(runTask(other.storage.getUserName()), std::nullopt);
        }
        QCOMPARE(runTask(keychain.read(AuthTokenStorage::lastActivityTimeKey)), std::nullopt);
    }
};

QTEST_GUILESS_MAIN(AuthTokenStorageKeychainTest)
#include "tst_auth_token_storage_keychain.moc"
