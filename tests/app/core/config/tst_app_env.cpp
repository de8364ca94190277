#include "core/config/app_env.h"
#include "core/network/http_recipes.h"
#include "core/network/secure_http_client.h"

#include <QTemporaryDir>
#include <QTest>

class AppEnvTest : public QObject
{
    Q_OBJECT
private slots:
    void init() { AppEnv::reset(); }
    void cleanupTestCase() { AppEnv::reset(); }

    void readingBeforeLoadingFails()
    {
        QVERIFY_THROWS_EXCEPTION(AppEnvError, AppEnv::get(QStringLiteral("API_BASE_URL")));
        QVERIFY_THROWS_EXCEPTION(AppEnvError, AppEnv::reverbPort());
    }

    // A missing or blank environment file stops the start.
    void missingOrBlankFileFails()
    {
        QTemporaryDir dir;
        QVERIFY_THROWS_EXCEPTION(AppEnvError, AppEnv::load(dir.filePath(QStringLiteral("absent.env"))));
        QVERIFY_THROWS_EXCEPTION(AppEnvError, AppEnv::loadFromText(" \n\t\n"));
        QVERIFY(!AppEnv::isLoaded());
    }

    void shippedAssetLoadsWithItsKeys()
    {
        AppEnv::load();
        QVERIFY(AppEnv::isLoaded());
        QVERIFY(AppEnv::get(QStringLiteral("API_BASE_URL")).has_value());
        QCOMPARE(AppEnv::reverbAppKey(), QStringLiteral("hmka3nufqybrsiwtocpa"));
        QCOMPARE(AppEnv::reverbPort(), 8080);
        QVERIFY(SecureHttpClient::parsePinnedFingerprints().isEmpty());
    }

    // Absent keys take the shipped defaults; API_BASE_URL has no getter and
    // each client set-up applies its default.
    void absentKeysTakeTheBuiltInDefaults()
    {
        AppEnv::loadFromText("UNRELATED=1\n");
        QCOMPARE(AppEnv::get(QStringLiteral("WEB_BASE_URL")), std::nullopt);
        QCOMPARE(AppEnv::reverbAppKey(), QStringLiteral("hmka3nufqybrsiwtocpa"));
        QCOMPARE(AppEnv::reverbHost(), QStringLiteral("localhost"));
        QCOMPARE(AppEnv::reverbScheme(), QStringLiteral("http"));
        QCOMPARE(AppEnv::pinnedCertSha256(), QString());
        QVERIFY(!AppEnv::webBaseUrl().isEmpty());
        QCOMPARE(http_recipes::apiBaseUrl(), QStringLiteral("http://localhost:8000/api/v1"));
    }

    void reverbPort_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("port");
        QTest::newRow("absent") << QByteArray("REVERB_HOST=x") << 8080;
        QTest::newRow("not a number") << QByteArray("REVERB_PORT=abc") << 8080;
        QTest::newRow("empty") << QByteArray("REVERB_PORT=") << 8080;
        QTest::newRow("number") << QByteArray("REVERB_PORT=6001") << 6001;
        QTest::newRow("quoted number") << QByteArray("REVERB_PORT=\"6002\"") << 6002;
    }
    void reverbPort()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, port);
        AppEnv::loadFromText(file);
        QCOMPARE(AppEnv::reverbPort(), port);
    }

    void parsesKeyValueLines()
    {
        const auto values = AppEnv::parse("# comment\n"
                                          "\n"
                                          "API_BASE_URL = https://api.example.org/api/v1 \r\n"
                                          "export REVERB_HOST=ws.example.org\n"
                                          "REVERB_APP_KEY='abc=def'\n"
                                          "PINNED_CERT_SHA256=\"a, b\"\n"
                                          "no equals sign\n"
                                          "=no key\n"
                                          "REVERB_HOST=later.example.org\n");
        QCOMPARE(values.value(QStringLiteral("API_BASE_URL")), QStringLiteral("https://api.example.org/api/v1"));
        QCOMPARE(values.value(QStringLiteral("REVERB_HOST")), QStringLiteral("later.example.org"));
        QCOMPARE(values.value(QStringLiteral("REVERB_APP_KEY")), QStringLiteral("abc=def"));
        QCOMPARE(values.value(QStringLiteral("PINNED_CERT_SHA256")), QStringLiteral("a, b"));
        QCOMPARE(values.size(), 4);
    }

    void pinList_data()
    {
        QTest::addColumn<QString>("setting");
        QTest::addColumn<QStringList>("pins");
        QTest::newRow("empty") << QString() << QStringList();
        QTest::newRow("only commas and blanks") << QStringLiteral(" , ,, ") << QStringList();
        QTest::newRow("one") << QStringLiteral(" AAA= ") << QStringList{QStringLiteral("AAA=")};
        QTest::newRow("several, in order") << QStringLiteral("BBB=, ,AAA=,")
                                           << QStringList{QStringLiteral("BBB="), QStringLiteral("AAA=")};
    }
    void pinList()
    {
        QFETCH(QString, setting);
        QFETCH(QStringList, pins);
        AppEnv::loadFromText("PINNED_CERT_SHA256=" + setting.toUtf8());
        QCOMPARE(SecureHttpClient::parsePinnedFingerprints(), pins);
    }
};

QTEST_GUILESS_MAIN(AppEnvTest)
#include "tst_app_env.moc"
