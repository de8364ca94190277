#include "console_capture.h"
#include "core/config/app_env.h"
#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/http_recipes.h"
#include "core/network/secure_http_client.h"
#include "fake_api_server.h"
#include "task_runner.h"
#include "test_certificates.h"
#include "test_platform.h"

#include <QJsonObject>
#include <QSslConfiguration>
#include <QTest>

// Pinning against a real TLS handshake with the fake server's self-signed
// certificate.
class CertificatePinningTest : public QObject
{
    Q_OBJECT

    TestCertificate serverCertificate;
    TestCertificate otherCertificate;
    // A new server (and port) for each test, so that no test reuses another
    // test's connections.
    std::unique_ptr<FakeApiServer> serverHolder;
    FakeApiServer* serverPtr = nullptr;
    QSslConfiguration originalDefault;

    FakeApiServer& server() { return *serverPtr; }

    void configurePins(const QByteArray& setting)
    {
        AppEnv::reset();
        AppEnv::loadFromText("API_BASE_URL=" + server().baseUrl().toUtf8() + "/api/v1\nPINNED_CERT_SHA256=" + setting);
    }

    // Makes the server's certificate a trusted authority, so that ordinary
    // validation accepts it.
    void trustServerCertificate()
    {
        auto configuration = QSslConfiguration::defaultConfiguration();
        configuration.addCaCertificate(serverCertificate.certificate);
        QSslConfiguration::setDefaultConfiguration(configuration);
    }

    // The status of GET /ping, or the failure kind as a negative number.
    int ping(HttpClient& client)
    {
        try {
            return runTask(client.get(QStringLiteral("/ping"))).status;
        } catch (const HttpException& e) {
            return -int(e.kind());
        }
    }

    static int failed(HttpFailureKind kind) { return -int(kind); }

private slots:
    void initTestCase()
    {
        serverCertificate = TestCertificate::generate();
        otherCertificate = TestCertificate::generate();
        originalDefault = QSslConfiguration::defaultConfiguration();
    }
    void init()
    {
        serverHolder = std::make_unique<FakeApiServer>();
        serverPtr = serverHolder.get();
        QVERIFY(server().startTls(serverCertificate.certificate, serverCertificate.key));
        server().onJson("GET", "/api/v1/ping", 200, QJsonObject{});
    }
    void cleanup() { QSslConfiguration::setDefaultConfiguration(originalDefault); }
    void cleanupTestCase() { AppEnv::reset(); }

    void pinnedSelfSignedCertificateIsAccepted()
    {
        configurePins(" " + otherCertificate.pin() + " , " + serverCertificate.pin());
        HttpClient client(http_recipes::screenOptions());
        SecureHttpClient::applyTo(client);
        QVERIFY(client.isPinned());

        ConsoleCapture console;
        QCOMPARE(ping(client), 200);
        QVERIFY(console.lines.isEmpty());
    }

    // With pins no authority is trusted: a certificate that ordinary
    // validation would accept still fails when its digest is not pinned.
    void certificateWithAnotherDigestIsRejected()
    {
        trustServerCertificate();
        configurePins(otherCertificate.pin());

        HttpClient ordinary(http_recipes::screenOptions());
        QCOMPARE(ping(ordinary), 200);

        HttpClient pinned(http_recipes::screenOptions());
        SecureHttpClient::applyTo(pinned);
        ConsoleCapture console;
        QCOMPARE(ping(pinned), failed(HttpFailureKind::Tls));
        QCOMPARE(console.lines,
                 QStringList{QStringLiteral("[SSL] PINNING FAILED for 127.0.0.1:%1 (cert sha256=%2, expected: [%3])")
                                 .arg(server().port())
                                 .arg(QString::fromLatin1(serverCertificate.pin()), QString::fromLatin1(otherCertificate.pin()))});
    }

    void pinListOfOnlyCommasMeansOrdinaryValidation()
    {
        configurePins(" , ,, ");
        HttpClient client(http_recipes::screenOptions());
        SecureHttpClient::applyTo(client);
        QVERIFY(!client.isPinned());

        ConsoleCapture console;
        QCOMPARE(ping(client), failed(HttpFailureKind::Tls));  // self-signed, not trusted
        QVERIFY(!console.contains(QStringLiteral("[SSL]")));
    }

    // A connection accepted by a pin belongs to the pinned client alone: an
    // ordinary client to the same server still validates for itself.
    void pinnedConnectionsAreNotShared()
    {
        configurePins(serverCertificate.pin());
        HttpClient pinned(http_recipes::screenOptions());
        SecureHttpClient::applyTo(pinned);
        QCOMPARE(ping(pinned), 200);

        HttpClient ordinary(http_recipes::screenOptions());
        QCOMPARE(ping(ordinary), failed(HttpFailureKind::Tls));
    }

    void sharedClientAppliesThePins()
    {
        configurePins(serverCertificate.pin());
        TestPlatform platform;
        auto& shared = platform.container->read(api_client::apiClientProvider);
        QVERIFY(shared.isPinned());
        QCOMPARE(ping(shared), 200);
    }
};

QTEST_GUILESS_MAIN(CertificatePinningTest)
#include "tst_certificate_pinning.moc"
