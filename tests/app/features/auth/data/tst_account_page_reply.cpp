// The rule of the account pages that own their client: only 200 succeeds,
// other statuses below 500 are refusals worded by `meta.message` or the
// page's text, and everything else is a "Kesalahan jaringan: " failure.
#include "core/config/app_env.h"
#include "core/network/http_client.h"
#include "core/network/http_recipes.h"
#include "features/auth/data/account_page_reply.h"
#include "fake_api_server.h"
#include "task_runner.h"

#include <QJsonObject>
#include <QTcpServer>
#include <QTest>

using namespace std::chrono_literals;
using account_page_reply::Outcome;

namespace {
// The page's own text, expected wherever a refusal brings no usable `meta.message`.
const QString kFixed = QStringLiteral("Gagal mengubah password.");

// Turns the outcome into a word, so that rows can name it as text and a failed comparison prints
// something readable.
QString outcomeName(Outcome outcome)
{
    // There is no default branch, so a compiler can warn when an enumerator is added without a
    // name here.
    switch (outcome) {
    case Outcome::Success: return QStringLiteral("success");
    case Outcome::Refused: return QStringLiteral("refused");
    case Outcome::Failed: return QStringLiteral("failed");
    }
    return {};
}
} // namespace

// One server serves the whole run. Each test registers its handler for the same path again before
// it sends, so the reply always belongs to the current row.
class AccountPageReplyTest : public QObject
{
    Q_OBJECT
private:
    FakeApiServer server;

    // Sends one password change to its end and returns the judged result. The path is relative:
    // the client puts its base URL, with "/api/v1", in front of it. The handlers are therefore
    // registered under the full path.
    account_page_reply::Result call(HttpClient& client)
    {
        return runTask(account_page_reply::send(client, "POST", QStringLiteral("/user/password/change"),
                                                HttpBody::json(QJsonObject{{QStringLiteral("password"), QStringLiteral("x")}}),
                                                HttpRequestOptions{bearer(QStringLiteral("tok")), {}}, kFixed));
    }

private slots:
    void initTestCase()
    {
        // The server has to be listening before its address can be written into the environment.
        // The clients built from screenOptions() get no other address, except in the closed port
        // case.
        QVERIFY(server.start());
        AppEnv::loadFromText("API_BASE_URL=" + server.baseUrl().toUtf8() + "/api/v1");
    }

    void repliesFollowTheRule_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("message");

        const QByteArray json = "application/json";
        QTest::newRow("200 with an envelope") << 200 << QByteArray(R"({"meta":{"status":200},"data":{"a":1}})") << json
                                              << "success" << "";
        // A 200 succeeds without its body being JSON, so a page that needs data from the reply
        // must check the body itself.
        QTest::newRow("200 with any body") << 200 << QByteArray("OK") << QByteArray("text/plain") << "success" << "";
        // 201 is a refusal although it lies in the 2xx range, and its `meta.message` becomes the
        // text shown.
        QTest::newRow("201 is not a success") << 201 << QByteArray(R"({"meta":{"message":"Dibuat"}})") << json
                                              << "refused" << "Dibuat";
        // 204 would be a refusal by its number, but an empty body is no JSON object, and that
        // makes it a failure.
        QTest::newRow("204 without a body is unreadable") << 204 << QByteArray() << json << "failed"
                                                                      << "Kesalahan jaringan: Respons server tidak valid.";
        QTest::newRow("422 with meta.message") << 422 << QByteArray(R"({"meta":{"message":"Kode OTP salah."}})") << json
                                               << "refused" << "Kode OTP salah.";
        // Only the message inside `meta` counts. The one at the top level is passed over in favour
        // of the page's text.
        QTest::newRow("401 without a message") << 401 << QByteArray(R"({"message":"Unauthenticated."})") << json
                                               << "refused" << kFixed;
        QTest::newRow("meta that is not an object") << 400 << QByteArray(R"({"meta":"x"})") << json << "refused"
                                                    << kFixed;
        // The body is valid JSON but a list, so there is no object to look for `meta` in; the
        // status alone does not make it a refusal.
        QTest::newRow("refusal with a list body") << 422 << QByteArray("[1,2]") << json << "failed"
                                                  << "Kesalahan jaringan: Respons server tidak valid.";
        QTest::newRow("refusal with an HTML body") << 404 << QByteArray("<html></html>") << QByteArray("text/html")
                                                   << "failed" << "Kesalahan jaringan: Respons server tidak valid.";
        // 499 and the 500 of the next row mark the two sides of the limit.
        QTest::newRow("499 is still a refusal") << 499 << QByteArray(R"({"meta":{"message":"m"}})") << json
                                                << "refused" << "m";
        // From 500 on the body no longer matters: "boom" is ignored and the text names the status.
        QTest::newRow("500 is a network failure") << 500 << QByteArray(R"({"meta":{"message":"boom"}})") << json
                                                  << "failed" << "Kesalahan jaringan: HTTP status 500";
        QTest::newRow("503") << 503 << QByteArray("down") << QByteArray("text/plain") << "failed"
                             << "Kesalahan jaringan: HTTP status 503";
    }
    void repliesFollowTheRule()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);
        QFETCH(QString, outcome);
        QFETCH(QString, message);

        server.on("POST", "/api/v1/user/password/change",
                  [=](const RecordedRequest&) { return FakeResponse::text(status, body, contentType); });
        HttpClient client(http_recipes::screenOptions());
        const auto result = call(client);
        QCOMPARE(outcomeName(result.outcome), outcome);
        QCOMPARE(result.message, message);
        // The status is kept for failures too, so 503 stays 503; 0 is what a result carries when
        // no reply came.
        QCOMPARE(result.status, status);
        QCOMPARE(result.succeeded(), outcome == QLatin1String("success"));
    }

    // The same rule applies to a reply in hand, whatever the client's own
    // status test let through.
    void judgingAReplyInHand()
    {
        // A successful result keeps the parsed body, from which a page can take its data.
        const auto ok = account_page_reply::judge(HttpReply::received(200, {}, R"({"data":{"user":{}}})"), kFixed);
        QVERIFY(ok.succeeded());
        QVERIFY(ok.body.isObject());
        // For a page that finds a successful reply without the data it needs: the result is turned
        // into the same failure as an unreadable refusal.
        const auto gone = account_page_reply::unreadable(ok);
        QCOMPARE(gone.outcome, Outcome::Failed);
        QCOMPARE(gone.message, QStringLiteral("Kesalahan jaringan: Respons server tidak valid."));
        QCOMPARE(account_page_reply::judge(HttpReply::received(502, {}, {}), kFixed).outcome, Outcome::Failed);
    }

    void transportFailuresAreNetworkErrors_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("no answer within the time-out") << "timeout";
        QTest::newRow("nothing listens on the port") << "closed port";
        QTest::newRow("the client goes away") << "cancelled";
    }
    void transportFailuresAreNetworkErrors()
    {
        QFETCH(QString, how);
        HttpOptions options = http_recipes::screenOptions();
        // The server takes the request but holds back its answer. The timeout and cancelled rows
        // depend on this; the closed port row never reaches the server.
        server.on("POST", "/api/v1/user/password/change", [](const RecordedRequest&) { return FakeResponse::withheld(); });
        if (how == QLatin1String("timeout")) {
            options.receiveTimeout = 200ms;
        } else if (how == QLatin1String("closed port")) {
            // Listening for a moment obtains a free port from the system, and closing the probe
            // leaves nobody on it, so the connection is refused. The number must be read before
            // close(), after which serverPort() is 0.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            options.baseUrl = QStringLiteral("http://127.0.0.1:%1/api/v1").arg(probe.serverPort());
            probe.close();
        }
        // Held by pointer so that the cancelled case can destroy the client while its request is
        // under way.
        auto client = std::make_unique<HttpClient>(options);
        account_page_reply::Result result;
        if (how == QLatin1String("cancelled")) {
            // The task is only started, not awaited, because the client has to be destroyed before
            // the task ends.
            auto outcome = startTask(account_page_reply::send(*client, "POST", QStringLiteral("/user/password/change"),
                                                              HttpBody(), HttpRequestOptions{}, kFixed));
            // Waiting until the server holds the request makes sure that the client goes away in
            // mid-request and not before sending. The count of 1 also relies on earlier rows
            // having released theirs.
            QTRY_COMPARE(server.withheldCount(), 1);
            client.reset();
            // The task must still end after its client is gone, and with an ordinary result, not
            // an exception. A page waiting on it would otherwise hang or have to catch.
            QTRY_VERIFY(outcome->done);
            QVERIFY(!outcome->error);
            result = *outcome->value;
        } else {
            result = call(*client);
        }
        QCOMPARE(result.outcome, Outcome::Failed);
        QCOMPARE(result.status, 0);
        QVERIFY(result.message.startsWith(QStringLiteral("Kesalahan jaringan: ")));
        // Something must follow the prefix, whichever way the transport failed. The exact words
        // are left open.
        QVERIFY(result.message.size() > QStringLiteral("Kesalahan jaringan: ").size());
        // Drops the held request, so that the next row counts from zero again.
        server.releaseWithheld();
    }
};

QTEST_MAIN(AccountPageReplyTest)
#include "tst_account_page_reply.moc"
