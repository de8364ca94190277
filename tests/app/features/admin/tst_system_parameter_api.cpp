// The system-parameter client against the fake server: how a refused reply
// is worded, the public value the group pages read, and the typed body of an
// update.
#include "session_fixture.h"
#include "task_runner.h"

#include "core/network/http_reply.h"
#include "features/admin/data/system_parameter_api.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// Builds a reply directly, with no server involved. The body is given as bytes because a
// QJsonObject would sort the keys, and the order inside errors matters in one of the rows.
HttpReply replyOf(int status, const QByteArray& body)
{
    return HttpReply::received(status, {{"Content-Type", "application/json"}}, body);
}

} // namespace

// The wording tests call the parser directly on made-up replies; the others go through a fake
// server, since they also check what is sent or which route is asked.
class SystemParameterApiTest : public QObject
{
    Q_OBJECT
private slots:
    // The rows go down the order of preference: the first entry of errors, then the message in
    // meta, then the top-level one, and last a fixed text.
    void refusedRepliesAreWorded_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("message");
        // The first field of `errors` as the reply orders it, not as a map sorts it.
        QTest::newRow("errors in reply order")
            << 422 << QByteArray("{\"errors\":{\"value\":[\"Versi salah.\",\"Kedua\"],\"a_field\":[\"Lain\"]},"
                                 "\"meta\":{\"message\":\"Data tidak valid.\"}}")
            << "Versi salah.";
        // A field in errors may hold a bare text instead of a list; it is then used as it is.
        QTest::newRow("errors value not a list") << 422 << QByteArray("{\"errors\":{\"value\":\"Satu pesan\"}}")
                                                 << "Satu pesan";
        // An errors object without fields does not end the search, so the meta message is still
        // found.
        QTest::newRow("empty errors, meta message")
            << 400 << QByteArray("{\"errors\":{},\"meta\":{\"message\":\"Ditolak.\"}}") << "Ditolak.";
        QTest::newRow("top-level message") << 403 << QByteArray("{\"message\":\"Forbidden.\"}") << "Forbidden.";
        QTest::newRow("401 is a refusal like any other")
            << 401 << QByteArray("{\"message\":\"Unauthenticated.\"}") << "Unauthenticated.";
        QTest::newRow("nothing to say") << 404 << QByteArray("{\"data\":null}") << "Terjadi kesalahan.";
        QTest::newRow("not an object") << 400 << QByteArray("[\"x\"]") << "Terjadi kesalahan.";
        // A 200 is not enough by itself: a body that is not an object is refused with the fixed
        // text.
        QTest::newRow("success that is not an object") << 200 << QByteArray("[1]") << "Terjadi kesalahan.";
    }

    void refusedRepliesAreWorded()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, message);
        try {
            SystemParameterApi::data(replyOf(status, body));
            // Reached when no exception was thrown. Without it, an accepted reply would let the
            // test pass with nothing compared.
            QFAIL("the reply was accepted");
        } catch (const SystemParameterException& e) {
            QCOMPARE(e.message(), message);
        }
    }

    void wrongDataFailsTheCall_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QJsonValue>("data");
        QTest::newRow("list given an object") << "list" << QJsonValue(QJsonObject{{"a", 1}});
        QTest::newRow("list given null") << "list" << QJsonValue(QJsonValue::Null);
        QTest::newRow("values given a list") << "values" << QJsonValue(QJsonArray{1});
    }

    // Both routes answer with the same data, so the row's operation alone decides which client
    // call meets the wrong shape.
    void wrongDataFailsTheCall()
    {
        QFETCH(QString, operation);
        QFETCH(QJsonValue, data);
        SessionFixture session;
        session.server.onJson("GET", "/api/v1/developer/system-parameters", 200, QJsonObject{{"data", data}});
        session.server.onJson("GET", "/api/v1/system-parameters", 200, QJsonObject{{"data", data}});
        SystemParameterApi api(session.container());
        try {
            if (operation == "list")
                runTask(api.list());
            else
                runTask(api.values());
            QFAIL("a wrong data shape was accepted");
        } catch (const SystemParameterException& e) {
            QCOMPARE(e.message(), QStringLiteral("Terjadi kesalahan."));
        }
    }

    void listSendsTheStoredToken()
    {
        SessionFixture session;
        session.server.onJson("GET", "/api/v1/developer/system-parameters", 200,
                              QJsonObject{{"data", QJsonArray{QJsonObject{{"key", "a"}}, QJsonObject{{"key", "b"}}}}});
        SystemParameterApi api(session.container());
        const auto records = runTask(api.list());
        QCOMPARE(records.size(), 2);
        QCOMPARE(records.at(1).value("key").toString(), QStringLiteral("b"));
        QCOMPARE(session.server.requests().last().header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
    }

    void intValueReadsGroupStartMinDays_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("expected");
        QTest::newRow("number 3") << QJsonValue(3) << 200 << 3;
        // 3.9 becomes 3 and not 4: the fraction is dropped, not rounded.
        QTest::newRow("fraction cut toward zero") << QJsonValue(3.9) << 200 << 3;
        QTest::newRow("text 4") << QJsonValue("4") << 200 << 4;
        // Text is read as a number when it can be, as with "4". Text that cannot be read falls
        // back to 1, like null or a missing key.
        QTest::newRow("text x") << QJsonValue("x") << 200 << 1;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 200 << 1;
        QTest::newRow("absent") << QJsonValue(QJsonValue::Undefined) << 200 << 1;
        // The body does hold 7, so the expected 1 shows that the value in a refused reply is not
        // used.
        QTest::newRow("refused request") << QJsonValue(7) << 403 << 1;
        QTest::newRow("server failure") << QJsonValue(7) << 500 << 1;
    }

    void intValueReadsGroupStartMinDays()
    {
        QFETCH(QJsonValue, value);
        QFETCH(int, status);
        QFETCH(int, expected);
        SessionFixture session;
        // The extra key keeps the object from being empty and shows that the value is looked up by
        // its name: the 9 must not be returned.
        QJsonObject values{{"other", 9}};
        // Undefined marks the row in which the key is left out altogether, as opposed to being
        // present with null.
        if (!value.isUndefined())
            values.insert("group_start_min_days", value);
        session.server.onJson("GET", "/api/v1/system-parameters", status, QJsonObject{{"data", values}});
        SystemParameterApi api(session.container());
        QCOMPARE(runTask(api.intValue()), expected);
    }

    void intValueFallsBackWithoutAServer()
    {
        SessionFixture session;
        // Nothing is expected to listen on port 1 of the local machine, so the connection itself
        // fails. The address is changed before the client is built, and intValue still gives 1
        // instead of throwing.
        SessionFixture::useApi(QStringLiteral("http://127.0.0.1:1/api/v1"));
        SystemParameterApi api(session.container());
        QCOMPARE(runTask(api.intValue()), 1);
    }

    void updateSendsTheValueAsItsType_data()
    {
        QTest::addColumn<QJsonValue>("value");
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("boolean") << QJsonValue(false) << QByteArray("{\"value\":false}");
        // A whole number is written without quotes or a fraction, so 12 goes out as 12 and not as
        // "12".
        QTest::newRow("integer") << QJsonValue(qint64(12)) << QByteArray("{\"value\":12}");
        QTest::newRow("time as text") << QJsonValue("07:05") << QByteArray("{\"value\":\"07:05\"}");
        // An empty text is a value like any other and is sent as one.
        QTest::newRow("empty text") << QJsonValue("") << QByteArray("{\"value\":\"\"}");
    }

    void updateSendsTheValueAsItsType()
    {
        QFETCH(QJsonValue, value);
        QFETCH(QByteArray, body);
        SessionFixture session;
        session.server.onPattern("PUT", "/api/v1/developer/system-parameters/.*", [](const RecordedRequest&) {
            // The reply to an update is again a list of parameters, which update returns as
            // records.
            return FakeResponse::json(200, QJsonObject{{"data", QJsonArray{QJsonObject{{"key", "k/1"}}}}});
        });
        SystemParameterApi api(session.container());
        const auto records = runTask(api.update(QStringLiteral("k/1"), value));
        QCOMPARE(records.size(), 1);
        const RecordedRequest sent = session.server.requests().last();
        // The slash in the key is escaped, so "k/1" stays one path segment as "k%2F1". Unescaped,
        // it would address a different route.
        QCOMPARE(sent.path, QStringLiteral("/api/v1/developer/system-parameters/k%2F1"));
        QCOMPARE(sent.body, body);
    }
};

// This main creates a core application without a GUI, so the test needs no display.
QTEST_GUILESS_MAIN(SystemParameterApiTest)
#include "tst_system_parameter_api.moc"
