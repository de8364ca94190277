#include "features/auth/data/services/auth_token_storage.h"
#include "task_runner.h"
#include "test_platform.h"

#include <QTest>

using Op = InMemorySecureStore::Operation;

class AuthTokenStorageTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestPlatform> platform;
    AuthTokenStorage* storage = nullptr;

    QHash<QString, QString>& entries() { return platform->secureStore->entries; }

private slots:
    void init()
    {
        platform = std::make_unique<TestPlatform>();
        storage = &platform->container->read(auth_token_storage::authTokenStorageProvider);
    }
    void cleanup() { platform.reset(); }

    // Whole days since the sign-in, truncated: 29 days 23 hours is still
    // valid, 30 days is not.
    void sessionValidity_data()
    {
        QTest::addColumn<QVariant>("token");      // invalid: absent
        QTest::addColumn<QVariant>("signedIn");   // minutes before now, a text, or invalid: absent
        QTest::addColumn<bool>("failRead");
        QTest::addColumn<bool>("valid");
        const int day = 24 * 60;
        QTest::newRow("no token") << QVariant() << QVariant(0) << false << false;
        QTest::newRow("empty token") << QVariant(QString()) << QVariant(0) << false << false;
        QTest::newRow("token without time") << QVariant("t") << QVariant() << false << true;
        QTest::newRow("unreadable time") << QVariant("t") << QVariant("kemarin") << false << true;
        QTest::newRow("just signed in") << QVariant("t") << QVariant(0) << false << true;
        QTest::newRow("29 days 23 hours") << QVariant("t") << QVariant(30 * day - 60) << false << true;
        QTest::newRow("30 days") << QVariant("t") << QVariant(30 * day) << false << false;
        QTest::newRow("31 days") << QVariant("t") << QVariant(31 * day) << false << false;
        QTest::newRow("in the future") << QVariant("t") << QVariant(-5 * day) << false << true;
        QTest::newRow("keychain fails") << QVariant("t") << QVariant(0) << true << false;
    }
    void sessionValidity()
    {
        QFETCH(QVariant, token);
        QFETCH(QVariant, signedIn);
        QFETCH(bool, failRead);
        QFETCH(bool, valid);

        if (token.isValid())
            entries().insert(AuthTokenStorage::tokenKey, token.toString());
        if (signedIn.typeId() == QMetaType::Int) {
            const auto time = platform->clock->now().addSecs(-60LL * signedIn.toInt());
            entries().insert(AuthTokenStorage::lastActivityTimeKey, time.toString(Qt::ISODateWithMs));
        } else if (signedIn.isValid()) {
            entries().insert(AuthTokenStorage::lastActivityTimeKey, signedIn.toString());
        }
        if (failRead)
            platform->secureStore->failOn(Op::Read);

        QCOMPARE(runTask(storage->isSessionValid()), valid);
    }

    void saveTokenRecordsTheSignInTime()
    {
        platform->clock->setNow(QDateTime(QDate(2026, 3, 1), QTime(14, 5, 6, 789)));
        runTask(storage->saveToken(QStringLiteral("tok-1")));
        QCOMPARE(entries().value(QStringLiteral("auth_token")), QStringLiteral("tok-1"));
        QCOMPARE(entries().value(QStringLiteral("last_activity_time")), QStringLiteral("2026-03-01T14:05:06.789"));
        QCOMPARE(runTask(storage->getToken()), std::optional(QStringLiteral("tok-1")));

        // A failed token write skips the time and does not fail.
        entries().clear();
        platform->secureStore->failOn(Op::Write, AuthTokenStorage::tokenKey);
        runTask(storage->saveToken(QStringLiteral("tok-2")));
        QVERIFY(entries().isEmpty());
    }

    void saveUserWritesOrRemovesThePicture()
    {
        runTask(storage->saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), QStringLiteral("https://x/p.jpg"),
                                  QStringLiteral("admin")));
        QCOMPARE(runTask(storage->getUserName()), std::optional(QStringLiteral("Budi")));
        QCOMPARE(runTask(storage->getUserPhone()), std::optional(QStringLiteral("62812")));
        QCOMPARE(runTask(storage->getUserRole()), std::optional(QStringLiteral("admin")));
        QCOMPARE(runTask(storage->getUserProfilePicture()), std::optional(QStringLiteral("https://x/p.jpg")));

        runTask(storage->saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));
        QCOMPARE(runTask(storage->getUserProfilePicture()), std::nullopt);
        QCOMPARE(runTask(storage->getUserRole()), std::optional(QStringLiteral("member")));

        // It stops at the first failed write, silently.
        platform->secureStore->failOn(Op::Write, AuthTokenStorage::userPhoneKey);
        runTask(storage->saveUser(QStringLiteral("Sari"), QStringLiteral("62813"), std::nullopt, QStringLiteral("developer")));
        QCOMPARE(runTask(storage->getUserName()), std::optional(QStringLiteral("Sari")));
        QCOMPARE(runTask(storage->getUserRole()), std::optional(QStringLiteral("member")));
    }

    void clearTokenRemovesTheWholeSession()
    {
        runTask(storage->saveToken(QStringLiteral("tok")));
        runTask(storage->saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));
        entries().insert(QStringLiteral("device_install_id"), QStringLiteral("keep-me"));

        runTask(storage->clearToken());  // no picture stored: still clears everything after it
        QCOMPARE(entries().keys(), QStringList{QStringLiteral("device_install_id")});
    }

    void keychainFailuresAreAbsorbed()
    {
        // A session an earlier run stored, in a keychain that cannot be read.
        entries().insert(AuthTokenStorage::tokenKey, QStringLiteral("tok"));
        entries().insert(AuthTokenStorage::userNameKey, QStringLiteral("Budi"));
        platform->secureStore->failOn(Op::Read);
        QCOMPARE(runTask(storage->getToken()), std::nullopt);
        QCOMPARE(runTask(storage->getUserName()), std::nullopt);
        platform->secureStore->clearFailures();

        runTask(storage->saveToken(QStringLiteral("tok")));
        runTask(storage->saveUser(QStringLiteral("Budi"), QStringLiteral("62812"), std::nullopt, QStringLiteral("member")));

        // Deletion stops at the first failure, without failing the caller.
        platform->secureStore->failOn(Op::Remove, AuthTokenStorage::userNameKey);
        runTask(storage->clearToken());
        QVERIFY(!entries().contains(AuthTokenStorage::tokenKey));
        QVERIFY(entries().contains(AuthTokenStorage::userNameKey));
        QVERIFY(entries().contains(AuthTokenStorage::lastActivityTimeKey));
    }
};

QTEST_GUILESS_MAIN(AuthTokenStorageTest)
#include "tst_auth_token_storage.moc"
