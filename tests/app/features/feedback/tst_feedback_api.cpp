// The feedback client against the fake server: how every reply reads
// (success, refusals, wrong shapes, 500 and a time-out), the bodies it sends
// (the ticket's JSON, the multipart parts of images and messages), and the
// token read anew for every request.
#include "multipart_reader.h"
#include "session_fixture.h"
#include "task_runner.h"

#include "features/feedback/data/feedback_api.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QTest>

using namespace std::chrono_literals;

namespace {

// The prefix is also joined into the patterns given to onPattern, so it must stay free of
// characters that have a meaning in a regular expression.
const QString base = QStringLiteral("/api/v1/feedbacks");

FakeResponse dataReply(const QJsonValue& data)
{
    return FakeResponse::json(200, QJsonObject{{"data", data}});
}

// Turns the outcome of a call into text that one comparison can check. Only FeedbackException is
// caught, so an exception of another type is not taken for a refusal. The marker for success is
// not an empty string, so a failure with an empty message still shows as a failure.
QString failureOf(const std::function<void()>& call)
{
    try {
        call();
    } catch (const FeedbackException& failure) {
        return failure.message();
    }
    return QStringLiteral("<no failure>");
}

// A file that cannot be written is a broken setup and not a test result, so qFatal ends the whole
// program. The QFile closes when the function returns, which flushes the bytes before the caller
// uses the path.
QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// A body that does not parse as multipart ends the program through qFatal, so callers can use the
// parts without checking. It also means that each use of this helper asserts the content type.
QList<multipart_reader::Part> partsOf(const RecordedRequest& request)
{
    const auto parts = multipart_reader::read(request.header("content-type"), request.body);
    if (!parts)
        qFatal("not a multipart body");
    return *parts;
}

} // namespace

// The tests that send requests each build their own SessionFixture, whose server answers with the
// routes set up in the test and records what arrives. Request counts and positions therefore start
// from zero in each test and each data row. The client is built from the fixture's container, and
// runTask waits for each call to finish before the checks.
class FeedbackApiTest : public QObject
{
    Q_OBJECT
private slots:
    // Every operation reads one reply the same way; the table holds the
    // edge cases of that reading.
    void repliesRead_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("failure");  // "" when the call succeeds

        QTest::newRow("list: a list of objects") << "list" << 200 << QByteArray("{\"data\":[{\"id\":1},{\"id\":2}]}") << "";
        QTest::newRow("list: data not a list") << "list" << 200 << QByteArray("{\"data\":{\"id\":1}}") << "Terjadi kesalahan.";
        // One bad item fails the whole list; the good record before it is not returned on its own.
        QTest::newRow("list: an item not an object") << "list" << 200 << QByteArray("{\"data\":[{\"id\":1},3]}") << "Terjadi kesalahan.";
        QTest::newRow("detail: an object") << "detail" << 200 << QByteArray("{\"data\":{\"id\":7}}") << "";
        // Success is not tied to 200 alone, but the shape of the body still decides: the next rows
        // have status 200 and fail.
        QTest::newRow("detail: 201 counts as success") << "detail" << 201 << QByteArray("{\"data\":{\"id\":7}}") << "";
        QTest::newRow("detail: data a list") << "detail" << 200 << QByteArray("{\"data\":[]}") << "Terjadi kesalahan.";
        QTest::newRow("detail: 2xx body a list") << "detail" << 200 << QByteArray("[{\"data\":{}}]") << "Terjadi kesalahan.";
        QTest::newRow("detail: 2xx body text") << "detail" << 200 << QByteArray("\"ok\"") << "Terjadi kesalahan.";
        // When both messages are present, the one inside meta wins over the one at the top level.
        QTest::newRow("close: meta message") << "close" << 404
                                             << QByteArray("{\"meta\":{\"message\":\"Tidak ditemukan.\"},\"message\":\"x\"}")
                                             << "Tidak ditemukan.";
        QTest::newRow("close: meta not an object, top-level message")
            << "close" << 403 << QByteArray("{\"meta\":\"no\",\"message\":\"Dilarang.\"}") << "Dilarang.";
        // A null counts as no message, so reading goes on to the top level instead of giving an
        // empty text.
        QTest::newRow("close: null meta message falls to top level")
            << "close" << 400 << QByteArray("{\"meta\":{\"message\":null},\"message\":\"Atas.\"}") << "Atas.";
        QTest::newRow("reopen: 401 with the server's words")
            << "reopen" << 401 << QByteArray("{\"message\":\"Unauthenticated.\"}") << "Unauthenticated.";
        // With no message in either place the client falls back to its own general text, the same
        // one it uses for wrong shapes.
        QTest::newRow("reopen: 401 without words") << "reopen" << 401 << QByteArray("{}") << "Terjadi kesalahan.";
        QTest::newRow("send: 422 meta message") << "send" << 422
                                                << QByteArray("{\"meta\":{\"message\":\"Pesan kosong.\"},\"errors\":{}}")
                                                << "Pesan kosong.";
        QTest::newRow("send: refusal body not an object") << "send" << 400 << QByteArray("[1]") << "Terjadi kesalahan.";
    }
    void repliesRead()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, failure);
        SessionFixture session;
        const FakeResponse reply = FakeResponse::text(status, body, "application/json");
        session.server.on("GET", base, [reply](const RecordedRequest&) { return reply; });
        session.server.onPattern("GET", base + "/\\d+", [reply](const RecordedRequest&) { return reply; });
        // The word after the id may be close, reopen or messages, so this one route serves all
        // three posting operations. Each row makes one call, and the same reply can stand behind
        // all the routes.
        session.server.onPattern("POST", base + "/\\d+/[a-z]+", [reply](const RecordedRequest&) { return reply; });
        FeedbackApi api(session.container());

        // The last branch takes any name not listed above it, so a new operation in the table
        // needs its own branch or it would run sendMessage. The tasks run inside the lambda
        // because failureOf sees only what is thrown during the call.
        const QString outcome = failureOf([&] {
            if (operation == "list")
                runTask(api.list(QStringLiteral("mine")));
            else if (operation == "detail")
                runTask(api.detail(7));
            else if (operation == "close")
                runTask(api.setClosed(7, true));
            else if (operation == "reopen")
                runTask(api.setClosed(7, false));
            else
                runTask(api.sendMessage(7, QStringLiteral("halo"), std::nullopt));
        });
        QCOMPARE(outcome, failure.isEmpty() ? QStringLiteral("<no failure>") : failure);
        // The client has no session handling: a 401 leaves the session alone.
        QVERIFY(!session.sessionCleared());
    }

    // 500 and above and a time-out fail with the HTTP client's own words,
    // never the server's message.
    void serverFailuresAndTimeOutsUseTheClientsWords_data()
    {
        // Status 0 is no HTTP status; it marks the row whose reply is withheld. An empty failure
        // means that the exact wording is left open and only the general checks below apply.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");
        QTest::newRow("500") << 500 << "";
        QTest::newRow("503") << 503 << "";
        QTest::newRow("time-out") << 0 << "Connection timed out";
    }
    void serverFailuresAndTimeOutsUseTheClientsWords()
    {
        QFETCH(int, status);
        QFETCH(QString, failure);
        SessionFixture session;
        // The body has the shape whose message is shown for a 4xx reply, so this text in the
        // outcome would prove that the client had read a 5xx body.
        const QJsonObject body{{"meta", QJsonObject{{"message", "Server sedang sibuk."}}}};
        if (status == 0)
            session.server.on("GET", base, [](const RecordedRequest&) { return FakeResponse::withheld(); });
        else
            session.server.onJson("GET", base, status, body);
        HttpOptions options = FeedbackApi::clientOptions();
        // The client's own limit is 60s. The short one lets the withheld reply time out quickly,
        // while the other settings stay those of the real client.
        options.receiveTimeout = 300ms;
        FeedbackApi api(session.container(), options);

        const QString outcome = failureOf([&] { runTask(api.list(QStringLiteral("all"))); });
        QVERIFY(outcome != QStringLiteral("<no failure>"));
        // Both texts are ruled out: the server's message, and the general one used when a reply
        // was read but had no usable message.
        QVERIFY2(outcome != QStringLiteral("Server sedang sibuk.") && outcome != QStringLiteral("Terjadi kesalahan."),
                 qPrintable(outcome));
        if (!failure.isEmpty())
            QCOMPARE(outcome, failure);
    }

    // Statuses up to 499 must pass the status test so that a refusal comes back as a reply whose
    // message can be read; from 500 on the HTTP client itself fails. The only fixed header is
    // Accept, so the token cannot be frozen into the options and has to be added for each request.
    void theClientKeepsToItsOwnRecipe()
    {
        const HttpOptions options = FeedbackApi::clientOptions();
        QCOMPARE(options.receiveTimeout, std::optional<std::chrono::milliseconds>(60s));
        QCOMPARE(options.connectTimeout, std::optional<std::chrono::milliseconds>(30s));
        QCOMPARE(options.headers.size(), 1);
        QCOMPARE(options.headers.first().first, QByteArray("Accept"));
        QCOMPARE(options.headers.first().second, QByteArray("application/json"));
        QVERIFY(options.interceptors.empty());
        QVERIFY(options.pinnedSha256.isEmpty());
        QVERIFY(options.statusTest(499));
        QVERIFY(!options.statusTest(500));
    }

    // The nested user object must arrive as a nested QVariantMap, not as text or a JSON value. The
    // scope given to list() travels in the query string, and the token as a Bearer header.
    void listAsksForTheScopeAndCopiesTheRecords()
    {
        SessionFixture session;
        session.server.on("GET", base, [](const RecordedRequest&) {
            return dataReply(QJsonArray{QJsonObject{{"id", 3}, {"title", "A"}, {"user", QJsonObject{{"name", "Sari"}}}}});
        });
        FeedbackApi api(session.container());
        const QList<QVariantMap> records = runTask(api.list(QStringLiteral("all")));
        QCOMPARE(records.size(), 1);
        QCOMPARE(records.first().value("title").toString(), QStringLiteral("A"));
        QCOMPARE(records.first().value("user").toMap().value("name").toString(), QStringLiteral("Sari"));
        const RecordedRequest request = session.server.requestsTo(base).first();
        QCOMPARE(request.query.queryItemValue("scope"), QStringLiteral("all"));
        QCOMPARE(request.header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        QCOMPARE(request.header("accept"), QByteArray("application/json"));
    }

    // The ticket first, then its images one at a time; unreadable files and
    // refused uploads are counted, never raised.
    void createUploadsEachImageAndCountsFailures_data()
    {
        QTest::addColumn<QStringList>("files");       // "" names a file that cannot be read
        QTest::addColumn<QList<int>>("uploadStatus");  // per upload that reaches the server
        QTest::addColumn<int>("failures");
        QTest::addColumn<int>("uploads");
        QTest::newRow("no images") << QStringList{} << QList<int>{} << 0 << 0;
        // The unreadable file counts as a failure but sends nothing: three files give one failure
        // and two uploads, and c.jpg is still sent after the gap.
        QTest::newRow("second unreadable") << QStringList{"a.jpg", "", "c.jpg"} << QList<int>{201, 201} << 1 << 2;
        // A 422 and a 500 take different ways through the client, yet each adds one failure, and
        // the images after them are still uploaded.
        QTest::newRow("two of five refused")
            << QStringList{"1.jpg", "2.jpg", "3.jpg", "4.jpg", "5.jpg"} << QList<int>{201, 422, 201, 500, 201} << 2 << 5;
    }
    void createUploadsEachImageAndCountsFailures()
    {
        QFETCH(QStringList, files);
        QFETCH(QList<int>, uploadStatus);
        QFETCH(int, failures);
        QFETCH(int, uploads);
        SessionFixture session;
        QTemporaryDir dir;
        QStringList paths;
        // An empty name becomes a path in the fresh directory that is not written, so opening it
        // fails. The other files hold their own name as content, which lets each upload be traced
        // back to its file.
        for (const QString& name : files)
            paths << (name.isEmpty() ? dir.filePath("missing.jpg") : writeFile(dir, name, "jpeg:" + name.toUtf8()));
        session.server.on("POST", base, [](const RecordedRequest&) {
            return FakeResponse::json(201, QJsonObject{{"data", QJsonObject{{"id", 41}}}});
        });
        // The counter lives behind a shared pointer because the handler has to keep its place
        // between requests, and a lambda that is not mutable cannot change a plain captured copy.
        auto answered = std::make_shared<int>(0);
        session.server.onPattern("POST", base + "/41/images", [uploadStatus, answered](const RecordedRequest&) {
            // Statuses are dealt out in the order the uploads arrive. Past the end of the list the
            // answer is 201, so an upload too many shows up in the request count and not as an
            // extra failure.
            const int status = uploadStatus.value((*answered)++, 201);
            return FakeResponse::json(status, QJsonObject{{"data", QJsonObject{}}});
        });
        FeedbackApi api(session.container());

        // create() returns the number of images that failed. A ticket that was saved counts as
        // success even if some of its images were lost.
        QCOMPARE(runTask(api.create(QStringLiteral("Judul"), QStringLiteral("Isi"), paths)), failures);
        const QList<RecordedRequest> requests = session.server.requests();
        // One request for the ticket plus one per readable file; an unreadable file leaves no
        // trace on the server.
        QCOMPARE(requests.size(), 1 + uploads);
        // The bytes are compared as they are, so the order of the keys matters too. QJsonObject
        // sorts its keys and would put description before title.
        QCOMPARE(requests.first().body, QByteArray("{\"title\":\"Judul\",\"description\":\"Isi\"}"));
        QCOMPARE(requests.first().header("content-type"), QByteArray("application/json"));
        int upload = 0;
        // The upload index moves on only for readable files. For a.jpg, an unreadable one and
        // c.jpg, requests 1 and 2 are matched with a.jpg and c.jpg, which also checks that the
        // order of the files is kept.
        for (const QString& name : files) {
            if (name.isEmpty())
                continue;
            const RecordedRequest& request = requests.at(1 + upload++);
            QCOMPARE(request.path, QStringLiteral("/api/v1/feedbacks/41/images"));
            QCOMPARE(request.header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
            const QList<multipart_reader::Part> parts = partsOf(request);
            QCOMPARE(parts.size(), 1);
            QCOMPARE(parts.first().name, QStringLiteral("image"));
            QCOMPARE(parts.first().fileName, std::optional<QString>(name));
            QCOMPARE(parts.first().data, "jpeg:" + name.toUtf8());
            QCOMPARE(parts.first().contentType, QByteArray("image/jpeg"));
        }
    }

    // A 201 is not enough by itself: the image path is built from the ticket's id, so the id has
    // to be a whole JSON number. The text "41" and the number 4.5 are refused rather than
    // converted.
    void createFailsWhenTheTicketIsRefusedAndUploadsNothing_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("failure");
        QTest::newRow("422") << 422 << QJsonObject{{"meta", QJsonObject{{"message", "Judul terlalu panjang."}}}}
                             << "Judul terlalu panjang.";
        QTest::newRow("no id") << 201 << QJsonObject{{"data", QJsonObject{{"ok", true}}}} << "Terjadi kesalahan.";
        QTest::newRow("id as text") << 201 << QJsonObject{{"data", QJsonObject{{"id", "41"}}}} << "Terjadi kesalahan.";
        QTest::newRow("fractional id") << 201 << QJsonObject{{"data", QJsonObject{{"id", 4.5}}}} << "Terjadi kesalahan.";
    }
    void createFailsWhenTheTicketIsRefusedAndUploadsNothing()
    {
        QFETCH(int, status);
        QFETCH(QJsonObject, body);
        QFETCH(QString, failure);
        SessionFixture session;
        QTemporaryDir dir;
        session.server.onJson("POST", base, status, body);
        FeedbackApi api(session.container());
        // The image is a readable file, so nothing but the failed ticket can keep it from being
        // uploaded.
        const QString outcome = failureOf(
            [&] { runTask(api.create(QStringLiteral("J"), QStringLiteral("I"), {writeFile(dir, "a.jpg", "x")})); });
        QCOMPARE(outcome, failure);
        // The one request is the ticket itself; no upload was tried with a missing or guessed id.
        QCOMPARE(session.server.requests().size(), 1);
    }

    // Empty content leaves the part out altogether instead of sending an empty one. When both are
    // given, the text comes before the image. A message with text alone still goes out as
    // multipart, since partsOf accepts nothing else.
    void messagesCarryOnlyTheirParts_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("withImage");
        QTest::addColumn<QStringList>("names");
        QTest::newRow("text only") << "Halo admin" << false << QStringList{"content"};
        QTest::newRow("image only") << "" << true << QStringList{"image"};
        QTest::newRow("both") << "Lihat" << true << QStringList{"content", "image"};
    }
    void messagesCarryOnlyTheirParts()
    {
        QFETCH(QString, content);
        QFETCH(bool, withImage);
        QFETCH(QStringList, names);
        SessionFixture session;
        QTemporaryDir dir;
        session.server.onPattern("POST", base + "/9/messages",
                                 [](const RecordedRequest&) { return dataReply(QJsonObject{{"id", 1}}); });
        FeedbackApi api(session.container());
        const std::optional<QString> image =
            withImage ? std::optional<QString>(writeFile(dir, "shot.jpg", "JPEG")) : std::nullopt;
        runTask(api.sendMessage(9, content, image));

        const QList<multipart_reader::Part> parts = partsOf(session.server.requests().last());
        QStringList seen;
        for (const auto& part : parts)
            seen << part.name;
        // This comparison covers missing, extra and reordered parts. The checks below may
        // therefore skip a part that is not there without hiding its loss.
        QCOMPARE(seen, names);
        if (const auto text = multipart_reader::find(parts, "content"))
            QCOMPARE(QString::fromUtf8(text->data), content);
        if (const auto file = multipart_reader::find(parts, "image")) {
            QCOMPARE(file->fileName, std::optional<QString>(QStringLiteral("shot.jpg")));
            QCOMPARE(file->data, QByteArray("JPEG"));
        }
    }

    // The flag passed to setClosed chooses the path and is not sent in the body, which stays
    // empty.
    void closingAndReopeningPostToTheirPaths()
    {
        SessionFixture session;
        session.server.onPattern("POST", base + "/5/(close|reopen)", [](const RecordedRequest& request) {
            // The reply takes is_closed from the word in the path, so a call that went to the
            // wrong path would return the wrong value.
            return dataReply(QJsonObject{{"id", 5}, {"is_closed", request.match.captured(1) == "close"}});
        });
        FeedbackApi api(session.container());
        QCOMPARE(runTask(api.setClosed(5, true)).value("is_closed").toBool(), true);
        QCOMPARE(runTask(api.setClosed(5, false)).value("is_closed").toBool(), false);
        QCOMPARE(session.server.requests().at(0).path, QStringLiteral("/api/v1/feedbacks/5/close"));
        QCOMPARE(session.server.requests().at(1).path, QStringLiteral("/api/v1/feedbacks/5/reopen"));
        QVERIFY(session.server.requests().at(0).body.isEmpty());
    }

    // Both calls use the same FeedbackApi, with a new token saved in between. A client that kept
    // the token from its construction or from its first request would send the old one again.
    void everyRequestReadsTheTokenAnew()
    {
        SessionFixture session;
        // An empty object is enough as data, because detail() only needs an object and this test
        // looks at the headers.
        session.server.onPattern("GET", base + "/\\d+", [](const RecordedRequest&) { return dataReply(QJsonObject{}); });
        FeedbackApi api(session.container());
        runTask(api.detail(1));
        runTask(session.store().saveToken(QStringLiteral("second-token")));
        runTask(api.detail(2));
        QCOMPARE(session.server.requests().at(0).header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        QCOMPARE(session.server.requests().at(1).header("authorization"), QByteArray("Bearer second-token"));
        QCOMPARE(session.server.requests().at(1).path, QStringLiteral("/api/v1/feedbacks/2"));
    }
};

// QTEST_MAIN creates the application object before the test slots run. The moc include has to
// follow the class, since it holds the code generated for its Q_OBJECT.
QTEST_MAIN(FeedbackApiTest)
#include "tst_feedback_api.moc"
