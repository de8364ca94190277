// The two scripture clients against a real HTTP server on 127.0.0.1: what
// each operation sends, how each reply is judged, the token rules and the
// transport failures.
#include "../alkitab_test_support.h"

#include "fake_api_server.h"
#include "test_platform.h"

#include "core/config/app_env.h"
#include "core/network/http_recipes.h"
#include "features/alkitab/data/datasources/alkitab_remote_data_source.h"
#include "features/alkitab/data/datasources/archive_remote_data_source.h"
#include "features/auth/data/services/auth_token_storage.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTcpServer>
#include <QTest>

#include <chrono>
#include <functional>

using namespace std::chrono_literals;
using alkitab_test::outcomeOf;

namespace {

// Holds references, not owners, so a copy is cheap but is valid only between init() and cleanup(),
// while the fixture's two clients exist.
struct Clients
{
    AlkitabRemoteDataSource& scripture;
    ArchiveRemoteDataSource& archive;
};

using Run = std::function<QString(Clients)>;

// A result that needs no description.
const auto none = [](const auto&) { return QString(); };

// One operation: its request, its run, and its texts.
struct Operation
{
    // Carries the operation through the data table: a row stores this text and operationNamed()
    // finds the full record again from it.
    QString name;
    QByteArray method;
    // Path without the query, as the fake server matches and counts it. It has to agree with the
    // arguments hard-coded in `run`: getChapters(3) goes with "/scriptures/books/3/chapters".
    QString path;
    // Chosen by the client that runs the operation, not by the path: searchVerses lies under
    // /scriptures but goes through the archive client, so its failures are expected to start with
    // "archive ".
    bool archive;  // the archive client reads the reply ("Unauthenticated." is the session text)
    // Text in front of a transport failure; the 503 row expects the exception prefix, then this,
    // then "HTTP status 503".
    QString transportPrefix;
    // The operation's own failure text, expected when the reply parses but can't be used, as with
    // a meta status sent as the text "200".
    QString fixedText;
    QByteArray successBody;
    // The whole text from outcomeOf(), "ok" included. An empty description leaves a bare "ok" with
    // no space after it.
    QString successOutcome;
    // A body that does not fit this operation's records, and its outcome.
    QByteArray wrongShapeBody;
    // Left empty in the table when the outcome is the usual one, the exception prefix plus
    // `fixedText`; operations() fills it in. Set it by hand only where a misfit body gives another
    // result.
    QString wrongShapeOutcome;
    // Receives the clients when called instead of capturing them, because Qt Test calls a _data
    // function before init() has built any client.
    Run run;
};

// Shared by getVerses, getVersesByRange and searchVerses. It mixes kinds on purpose of the check:
// the chapter is a number, the verse a text and the paragraph mark the text "1".
const QByteArray verseList =
    R"({"data":[{"id":7,"scripture_book_id":3,"abbr":"Mzm","chapter":3,"verse":"1","text":"Pagi yang baru.","is_new_paragraph":"1"}],"meta":{"status":200}})";
// Traced from verseList through describeVerse: id 7, chapter 3, verse 1 and the text, then "t=-"
// because no title was sent and "p=1" from the mark "1".
const QString verseOutcome = QStringLiteral("ok 7:3:1:Pagi yang baru.:t=-:p=1");
// An id sent as text is refused, although other fields accept a number where a text is expected;
// records() checks the same refusal directly on the record.
const QByteArray verseWithTextId = R"({"data":[{"id":"7","chapter":3}],"meta":{"status":200}})";
// The chapter is the number 119 and the name sits in a nested book object; describeHistory turns
// this into "1/3/119 Mazmur". withoutToken() reuses it as a usable reply.
const QByteArray historyRecord =
    R"({"data":{"scripture_type_id":1,"book_id":3,"chapter":119,"book":{"name":"Mazmur"}},"meta":{"status":200}})";

// The one table behind replyCheck. It is rebuilt on each call and needs neither server nor
// clients, so a _data function can call it. Entries are aggregates, so their values must follow
// the field order of Operation.
QList<Operation> operations()
{
    using namespace alkitab_remote_data_source;
    using namespace archive_remote_data_source;
    const auto scripture = [](const Operation& o) { return QStringLiteral("alkitab ") + o.fixedText; };
    QList<Operation> list{
        {"getTypes", "GET", "/scriptures/types", false, getTypesTexts.transportPrefix, getTypesTexts.otherFailure,
         R"({"data":[{"id":1,"name":"Demo"},{"id":2,"name":7}],"meta":{"status":200}})", "ok 1:Demo,2:7",
         R"({"data":[{"id":1,"name":"Demo"},"teks"]})", {},
         [](Clients c) {
             // The second type in the success body has the number 7 as its name, which must come
             // out as text: "1:Demo,2:7".
             return outcomeOf(c.scripture.getTypes(), [](const QList<ScriptureType>& types) {
                 QStringList out;
                 for (const auto& t : types)
                     out << QStringLiteral("%1:%2").arg(t.id).arg(t.name);
                 return out.join(',');
             });
         }},
        {"getBooks", "GET", "/scriptures/books", false, getBooksTexts.transportPrefix, getBooksTexts.otherFailure,
         R"({"data":[{"id":3,"abbr":"Mzm","name":"Mazmur","extra":1}]})", "ok 3:Mzm:Mazmur",
         R"({"data":[{"id":3.5}]})", {},
         [](Clients c) {
             // The success body carries an unknown key, "extra", which must not matter, while the
             // misfit body has the id 3.5, which is not a whole number and must fail.
             return outcomeOf(c.scripture.getBooks(2), [](const QList<ScriptureBook>& books) {
                 QStringList out;
                 for (const auto& b : books)
                     out << QStringLiteral("%1:%2:%3").arg(b.id).arg(b.abbr, b.name);
                 return out.join(',');
             });
         }},
        {"getChapters", "GET", "/scriptures/books/3/chapters", false, getChaptersTexts.transportPrefix,
         getChaptersTexts.otherFailure, R"({"data":[1,2,"3a"],"meta":{"status":200}})", "ok 1|2|3a",
         // A chapter list of another kind is no list: nothing, not a failure.
         R"({"data":{"1":"a"},"meta":{"status":200}})", "ok",
         [](Clients c) {
             // Joined with a bar so the list [1,2,"3a"] shows as "1|2|3a". The misfit body yields
             // an empty list, hence an empty description and a plain "ok".
             return outcomeOf(c.scripture.getChapters(3), [](const QStringList& l) { return l.join('|'); });
         }},
        {"getVerses", "GET", "/scriptures/verses", false, getVersesTexts.transportPrefix, getVersesTexts.otherFailure,
         verseList, verseOutcome, verseWithTextId, {},
         [](Clients c) {
             // The chapter passed here need not match the chapter in the reply, since the canned
             // body is returned whatever the query says; requests() checks what is sent.
             return outcomeOf(c.scripture.getVerses(3, "119"), [](const QList<ScriptureVerse>& verses) {
                 QStringList out;
                 for (const auto& v : verses)
                     out << alkitab_test::describeVerse(v);
                 return out.join(',');
             });
         }},
        {"getVersesByRange", "GET", "/scriptures/verses/range", false, getVersesByRangeTexts.transportPrefix,
         getVersesByRangeTexts.otherFailure, verseList, verseOutcome, verseWithTextId, {},
         [](Clients c) {
             return outcomeOf(c.scripture.getVersesByRange(10, 20), [](const QList<ScriptureVerse>& verses) {
                 QStringList out;
                 for (const auto& v : verses)
                     out << alkitab_test::describeVerse(v);
                 return out.join(',');
             });
         }},
        {"getArchives", "GET", "/user/archives", true, getArchivesTexts.transportPrefix, getArchivesTexts.otherFailure,
         R"({"data":{"highlights":[{"id":9,"book_id":3,"chapter":"1","verses":[1,2],"color":4294947770}],"notes":null},"meta":{"status":200}})",
         "ok h=9:1,2:4294947770:- n=0 r=0", R"({"data":{"highlights":{},"notes":[]}})", {},
         [](Clients c) {
             // Traced for the success body: the numeric id 9, verses [1,2] and color become texts,
             // the missing abbreviation shows as "-", and null notes and an absent history both
             // count as 0. This gives "h=9:1,2:4294947770:- n=0 r=0".
             return outcomeOf(c.archive.getArchives(), [](const UserArchive& a) {
                 QStringList h;
                 for (const auto& x : a.highlights)
                     h << alkitab_test::describeHighlight(x);
                 return QStringLiteral("h=%1 n=%2 r=%3").arg(h.join(';')).arg(a.notes.size()).arg(a.history.size());
             });
         }},
        {"getLastRead", "GET", "/user/last-read", true, getLastReadTexts.transportPrefix, getLastReadTexts.otherFailure,
         historyRecord, "ok 1/3/119 Mazmur", R"({"data":[1]})", {},
         [](Clients c) {
             // A reply without a position would read "ok none", which keeps it apart from a
             // failure; withoutToken() covers that case.
             return outcomeOf(c.archive.getLastRead(), [](const std::optional<UserReadingHistory>& h) {
                 return h ? alkitab_test::describeHistory(*h) : QStringLiteral("none");
             });
         }},
        {"saveReadingHistory", "POST", "/user/reading-history", true, saveReadingHistoryTexts.transportPrefix,
         saveReadingHistoryTexts.otherFailure, historyRecord, "ok 1/3/119 Mazmur", R"({"data":[]})",
         "archive Gagal mencatat sejarah membaca.",
         [](Clients c) {
             return outcomeOf(c.archive.saveReadingHistory(3, "119", 1), &alkitab_test::describeHistory);
         }},
        {"saveHighlight", "POST", "/user/highlights", true, saveHighlightTexts.transportPrefix,
         saveHighlightTexts.otherFailure,
         R"({"data":{"id":"h1","book_id":3,"chapter":"1","verses":["1"],"color":"4294947770","book":{"abbr":"Mzm"}}})",
         "ok h1:1:4294947770:Mzm", R"({"meta":{"status":200},"data":null})", "archive Gagal menyimpan stabilo.",
         [](Clients c) {
             // The last part of the outcome, "Mzm", comes from the nested book object in the
             // reply, not from the reference passed here.
             return outcomeOf(c.archive.saveHighlight(3, "1", "4294947770", "Mzm 1:1", {"1"}),
                              &alkitab_test::describeHighlight);
         }},
        {"deleteHighlight", "DELETE", "/user/highlights", true, deleteHighlightTexts.transportPrefix,
         deleteHighlightTexts.otherFailure, R"({"meta":{"status":200},"data":null})", "ok",
         // Only the reply check: whatever `data` holds.
         R"({"data":"apa saja"})", "ok",
         [](Clients c) { return outcomeOf(c.archive.deleteHighlight(3, "1", {"1", "2"}), none); }},
        {"saveNote", "POST", "/user/notes", true, saveNoteTexts.transportPrefix, saveNoteTexts.otherFailure,
         R"({"data":{"id":5,"book_id":3,"chapter":"1","verses":["1"],"title":"Pelita","content":"Isi"}})",
         "ok 5:Pelita:Isi", R"({"data":{"id":5,"book":"Mazmur","verses":"1"}})", {},
         [](Clients c) {
             // The numeric id 5 is expected as text. The misfit body is wrong twice over: its book
             // is a text instead of an object and its verses are a text instead of a list.
             return outcomeOf(c.archive.saveNote(3, "1", "Isi", "Mzm 1:1", "Pelita", {"1"}), [](const UserNote& n) {
                 return QStringLiteral("%1:%2:%3").arg(n.id, n.title, n.content);
             });
         }},
        {"deleteNote", "DELETE", "/user/notes/n7", true, deleteNoteTexts.transportPrefix, deleteNoteTexts.otherFailure,
         R"({"meta":{"status":200}})", "ok", R"({"data":[1,2]})", "ok",
         [](Clients c) { return outcomeOf(c.archive.deleteNote("n7"), none); }},
        {"searchVerses", "GET", "/scriptures/search", true, searchVersesTexts.transportPrefix,
         searchVersesTexts.otherFailure, verseList, verseOutcome, verseWithTextId, {},
         [](Clients c) {
             return outcomeOf(c.archive.searchVerses("pagi"), [](const QList<ScriptureVerse>& verses) {
                 QStringList out;
                 for (const auto& v : verses)
                     out << alkitab_test::describeVerse(v);
                 return out.join(',');
             });
         }},
    };
    // Completes the entries that left the misfit outcome empty, so getTypes gets "alkitab " plus
    // its fixed text. Entries that state their own outcome, such as the "ok" of deleteNote, keep
    // it.
    for (Operation& o : list) {
        if (o.wrongShapeOutcome.isEmpty())
            o.wrongShapeOutcome = (o.archive ? QStringLiteral("archive ") : QStringLiteral("alkitab ")) + o.fixedText;
    }
    Q_UNUSED(scripture);
    return list;
}

// Returns a copy, as the list it searches lives only for the duration of the loop. Names must be
// unique, for the first match wins.
Operation operationNamed(const QString& name)
{
    for (const Operation& o : operations()) {
        if (o.name == name)
            return o;
    }
    // Ends the process, so a name missing from the table can't fall through to a function end
    // without a return value.
    qFatal("no such operation");
}

// A port on which nothing listens.
quint16 closedPort()
{
    // Listening without a port number lets the system pick a free one. The number is read while
    // the probe still listens; its destructor then closes the port on return, and a later
    // connection finds no listener.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost);
    return probe.serverPort();
}

// Starts from the common data source options, so whatever else they set still applies under test,
// and replaces only the address and the two timeouts. One second is well below the 10 seconds
// outcomeOf() waits, so a timeout can surface as the client's own error and not as "did not
// finish".
HttpOptions shortOptions(const QString& baseUrl)
{
    HttpOptions options = http_recipes::dataSourceOptions();
    options.baseUrl = baseUrl;
    options.connectTimeout = 1s;
    options.receiveTimeout = 1s;
    return options;
}

} // namespace

// One fake server serves the whole run, while platform, token and clients are built anew for each
// data row. That keeps a token cleared in one test from leaking into the next.
class ScriptureClientsTest : public QObject
{
    Q_OBJECT

    FakeApiServer server;
    // Owns the container that supplies the token storage, so it is created before the archive
    // client and released after it.
    std::unique_ptr<TestPlatform> platform;
    std::unique_ptr<AlkitabRemoteDataSource> scripture;
    std::unique_ptr<ArchiveRemoteDataSource> archive;

    // Reads the same provider that init() hands to the archive client, so a token saved or cleared
    // here is what that client sees on its next request.
    AuthTokenStorage& store() { return platform->container->read(auth_token_storage::authTokenStorageProvider); }
    // Dereferences both pointers, so call it only from a test body, never from a _data function.
    Clients clients() { return {*scripture, *archive}; }

private slots:
    void initTestCase()
    {
        // The server has to be started first because its address goes into the environment text
        // below. If this check fails, Qt Test skips the test functions.
        QVERIFY(server.start());
        // The environment is state shared by the whole process, so earlier values are dropped
        // before the server's address is loaded.
        AppEnv::reset();
        AppEnv::loadFromText(QByteArrayLiteral("API_BASE_URL=") + server.baseUrl().toUtf8());
    }

    void init()
    {
        // The request counts in the tests are exact, so the log must start empty for each row.
        server.clearLog();
        platform = std::make_unique<TestPlatform>();
        scripture = std::make_unique<AlkitabRemoteDataSource>(shortOptions(server.baseUrl()));
        // Takes a shared handle to the token storage, unlike the scripture client, which is built
        // from options alone and sends no token.
        archive = std::make_unique<ArchiveRemoteDataSource>(
            platform->container->readShared(auth_token_storage::authTokenStorageProvider),
            shortOptions(server.baseUrl()));
        // Run to its end before the test starts, so that archive requests already find the token;
        // requests_data() expects it as "Bearer tok-1".
        runTask(store().saveToken(QStringLiteral("tok-1")));
    }

    void cleanup()
    {
        // Undoes init() in reverse: the clients go before the platform whose container supplied
        // the token storage.
        archive.reset();
        scripture.reset();
        platform.reset();
        server.releaseWithheld();
    }

    // Every operation against every way a reply can be judged.
    void replyCheck_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        // Full outcome text, exception prefix included, so a row also checks which exception type
        // was thrown.
        QTest::addColumn<QString>("expected");

        const QByteArray json = "application/json";
        // Seventeen rows for each of the thirteen operations, 221 in all. Together they fix an
        // order of judgement: listed errors win over the message, an "exception" key fails the
        // reply even when its value is null, and a meta status overrides HTTP 200. Once meta is
        // present its own message counts, so a message beside it is ignored. HTTP 503 is a
        // transport failure even when the body claims status 200.
        for (const Operation& o : operations()) {
            const QString failure = o.archive ? QStringLiteral("archive ") : QStringLiteral("alkitab ");
            // Returns a pointer because a lambda with a deduced return type would drop the
            // reference and copy the row; the callers dereference it and stream the columns into
            // the real one. Names come out as "getTypes: success".
            const auto row = [&](const char* name) {
                return &QTest::addRow("%s: %s", qPrintable(o.name), name);
            };
            *row("success") << o.name << 200 << json << o.successBody << o.successOutcome;
            *row("errors joined in reply order")
                << o.name << 422 << json
                << QByteArray(R"({"message":"Data tidak valid.","errors":{"verses":["Ayat wajib diisi.","Ayat tidak dikenal."],"chapter":"Pasal salah."}})")
                << failure + "Ayat wajib diisi.\nAyat tidak dikenal.\nPasal salah.";
            *row("empty errors take the message")
                << o.name << 422 << json << QByteArray(R"({"message":"Data tidak valid.","errors":{}})")
                << failure + "Data tidak valid.";
            *row("exception without message")
                << o.name << 200 << json << QByteArray(R"({"exception":null,"data":[]})") << failure + "Permintaan gagal.";
            *row("meta status 404") << o.name << 200 << json
                                    << QByteArray(R"({"meta":{"status":404,"message":"Tidak ditemukan."},"data":[]})")
                                    << failure + "Tidak ditemukan.";
            *row("meta status 500 without message")
                << o.name << 200 << json << QByteArray(R"({"meta":{"status":500}})") << failure + "Permintaan gagal.";
            *row("meta status as text") << o.name << 200 << json
                                        << QByteArray(R"({"meta":{"status":"200"},"data":[]})") << failure + o.fixedText;
            // A refusal without meta is judged by its HTTP status and says
            // the server's message; a delete answered 404 has nothing left
            // to delete.
            const bool deletes = o.method == "DELETE";
            *row("404 without meta") << o.name << 404 << json << QByteArray(R"({"message":"Not Found"})")
                                     << (deletes ? QStringLiteral("ok") : failure + "Not Found");
            *row("404 without meta or message") << o.name << 404 << json << QByteArray("{}")
                                                << (deletes ? QStringLiteral("ok") : failure + "Permintaan gagal.");
            *row("422 without meta") << o.name << 422 << json << QByteArray(R"({"message":"Ditolak."})")
                                     << failure + "Ditolak.";
            *row("meta without status takes its own message")
                << o.name << 403 << json << QByteArray(R"({"message":"Dilarang.","meta":{"message":"Bukan milik Anda."}})")
                << failure + "Bukan milik Anda.";
            *row("meta status 404 with a message beside it")
                << o.name << 404 << json << QByteArray(R"({"message":"Not Found","meta":{"status":404}})")
                << failure + "Permintaan gagal.";
            *row("unauthenticated") << o.name << 401 << json << QByteArray(R"({"message":"Unauthenticated."})")
                                    << failure
                        + (o.archive ? QStringLiteral("Sesi Anda telah berakhir. Silakan login kembali.")
                                     : QStringLiteral("Unauthenticated."));
            *row("503 is a transport failure")
                << o.name << 503 << json << QByteArray(R"({"meta":{"status":200},"data":[]})")
                << failure + o.transportPrefix + "HTTP status 503";
            *row("plain text") << o.name << 200 << QByteArray("text/plain") << QByteArray("Layanan sedang dirawat")
                               << failure + "Respons server tidak valid.";
            *row("list body") << o.name << 200 << json << QByteArray("[]") << failure + "Respons server tidak valid.";
            *row("wrongly shaped") << o.name << 200 << json << o.wrongShapeBody << o.wrongShapeOutcome;
        }
    }

    // Installs the row's reply for exactly one method and path, runs the operation and compares
    // its outcome. A request to a different path would miss the handler and fail the row.
    void replyCheck()
    {
        QFETCH(QString, operation);
        QFETCH(int, status);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);

        const Operation o = operationNamed(operation);
        // Captures by value, since the handler is stored in a server that outlives this function's
        // local variables.
        server.on(o.method, o.path, [=](const RecordedRequest&) {
            FakeResponse response;
            response.status = status;
            response.body = body;
            response.contentType = contentType;
            return response;
        });
        QCOMPARE(o.run(clients()), expected);
        // One request and no more, also for the 503 and 401 rows: a client that repeated a failed
        // request would fail here.
        QCOMPARE(server.countOf(o.method, o.path), 1);
    }

    // What each operation sends: query, token and body; ids and queries are
    // percent-encoded, "+" included.
    void requests_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<QString>("path");
        // Compared in fully encoded form, so the escapes are part of the expectation.
        QTest::addColumn<QString>("query");
        // Empty means that no token may be sent, even though init() has stored one.
        QTest::addColumn<QByteArray>("authorization");
        QTest::addColumn<QByteArray>("body");
        // Compared only for rows with a body.
        QTest::addColumn<QByteArray>("contentType");

        const QByteArray bearer = "Bearer tok-1";
        const QByteArray json = "application/json";
        QTest::newRow("getTypes") << "getTypes" << "/scriptures/types" << "" << QByteArray() << QByteArray() << json;
        QTest::newRow("getBooks") << "getBooks" << "/scriptures/books" << "scripture_type_id=2" << QByteArray()
                                  << QByteArray() << json;
        QTest::newRow("getChapters") << "getChapters" << "/scriptures/books/3/chapters" << "" << QByteArray()
                                     << QByteArray() << json;
        // The chapter "1+2 a&b" becomes "1%2B2%20a%26b". A bare "&" would start a new parameter,
        // and a bare "+" is read as a space by many form decoders.
        QTest::newRow("getVerses") << "getVerses" << "/scriptures/verses" << "scripture_book_id=3&chapter=1%2B2%20a%26b"
                                   << QByteArray() << QByteArray() << json;
        QTest::newRow("getVersesByRange") << "getVersesByRange" << "/scriptures/verses/range" << "start_id=10&end_id=20"
                                          << QByteArray() << QByteArray() << json;
        QTest::newRow("getArchives") << "getArchives" << "/user/archives" << "" << bearer << QByteArray() << json;
        QTest::newRow("getLastRead") << "getLastRead" << "/user/last-read" << "" << bearer << QByteArray() << json;
        // Bodies are compared byte for byte, so key order counts. Here it is not alphabetical,
        // whereas a QJsonObject written out sorts its keys; building the body that way would break
        // this row. The chapter is sent as text, the ids as numbers.
        QTest::newRow("saveReadingHistory") << "saveReadingHistory" << "/user/reading-history" << "" << bearer
                                            << QByteArray(R"({"scripture_type_id":1,"book_id":3,"chapter":"119"})")
                                            << json;
        QTest::newRow("saveHighlight")
            << "saveHighlight" << "/user/highlights" << "" << bearer
            << QByteArray(R"({"book_id":3,"chapter":"1","verses":["1","2"],"color":"4294947770","reference":"Mzm 1:1-2"})")
            << json;
        // This DELETE names its target in a body, unlike deleteNote, which puts the id in the path
        // and sends none.
        QTest::newRow("deleteHighlight") << "deleteHighlight" << "/user/highlights" << "" << bearer
                                         << QByteArray(R"({"book_id":3,"chapter":"1","verses":["2"]})") << json;
        // Quotation marks inside the content must arrive escaped, or the body would no longer be
        // valid JSON.
        QTest::newRow("saveNote")
            << "saveNote" << "/user/notes" << "" << bearer
            << QByteArray("{\"book_id\":3,\"chapter\":\"1\",\"verses\":[\"1\"],\"reference\":\"Mzm 1:1\","
                          "\"title\":\"Judul\",\"content\":\"Isi \\\"kutip\\\"\"}")
            << json;
        // The id "a/b c+1" must stay a single path segment, so its slash is sent as %2F; left
        // bare, it would address a different path.
        QTest::newRow("deleteNote") << "deleteNote" << "/user/notes/a%2Fb%20c%2B1" << "" << bearer << QByteArray()
                                    << json;
        // Sent without the token although the archive client makes the request and a token is
        // stored.
        QTest::newRow("searchVerses") << "searchVerses" << "/scriptures/search" << "q=kasih%20%26%20damai%2B1"
                                      << QByteArray() << QByteArray() << json;
    }

    void requests()
    {
        QFETCH(QString, operation);
        QFETCH(QString, path);
        QFETCH(QString, query);
        QFETCH(QByteArray, authorization);
        QFETCH(QByteArray, body);
        QFETCH(QByteArray, contentType);

        // Answers any path, so a wrongly built one is still recorded and shows up as a readable
        // difference in the path comparison.
        for (const QByteArray method : {"GET", "POST", "DELETE"}) {
            server.onPattern(method, ".*", [](const RecordedRequest&) {
                return FakeResponse::json(200, QJsonObject{{"data", QJsonObject{}}});
            });
        }
        // Building the map sends nothing; each call runs only when picked. The arguments must
        // match the row of the same name in requests_data(). Outcomes are dropped because the
        // stock reply, an empty object, does not suit every operation; the request alone is
        // judged.
        const std::map<QString, std::function<void()>> calls{
            {"getTypes", [&] { outcomeOf(scripture->getTypes(), none); }},
            {"getBooks", [&] { outcomeOf(scripture->getBooks(2), none); }},
            {"getChapters", [&] { outcomeOf(scripture->getChapters(3), none); }},
            {"getVerses", [&] { outcomeOf(scripture->getVerses(3, "1+2 a&b"), none); }},
            {"getVersesByRange", [&] { outcomeOf(scripture->getVersesByRange(10, 20), none); }},
            {"getArchives", [&] { outcomeOf(archive->getArchives(), none); }},
            {"getLastRead", [&] { outcomeOf(archive->getLastRead(), none); }},
            {"saveReadingHistory", [&] { outcomeOf(archive->saveReadingHistory(3, "119", 1), none); }},
            {"saveHighlight",
             [&] { outcomeOf(archive->saveHighlight(3, "1", "4294947770", "Mzm 1:1-2", {"1", "2"}), none); }},
            {"deleteHighlight", [&] { outcomeOf(archive->deleteHighlight(3, "1", {"2"}), none); }},
            {"saveNote",
             [&] { outcomeOf(archive->saveNote(3, "1", "Isi \"kutip\"", "Mzm 1:1", "Judul", {"1"}), none); }},
            {"deleteNote", [&] { outcomeOf(archive->deleteNote("a/b c+1"), none); }},
            {"searchVerses", [&] { outcomeOf(archive->searchVerses("kasih & damai+1"), none); }},
        };
        // Throws for a name without an entry, so a new data row can't pass without its call.
        calls.at(operation)();

        // Must come before the access to the first request: on a mismatch it leaves the test, so
        // an empty log is never read.
        QCOMPARE(server.requests().size(), 1);
        const RecordedRequest& request = server.requests().first();
        QCOMPARE(request.path, path);
        // Full encoding keeps %20 and %2B visible; a decoded form could hide a wrongly escaped
        // character.
        QCOMPARE(request.query.query(QUrl::FullyEncoded), query);
        QCOMPARE(request.header("authorization"), authorization);
        QCOMPARE(request.body, body);
        QCOMPARE(request.header("accept"), QByteArray("application/json"));
        if (!body.isEmpty())
            QCOMPARE(request.header("content-type"), contentType);
    }

    // Without a stored token: the last-read position is none and nothing is
    // sent; the other archive requests go out without the header.
    void withoutToken()
    {
        // Removes the token that init() stored for this test.
        runTask(store().clearToken());
        server.onJson("GET", "/user/archives", 401, QJsonObject{{"message", "Unauthenticated."}});
        // A usable reply is prepared on purpose of contrast: if the client did ask, the outcome
        // would be "ok entry" and not "ok none".
        server.onJson("GET", "/user/last-read", 200, QJsonDocument::fromJson(historyRecord).object());
        server.onJson("POST", "/user/reading-history", 401, QJsonObject{{"message", "Unauthenticated."}});

        QCOMPARE(outcomeOf(archive->getLastRead(), [](const auto& h) { return h ? QStringLiteral("entry") : "none"; }),
                 QStringLiteral("ok none"));
        QCOMPARE(server.countOf("GET", "/user/last-read"), 0);
        // The server's "Unauthenticated." must be replaced by the session text, just as it is when
        // a token was sent.
        QCOMPARE(outcomeOf(archive->getArchives(), none),
                 QStringLiteral("archive Sesi Anda telah berakhir. Silakan login kembali."));
        QCOMPARE(outcomeOf(archive->saveReadingHistory(3, "1", 1), none),
                 QStringLiteral("archive Sesi Anda telah berakhir. Silakan login kembali."));
        // Counts the archive and the reading history requests; the last-read call adds none.
        QCOMPARE(server.requests().size(), 2);
        for (const RecordedRequest& request : server.requests())
            QVERIFY(request.header("authorization").isEmpty());
    }

    // Records: texts from numbers, defaults, optional fields, the paragraph
    // mark, and an archive without lists.
    void records()
    {
        // Parses a record directly, without server or client, so that a failure here points to the
        // record and not to the reply check.
        const auto verse = [](const char* text) {
            return ScriptureVerse::fromJson(QJsonDocument::fromJson(text).object());
        };
        QCOMPARE(verse(R"({"chapter":3})").chapter, QStringLiteral("3"));
        // An absent title and an empty one are different results: the first is none, the second a
        // present empty text.
        QCOMPARE(verse(R"({})").title, std::nullopt);
        QCOMPARE(verse(R"({"title":""})").title, std::optional<QString>(""));
        for (const char* yes : {R"({"is_new_paragraph":true})", R"({"is_new_paragraph":1})", R"({"is_new_paragraph":"1"})"})
            QVERIFY2(verse(yes).isNewParagraph, yes);
        // Only true, the number 1 and the text "1" set the mark; the text "true" does not, nor
        // does a missing field.
        for (const char* no : {R"({"is_new_paragraph":false})", R"({"is_new_paragraph":0})", R"({"is_new_paragraph":"0"})",
                               R"({"is_new_paragraph":"true"})", R"({})"})
            QVERIFY2(!verse(no).isNewParagraph, no);
        QVERIFY_THROWS_EXCEPTION(ScriptureFormatException, verse(R"({"id":"7"})"));

        const auto highlight = UserHighlight::fromJson(QJsonDocument::fromJson(R"({"verses":[1,2]})").object());
        // Numeric verses are read as texts, so [1,2] equals {"1","2"}.
        QCOMPARE(highlight.verses, QStringList({"1", "2"}));
        QCOMPARE(highlight.abbr, std::nullopt);
        QCOMPARE(highlight.name, std::nullopt);
        // The book must be an object when given; leaving it out, as above, is accepted and yields
        // no abbreviation and no name.
        QVERIFY_THROWS_EXCEPTION(ScriptureFormatException,
                                 UserHighlight::fromJson(QJsonDocument::fromJson(R"({"book":"Mzm"})").object()));

        // A null list, an empty list and a missing one all leave the archive equal to a default
        // one, and so does data that is itself an empty array.
        QCOMPARE(UserArchive::fromData(QJsonDocument::fromJson(R"({"highlights":null,"notes":[]})").object()),
                 UserArchive());
        QCOMPARE(UserArchive::fromData(QJsonValue(QJsonArray())), UserArchive());
    }

    // Each text field of a verse read from every kind of JSON value: a text
    // as it is, a number in its plain form, true/false, an object as compact
    // JSON; null and absent give "" (or none for the optional fields).
    void verseTextFieldsOfEveryKind_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<QString>("text");
        // Whether the field counts as given. Null does not, an empty text does; the test checks
        // this for the title only.
        QTest::addColumn<bool>("present");
        QTest::newRow("text") << QByteArray(R"("12a")") << QStringLiteral("12a") << true;
        QTest::newRow("empty text") << QByteArray(R"("")") << QString() << true;
        // In a raw literal the escapes stay as written and are decoded by the JSON parser, while
        // those in the expected text are decoded by the compiler.
        QTest::newRow("non-latin text") << QByteArray(R"("Kej \u00e9 \u05d0")") << QStringLiteral("Kej \u00e9 \u05d0") << true;
        QTest::newRow("whole number") << QByteArray("119") << QStringLiteral("119") << true;
        QTest::newRow("fraction") << QByteArray("1.5") << QStringLiteral("1.5") << true;
        QTest::newRow("true") << QByteArray("true") << QStringLiteral("true") << true;
        QTest::newRow("object") << QByteArray(R"({"a":1})") << QStringLiteral(R"({"a":1})") << true;
        QTest::newRow("null") << QByteArray("null") << QString() << false;
        // A null byte array stands for "no such key" and differs from the row above, whose four
        // bytes spell a JSON null.
        QTest::newRow("absent") << QByteArray() << QString() << false;
    }

    void verseTextFieldsOfEveryKind()
    {
        QFETCH(QByteArray, value);
        QFETCH(QString, text);
        QFETCH(bool, present);
        for (const char* key : {"abbr", "chapter", "verse", "text", "title", "reference"}) {
            // Builds an object with this one key, for example {"chapter":119}, or an empty object
            // for the absent row. The value is inserted as raw JSON, so a text has to bring its
            // own quotes.
            const QByteArray json = value.isNull() ? QByteArray("{}") : "{\"" + QByteArray(key) + "\":" + value + "}";
            const ScriptureVerse verse = ScriptureVerse::fromJson(QJsonDocument::fromJson(json).object());
            // Title and reference are optional, so they are read through accessors that give ""
            // for none; the other four are plain texts.
            const QString read = QString::fromUtf8(key) == u"title" ? verse.titleText()
                               : QString::fromUtf8(key) == u"reference" ? verse.referenceText()
                               : QString::fromUtf8(key) == u"abbr" ? verse.abbr
                               : QString::fromUtf8(key) == u"chapter" ? verse.chapter
                               : QString::fromUtf8(key) == u"verse" ? verse.verse
                                                                     : verse.text;
            // Shows the JSON on failure, which names the key at fault; a comparison of the two
            // texts alone would not tell which of the six it was.
            QVERIFY2(read == text, json.constData());
            if (QByteArray(key) == "title")
                QVERIFY2(verse.hasTitle() == present, json.constData());
        }
    }

    void unreachableServer()
    {
        // Uses its own client on a closed port, leaving the fixture's clients and the fake server
        // out of the test.
        AlkitabRemoteDataSource unreachable(shortOptions(QStringLiteral("http://127.0.0.1:%1").arg(closedPort())));
        const QString outcome = outcomeOf(unreachable.getVerses(1, "1"), none);
        // Only the beginning is compared, the exception prefix, the operation's transport text and
        // "Connection failed"; whatever detail follows is left open.
        QVERIFY2(outcome.startsWith("alkitab Gagal memuat ayat Alkitab: Connection failed"), qPrintable(outcome));
    }
};

// Creates an application object without a GUI, enough for the event loop that the network calls
// and the waiting in outcomeOf() need.
QTEST_GUILESS_MAIN(ScriptureClientsTest)
#include "tst_scripture_clients.moc"
