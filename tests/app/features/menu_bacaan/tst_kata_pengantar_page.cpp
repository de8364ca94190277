// The introductions list: the preview of a content, the cards (title or
// "Tanpa judul", emoji, days label) in the server's order, the empty and
// error texts, the form opened from a card or the add action and the reload
// after a form that closes with true; a page closed while it loads.
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "features/menu_bacaan/presentation/screens/tambah_kata_pengantar_args.h"
#include "features/menu_bacaan/presentation/screens/kata_pengantar_page.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QTest>

namespace {

// Used both to register the reply and to look up the recorded requests, so the two cannot drift
// apart.
const QString listPath = QStringLiteral("/api/v1/admin/kata-pengantars");

// Each record covers other cases: a title with spaces around it, a title of spaces only with
// days_before as a string and an empty icon, and a record with neither title nor icon. The ids 4,
// 2, 9 are in no sorted order, so a list sorted by id would be noticed.
QJsonArray introductions()
{
    return QJsonArray{
        QJsonObject{{"id", 4}, {"menu_id", 1}, {"title", "  Tata Tertib  "}, {"days_before", 7}, {"icon", "\U0001F44B"},
                    {"content", "<b>Halo</b>&amp;dunia"}},
        QJsonObject{{"id", 2}, {"menu_id", 1}, {"title", "   "}, {"days_before", "3"}, {"icon", ""}},
        QJsonObject{{"id", 9}, {"menu_id", 1}, {"days_before", 1}, {"content", "Besok mulai."}},
    };
}

// Holds the page state with the session it works on. The session comes first, so it is destroyed
// after the state, which was built with its container, navigator and notices.
struct ListScreen
{
    SessionFixture session;
    std::unique_ptr<KataPengantarPageState> state;

    explicit ListScreen(int status = 200, const QJsonValue& body = QJsonObject{{"data", introductions()}})
    {
        // The reply has to be registered before the state is made, because making the state
        // already starts the load.
        session.server.onJson("GET", listPath, status, body);
        auto& navigator = session.platform.navigator;
        const PageId id = navigator.startWith(Route(routes::kataPengantar));
        state = std::make_unique<KataPengantarPageState>(session.container(), navigator, session.platform.notices);
        state->setPageId(id);
    }

    // Waits only for the end of loading, up to 10 seconds. It is true after a failed load as well,
    // so callers check error() or the cards themselves.
    bool loaded() { return QTest::qWaitFor([&] { return !state->isLoading(); }, 10000); }
    QString base() const { return session.server.baseUrl() + QStringLiteral("/api/v1"); }
};

} // namespace

class KataPengantarPageTest : public QObject
{
    Q_OBJECT
private slots:
    void thePreviewReplacesEachTagAndEntityWithOneSpace_data()
    {
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("preview");
        // The two tags and the entity each become a space, giving " Salam", two spaces and
        // "damai". Trimming removes the first space, and the two inner ones stay.
        QTest::newRow("a bold word, an entity, a word") << "<b>Salam</b>&nbsp;damai" << "Salam  damai";
        QTest::newRow("ends trimmed, inner spaces kept") << "<p> a  b </p>" << "a  b";
        QTest::newRow("tags with attributes") << "<span style=\"color:#F44336\">merah</span>!" << "merah !";
        // An entity needs its closing semicolon, so this text comes through unchanged.
        QTest::newRow("an & without ; stays") << "roti & anggur" << "roti & anggur";
        QTest::newRow("a < without > stays") << "1 < 2" << "1 < 2";
        // The opening tag becomes the space after the newline, and the space left by the closing
        // tag is trimmed: "a\n b".
        QTest::newRow("newlines are kept inside") << "a\n<b>b</b>" << "a\n b";
        QTest::newRow("only tags: empty") << "<b></b><i> </i>" << "";
        QTest::newRow("empty") << "" << "";
    }

    void thePreviewReplacesEachTagAndEntityWithOneSpace()
    {
        QFETCH(QString, content);
        QFETCH(QString, preview);
        QCOMPARE(kata_pengantar_page::stripHtmlTags(content), preview);
    }

    void cardsFollowTheServersOrder()
    {
        ListScreen screen;
        // No event loop has run since the construction, so the load is still open here.
        QVERIFY(screen.state->isLoading());
        QVERIFY(screen.loaded());
        QCOMPARE(screen.state->error(), QString());
        const auto rows = screen.state->cards().rows();
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows.at(0).title, QStringLiteral("Tata Tertib"));
        QVERIFY(!rows.at(0).untitled);
        QCOMPARE(rows.at(0).emoji, QStringLiteral("\U0001F44B"));
        // "<b>Halo</b>&amp;dunia" has a closing tag and an entity between the words, hence two
        // spaces. The entity is replaced and not decoded, so no & appears.
        QCOMPARE(rows.at(0).preview, QStringLiteral("Halo  dunia"));
        QCOMPARE(rows.at(0).daysLabel, QStringLiteral("H-7 Sebelum Mulai"));
        // Spaces only, or no title at all: "Tanpa judul" (muted); no icon: the open book.
        QCOMPARE(rows.at(1).title, QStringLiteral("Tanpa judul"));
        QVERIFY(rows.at(1).untitled);
        QCOMPARE(rows.at(1).emoji, QStringLiteral("\U0001F4D6"));
        // This record has no content key, which must give an empty preview and not an error.
        QCOMPARE(rows.at(1).preview, QString());
        // days_before is the string "3" in this record and must give the same kind of label as the
        // number 7 above.
        QCOMPARE(rows.at(1).daysLabel, QStringLiteral("H-3 Sebelum Mulai"));
        QCOMPARE(rows.at(2).title, QStringLiteral("Tanpa judul"));
        QCOMPARE(rows.at(2).emoji, QStringLiteral("\U0001F4D6"));
        const auto request = screen.session.server.requestsTo(listPath).first();
        QCOMPARE(request.query.queryItemValue("menu_id"), QStringLiteral("1"));
        QCOMPARE(request.header("authorization"), QByteArray("Bearer ") + SessionFixture::token.toUtf8());
    }

    void theListTellsWhatWentWrong_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("body");
        QTest::addColumn<QString>("error");
        QTest::addColumn<bool>("empty");
        QTest::newRow("no data: empty") << 200 << QJsonValue(QJsonObject{}) << "" << true;
        QTest::newRow("an empty list") << 200 << QJsonValue(QJsonObject{{"data", QJsonArray{}}}) << "" << true;
        // The body holds three good records, yet only the status decides: the list stays empty. %1
        // is filled in later with the base address, which is known only once the fake server runs.
        QTest::newRow("201: its status and the server")
            << 201 << QJsonValue(QJsonObject{{"data", introductions()}}) << "Gagal memuat data: 201\nAPI: %1" << true;
        // The ending "Error: " marks a text that is only a beginning; the test then asks for more
        // text after it.
        QTest::newRow("401: unreachable, with the failure")
            << 401 << QJsonValue(QJsonObject{}) << "Tidak dapat terhubung ke server.\nAPI: %1\nError: " << true;
        QTest::newRow("500: unreachable, with the failure")
            << 500 << QJsonValue(QJsonObject{}) << "Tidak dapat terhubung ke server.\nAPI: %1\nError: " << true;
    }

    void theListTellsWhatWentWrong()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, body);
        QFETCH(QString, error);
        QFETCH(bool, empty);
        ListScreen screen(status, body);
        QVERIFY(screen.loaded());
        // arg() is called only when there is a %1, since QString warns about a missing place
        // marker.
        const QString expected = error.contains("%1") ? error.arg(screen.base()) : error;
        // Every string starts with the empty string, so an expected empty error needs its own
        // isEmpty() check.
        QVERIFY2(expected.isEmpty() ? screen.state->error().isEmpty() : screen.state->error().startsWith(expected),
                 qPrintable(screen.state->error()));
        if (expected.endsWith("Error: "))
            QVERIFY(screen.state->error().size() > expected.size());
        else
            QCOMPARE(screen.state->error(), expected);
        QCOMPARE(screen.state->isEmpty(), empty);
        // A failed load is told in the page itself: no notice appears, and even the 401 leaves the
        // session in place.
        QVERIFY(screen.session.platform.notices.texts().isEmpty());
        QVERIFY(!screen.session.sessionCleared());
        QCOMPARE(screen.state->texts().value("empty").toString(), QStringLiteral("Belum ada data Kata Pengantar."));
    }

    void aFormClosedWithTrueReloadsTheList_data()
    {
        QTest::addColumn<int>("card"); // -1: the add action
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<int>("loads");
        // The loads column counts all list requests, the first load included, so 2 means one
        // reload and 1 means none.
        QTest::newRow("add, saved") << -1 << QVariant(true) << 2;
        QTest::newRow("add, cancelled") << -1 << QVariant() << 1;
        QTest::newRow("a card, deleted") << 1 << QVariant(true) << 2;
        QTest::newRow("a card, closed") << 1 << QVariant() << 1;
    }

    void aFormClosedWithTrueReloadsTheList()
    {
        QFETCH(int, card);
        QFETCH(QVariant, result);
        QFETCH(int, loads);
        ListScreen screen;
        QVERIFY(screen.loaded());
        auto& navigator = screen.session.platform.navigator;
        if (card < 0)
            screen.state->add();
        else
            screen.state->open(card);
        QCOMPARE(navigator.kinds(), QStringList{"push"});
        // Copied before the pop, so the checks on its arguments do not depend on what the
        // navigator keeps.
        const Route pushed = navigator.operations.first().route;
        QCOMPARE(pushed.name, routes::tambahKataPengantar);
        const auto args = TambahKataPengantarArgs::fromArguments(pushed.arguments);
        // The add action passes no item. Card 1 is the second record of the server's order, which
        // has id 2.
        if (card < 0)
            QVERIFY(!args.item);
        else
            QCOMPARE(args.item->value("id").toInt(), 2);
        // Closes the form with the row's result, which is what the page waits for after its push.
        navigator.pop(result);
        // When one load is expected, the count below is right from the start and would pass at
        // once. The pause gives an unwanted reload time to reach the server.
        QTest::qWait(50);
        QTRY_COMPARE(screen.session.server.requestsTo(listPath).size(), loads);
        // The request is counted before its reply has been handled, so the reload must end before
        // the cards are read.
        QVERIFY(screen.loaded());
        QCOMPARE(screen.state->cards().rows().size(), 3);
    }

    void aPageClosedWhileLoadingShowsNothing()
    {
        SessionFixture session;
        // The server records the request but holds the reply until releaseWithheld(), which keeps
        // the load open for as long as the test needs.
        session.server.on("GET", listPath, [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, QJsonObject{{"data", introductions()}}));
        });
        session.platform.navigator.startWith(Route(routes::kataPengantar));
        auto state = std::make_unique<KataPengantarPageState>(session.container(), session.platform.navigator,
                                                              session.platform.notices);
        // The request must have arrived before the state goes; otherwise there would be no call in
        // progress to test.
        QTRY_COMPARE(session.server.withheldCount(), 1);
        // The state is destroyed first and the reply is released after it. The 100 ms that follow
        // let a late continuation run, so that its notice or navigation would show in the checks.
        state.reset();
        session.server.releaseWithheld();
        QTest::qWait(100);
        QVERIFY(session.platform.notices.texts().isEmpty());
        QVERIFY(session.platform.navigator.operations.isEmpty());
    }
};

QTEST_MAIN(KataPengantarPageTest)
#include "tst_kata_pengantar_page.moc"
