// The join-code client against the fake server, its records, and the parser
// of typed codes, scanned values and links.
#include "features/group/data/join_code_api.h"

#include "core/network/api_client.h"
#include "core/network/http_client.h"
#include "core/network/http_recipes.h"
#include "session_fixture.h"

#include <QJsonObject>
#include <QTest>

namespace {

// Runs a client call and gives the failure's text, or "" when it succeeded.
template <typename T>
QString failureOf(QCoro::Task<T> task)
{
    // Only JoinCodeException is turned into text; any other exception leaves this helper and fails
    // the test. A failure with an empty message would look like success here.
    try {
        runTask(std::move(task));
    } catch (const JoinCodeException& error) {
        return error.message();
    }
    return {};
}

// Builds the reply shape {"meta": {"message": text}}, the place where the client looks for a
// message first.
QJsonObject metaMessage(const QString& text)
{
    return {{QStringLiteral("meta"), QJsonObject{{QStringLiteral("message"), text}}}};
}

} // namespace

// The tests share only the fixture and the client pointer, and both are replaced for each run.
class JoinCodeApiTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this before every test and every table row. Prepared replies, recorded
    // requests and a session cleared by a 401 therefore cannot reach the next row.
    void init()
    {
        fixture = std::make_unique<SessionFixture>();
        client = &fixture->container().read(api_client::apiClientProvider);
    }
    // This also runs after a failed check, so the fixture never outlives its test. The client
    // pointer must not be used from here until init sets it again.
    void cleanup()
    {
        fixture.reset();
    }

    // After separators are dropped, exactly eight ASCII letters or digits must remain, and they
    // come back in capitals. Seven, nine or ten give no code; longer input is not cut down to
    // eight.
    void parseFindsTheCanonicalCode_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("code");  // "" for none
        QTest::newRow("typed with hyphen") << "abcd-1234" << "ABCD1234";
        QTest::newRow("blanks around") << "  ABCD1234 \t" << "ABCD1234";
        QTest::newRow("blank inside, mixed case") << "AbCd 1234" << "ABCD1234";
        QTest::newRow("share link") << "https://tavelin.app/j/ABCD-1234" << "ABCD1234";
        QTest::newRow("deep link") << "tvl://join/ABCD1234" << "ABCD1234";
        QTest::newRow("deep link, hyphen, lower case") << "tvl://join/abcd-1234" << "ABCD1234";
        QTest::newRow("deep link, ten characters") << "tvl://join/ABCDE12345" << "";
        QTest::newRow("nine letters and digits") << "ABCD-12345" << "";
        QTest::newRow("seven") << "ABC-1234" << "";
        // A link inside a longer message is not searched for: the text as a whole has to be a code
        // or a link.
        QTest::newRow("share message") << "Ayo gabung grup baca saya di https://tavelin.app/j/ABCD-1234 kode: ABCD-1234" << "";
        // The accented letter is dropped rather than replaced by a plain one, which leaves the
        // eight characters of a complete code.
        QTest::newRow("non-ASCII letters dropped") << QStringLiteral("ABCD\u00e91234") << "ABCD1234";
        QTest::newRow("empty") << "" << "";
    }
    void parseFindsTheCanonicalCode()
    {
        QFETCH(QString, text);
        QFETCH(QString, code);
        QCOMPARE(JoinCodeApi::parse(text).value_or(QString()), code);
    }

    // The number 42 arrives as the text "42", and a null description becomes an absent optional
    // instead of an empty text.
    void previewReadsEveryValueAsText()
    {
        server().onJson("GET", "/api/v1/join-codes/ABCD1234", 200,
                      QJsonObject{{QStringLiteral("data"),
                                   QJsonObject{{QStringLiteral("code"), QStringLiteral("ABCD1234")},
                                               {QStringLiteral("group_id"), 42},
                                               {QStringLiteral("group_name"), QStringLiteral("Grup Pagi")},
                                               {QStringLiteral("status"), QStringLiteral("valid")},
                                               {QStringLiteral("description"), QJsonValue::Null},
                                               {QStringLiteral("inviter_name"), QStringLiteral("Ana")}}}});
        JoinCodeApi api(*client);
        const JoinCodePreview preview = runTask(api.preview(QStringLiteral("ABCD1234")));
        QCOMPARE(preview.groupId, QStringLiteral("42"));
        QVERIFY(preview.isValid());
        QCOMPARE(preview.inviterName, std::optional<QString>(QStringLiteral("Ana")));
        QCOMPARE(preview.description, std::nullopt);
        // The call goes through the shared client, so the fixture's session token travels as a
        // bearer header.
        QCOMPARE(server().requests().last().header("authorization"), "Bearer " + SessionFixture::token.toUtf8());

        // Without `data`: empty texts and the status "invalid".
        server().onJson("GET", "/api/v1/join-codes/NODATA00", 200, QJsonObject{});
        const JoinCodePreview empty = runTask(api.preview(QStringLiteral("NODATA00")));
        // A successful reply without content raises no error. It gives the same record as default
        // construction, so the caller has to ask isValid() before using it.
        QCOMPARE(empty, JoinCodePreview{});
        QVERIFY(!empty.isValid());
    }

    // The text "3" is accepted like the number, but 3.5 gives 0, not 3: a fraction is rejected
    // here rather than cut off.
    void codeInfoReadsItsCountAsAWholeNumber_data()
    {
        QTest::addColumn<QJsonValue>("uses");
        QTest::addColumn<int>("count");
        QTest::newRow("number") << QJsonValue(3) << 3;
        QTest::newRow("text") << QJsonValue(QStringLiteral("3")) << 3;
        QTest::newRow("fraction") << QJsonValue(3.5) << 0;
        QTest::newRow("null") << QJsonValue(QJsonValue::Null) << 0;
    }
    void codeInfoReadsItsCountAsAWholeNumber()
    {
        QFETCH(QJsonValue, uses);
        QFETCH(int, count);
        const JoinCodeInfo info = JoinCodeInfo::fromJson(
            {{QStringLiteral("uses_count"), uses}, {QStringLiteral("single_use"), 1}, {QStringLiteral("display_code"), "ABCD-1234"}});
        QCOMPARE(info.usesCount, count);
        QCOMPARE(info.singleUse, false);  // only the JSON value true
        // The record has no status field, so "active" is the default here, while a preview without
        // data counts as invalid.
        QCOMPARE(info.status, QStringLiteral("active"));
        QCOMPARE(info.displayCode, QStringLiteral("ABCD-1234"));
    }

    void operationsSendTheirRequests()
    {
        server().onJson("POST", "/api/v1/join-codes/ABCD1234/accept", 200,
                      QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("group_id"), 7}}}});
        // The slash in the group id must be sent as %2F so that the id stays one path segment;
        // sent raw, it would split into two and miss this prepared path. The 201 counts as success
        // like a 200.
        server().onJson("POST", "/api/v1/groups/a%2Fb/join-code/regenerate", 201,
                      QJsonObject{{QStringLiteral("data"), QJsonObject{{QStringLiteral("single_use"), true},
                                                                       {QStringLiteral("status"), QStringLiteral("used")}}}});
        JoinCodeApi api(*client);
        QCOMPARE(runTask(api.accept(QStringLiteral("ABCD1234"))), QStringLiteral("7"));
        // Accepting sends a POST without a body, since the code is already in the path.
        QCOMPARE(server().requests().last().body, QByteArray());
        const JoinCodeInfo info = runTask(api.regenerate(QStringLiteral("a/b")));
        QVERIFY(info.singleUse);
        QCOMPARE(info.status, QStringLiteral("used"));
    }

    // The message is looked up in a fixed order: meta.message, then the top-level message, then
    // the fixed text for a failed request.
    void failuresCarryTheServersMessage_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("message");
        const QString connection = join_code_texts::connectionFailed;
        QTest::newRow("422 meta message") << 422 << metaMessage(QStringLiteral("Kode sudah kedaluwarsa."))
                                          << "Kode sudah kedaluwarsa.";
        QTest::newRow("404 top-level message")
            << 404 << QJsonObject{{QStringLiteral("message"), QStringLiteral("Kode tidak ditemukan.")}}
            << "Kode tidak ditemukan.";
        QTest::newRow("meta message wins")
            << 422
            << QJsonObject{{QStringLiteral("message"), QStringLiteral("top")},
                           {QStringLiteral("meta"), QJsonObject{{QStringLiteral("message"), QStringLiteral("meta")}}}}
            << "meta";
        // A null in meta counts as no message, so the search goes on to the top-level text.
        QTest::newRow("null meta message falls back")
            << 400
            << QJsonObject{{QStringLiteral("message"), QStringLiteral("top")},
                           {QStringLiteral("meta"), QJsonObject{{QStringLiteral("message"), QJsonValue::Null}}}}
            << "top";
        QTest::newRow("no message") << 409 << QJsonObject{} << join_code_texts::requestFailed;
        QTest::newRow("401") << 401 << metaMessage(QStringLiteral("Unauthenticated.")) << "Unauthenticated.";
        // For a 503 the server's own text "down" is ignored and the user sees the connection
        // message.
        QTest::newRow("503") << 503 << metaMessage(QStringLiteral("down")) << connection;
    }
    // A 401 has two effects: the call fails with the server's message, and the session is cleared.
    // The clearing may finish after the call has failed, so it is polled for, while the other
    // statuses must leave the session alone.
    void failuresCarryTheServersMessage()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, message);
        server().onJson("GET", "/api/v1/groups/9/join-code", status, body);
        JoinCodeApi api(*client);
        QCOMPARE(failureOf(api.myCode(QStringLiteral("9"))), message);
        // The shared client starts the session expiry of a 401 by itself.
        if (status == 401)
            QTRY_VERIFY(fixture->sessionCleared());
        else
            QVERIFY(!fixture->sessionCleared());
    }

    void noServerIsAConnectionFailure()
    {
        HttpOptions options = http_recipes::screenOptions();
        // Port 1 on the local machine normally has no listener, so the connection is refused
        // without a request leaving the machine. This needs a client of its own, because the
        // fixture's client talks to the running fake server.
        options.baseUrl = QStringLiteral("http://127.0.0.1:1/api/v1");
        HttpClient closed(options);
        JoinCodeApi api(closed);
        QCOMPARE(failureOf(api.preview(QStringLiteral("ABCD1234"))), join_code_texts::connectionFailed);
    }

private:
    // Valid only between init and cleanup, because it reaches through the fixture pointer.
    FakeApiServer& server() { return fixture->server; }

    std::unique_ptr<SessionFixture> fixture;
    // Borrowed from the fixture's container and not owned here; init sets it anew before each
    // test.
    HttpClient* client = nullptr;
};

QTEST_GUILESS_MAIN(JoinCodeApiTest)
#include "tst_join_code_api.moc"
