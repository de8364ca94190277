// The three join-code pages over the fake server: what a code's status shows
// and its acceptance, the share page's texts and its new code, and the join
// page's typed and scanned codes (through the QR image and the scanner's
// decoder when there is no camera).
#include "features/group/presentation/join/join_code_detail_screen.h"
#include "features/group/presentation/join/join_code_share_screen.h"
#include "features/group/presentation/join/join_group_screen.h"

#include "core/navigation/app_routes.h"
#include "core/navigation/themed_notices.h"
#include "core/widgets/qr_image.h"
#include "core/widgets/qr_scanner.h"
#include "session_fixture.h"

#include <QJsonObject>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

namespace {

// The paths carry the same values that the tests give the screens: code ABCD1234 for the detail
// page and group id 7 for the share page. Changing one side alone leaves the scripted replies
// unmatched.
const QString previewPath = QStringLiteral("/api/v1/join-codes/ABCD1234");
const QString acceptPath = QStringLiteral("/api/v1/join-codes/ABCD1234/accept");
const QString codePath = QStringLiteral("/api/v1/groups/7/join-code");
const QString regeneratePath = QStringLiteral("/api/v1/groups/7/join-code/regenerate");

// Successful replies put their payload under "data", so every scripted success with content goes
// through here.
QJsonObject withData(const QJsonObject& data)
{
    return {{QStringLiteral("data"), data}};
}

// The refusal text sits at meta.message, and the tests expect to see it on the page word for word.
// The 401 test builds its own body, with the message at the top level.
QJsonObject refusal(const QString& message)
{
    return {{QStringLiteral("meta"), QJsonObject{{QStringLiteral("message"), message}}}};
}

// Builds the join-code payload from the raw code. The display form gets a hyphen after the fourth
// character, so ABCD1234 becomes ABCD-1234; the QR value keeps the raw code while the share link
// takes the hyphenated one. The status follows `used` alone and not `uses`, so a caller has to
// pass values that agree. Without a name, used_by_name is sent as JSON null rather than left out.
QJsonObject codeInfo(const QString& code, bool singleUse, int uses, bool used,
                     const QJsonValue& usedBy = QJsonValue(QJsonValue::Null))
{
    const QString display = code.left(4) + u'-' + code.mid(4);
    return {{QStringLiteral("display_code"), display},
            {QStringLiteral("qr_value"), QStringLiteral("tvl://join/") + code},
            {QStringLiteral("share_url"), QStringLiteral("https://tavelin.app/j/") + display},
            {QStringLiteral("status"), used ? QStringLiteral("used") : QStringLiteral("active")},
            {QStringLiteral("single_use"), singleUse},
            {QStringLiteral("uses_count"), uses},
            {QStringLiteral("used_by_name"), usedBy}};
}

// Keeps the page behind a pointer, so that a test can script the server on `f` first and create
// the page afterwards.
struct DetailHarness
{
    // Replies have to be registered before this call, because initState() starts the load.
    void open()
    {
        state = std::make_unique<JoinCodeDetailScreenState>(f.container(), f.platform.navigator, f.platform.notices,
                                                            QStringLiteral("ABCD1234"));
        state->initState();
    }
    // For tests that begin with a loaded page. On a timeout QTRY_VERIFY records the failure and
    // returns from this helper only, so the calling test still runs its next lines.
    void openLoaded(const QJsonObject& preview)
    {
        f.server.onJson("GET", previewPath, 200, withData(preview));
        open();
        QTRY_VERIFY(!state->loading());
    }
    // The page is built on the fixture's container, navigator and notices, so it has to go first.
    // The member order gives the same result, since members are destroyed in reverse; keep `state`
    // below `f`.
    ~DetailHarness() { state.reset(); }

    SessionFixture f;
    std::unique_ptr<JoinCodeDetailScreenState> state;
};

// The group id is a JSON number here, while the routes are checked against the string "103", so
// the tests cover the conversion too. There is no description and no status_message; tests that
// need them insert them.
QJsonObject validPreview()
{
    return {{QStringLiteral("code"), QStringLiteral("ABCD1234")},
            {QStringLiteral("status"), QStringLiteral("valid")},
            {QStringLiteral("group_id"), 103},
            {QStringLiteral("group_name"), QStringLiteral("Keluarga Berkat")},
            {QStringLiteral("inviter_name"), QStringLiteral("Budi")}};
}

// Two QR symbols side by side on one white picture.
QImage twoCodes(const QString& left, const QString& right)
{
    const QImage a = qr_code::render(left, 6);
    const QImage b = qr_code::render(right, 6);
    // The second symbol starts where the first one ends, and the height is that of the taller one,
    // so neither is cut off.
    QImage both(a.width() + b.width(), std::max(a.height(), b.height()), QImage::Format_RGB32);
    // A new QImage has undefined pixels. The fill gives the decoder a plain background wherever no
    // symbol is drawn.
    both.fill(Qt::white);
    QPainter painter(&both);
    painter.drawImage(0, 0, a);
    painter.drawImage(a.width(), 0, b);
    return both;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for the
// test of the same name. The class has no fields: each test builds its own fixture, page or
// scanner, so no test depends on another. Most page tests follow one path: script the fake server,
// call initState(), wait until loading() is false, act on the page state, then read what the fake
// navigator, notices, clipboard and share service recorded.
class JoinCodeScreensTest : public QObject
{
    Q_OBJECT
private slots:
    // Each status shows its parts: the warning box (the server's text or the
    // fixed one), "Lihat Grup", "Buka Grup", "Tolak"/"Terima".
    void theStatusDecidesTheParts_data()
    {
        // The type is QJsonValue and not QString so that a row can tell null from a missing key:
        // Null is sent as null, and Undefined means that the key is left out.
        QTest::addColumn<QJsonValue>("status");
        QTest::addColumn<QJsonValue>("message");
        QTest::addColumn<QString>("warning");  // "" for no box
        QTest::addColumn<bool>("viewGroup");
        QTest::addColumn<bool>("openGroup");
        QTest::addColumn<bool>("answer");
        const QJsonValue none(QJsonValue::Null);
        const QString fixed = join_code_detail_screen::unusable;
        QTest::newRow("valid") << QJsonValue("valid") << none << "" << true << false << true;
        // A closed group can still be looked at but not joined, so this row has "Lihat Grup"
        // without the answer buttons.
        QTest::newRow("closed") << QJsonValue("closed") << QJsonValue("Grup ditutup.") << "Grup ditutup." << true
                                << false << false;
        QTest::newRow("already a member") << QJsonValue("already_member") << QJsonValue("Sudah anggota.")
                                          << "Sudah anggota." << false << true << false;
        // With a null message the box falls back to the fixed text. The next row expects the same
        // when the status itself is missing, so an unknown state never offers an answer.
        QTest::newRow("invalid, no text") << QJsonValue("invalid") << none << fixed << false << false << false;
        QTest::newRow("no status") << QJsonValue(QJsonValue::Undefined) << none << fixed << false << false << false;
    }
    void theStatusDecidesTheParts()
    {
        QFETCH(QJsonValue, status);
        QFETCH(QJsonValue, message);
        QFETCH(QString, warning);
        DetailHarness h;
        QJsonObject preview = validPreview();
        // The removal matters for the row without a status: the "valid" from validPreview() would
        // otherwise stay and the row would test the wrong case.
        preview.remove(QStringLiteral("status"));
        if (!status.isUndefined())
            preview.insert(QStringLiteral("status"), status);
        preview.insert(QStringLiteral("status_message"), message);
        h.openLoaded(preview);

        QVERIFY(!h.state->hasError());
        QCOMPARE(h.state->groupName(), QStringLiteral("Keluarga Berkat"));
        // An empty `warning` stands for no box, so one column checks both the box's visibility and
        // its text.
        QCOMPARE(h.state->showWarning(), !warning.isEmpty());
        QCOMPARE(h.state->warningText(), warning);
        QTEST(h.state->showViewGroup(), "viewGroup");
        QTEST(h.state->showOpenGroup(), "openGroup");
        QTEST(h.state->showAnswer(), "answer");
    }

    void aBlankDescriptionAndNoInviterShowNeither()
    {
        QJsonObject preview = validPreview();
        preview.insert(QStringLiteral("description"), QStringLiteral("  "));
        preview.remove(QStringLiteral("inviter_name"));
        // The description is checked on partsOf() directly, without a page: two spaces count as no
        // description. The missing inviter is checked on the loaded page, which shows "-" in its
        // place.
        QVERIFY(!join_code_detail_screen::partsOf(JoinCodePreview::fromJson(preview)).description);
        DetailHarness h;
        h.openLoaded(preview);
        QCOMPARE(h.state->inviterName(), QStringLiteral("-"));
    }

    // "Lihat Grup" pushes the group's settings above this page, view only,
    // with their own bar and the previewed code; "Buka Grup" puts the
    // group's page, not embedded, in place of this one.
    void theGroupButtonsOpenTheGroup()
    {
        DetailHarness h;
        h.openLoaded(validPreview());
        h.state->viewGroup();
        // The whole route is compared, so a wrong value in any one of these settings fails the
        // test.
        GroupSettingsArgs settings;
        settings.groupId = QStringLiteral("103");
        settings.readOnly = true;
        settings.showAppBar = true;
        settings.joinCode = QStringLiteral("ABCD1234");
        QCOMPARE(h.f.platform.navigator.kinds(), QStringList{QStringLiteral("push")});
        QCOMPARE(h.f.platform.navigator.operations.last().route, routes::to(settings));

        h.state->openGroup();
        // The navigator only records and its list keeps growing, so the earlier push is still in
        // front of the replace.
        QCOMPARE(h.f.platform.navigator.kinds(), (QStringList{QStringLiteral("push"), QStringLiteral("replace")}));
        QCOMPARE(h.f.platform.navigator.operations.last().route, routes::to(GroupDetailArgs{QStringLiteral("103"), false}));
    }

    // "Terima": one request however often it is pressed meanwhile, then the
    // notice and the group's page in place of this one.
    void acceptingJoinsOnceAndOpensTheGroup()
    {
        DetailHarness h;
        // The withheld reply keeps the first request open, which gives the second accept() a
        // moment in which it must be ignored.
        h.f.server.on("POST", acceptPath, [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(200, withData({{QStringLiteral("group_id"), 103}})));
        });
        h.openLoaded(validPreview());
        h.state->accept();
        // Waits until the request has reached the server, so the second press surely comes while
        // the first is running.
        QTRY_COMPARE(h.f.server.withheldCount(), 1);
        QVERIFY(h.state->accepting());
        h.state->accept();
        // Gives a wrongly sent second request time to arrive. Counting at once could pass while it
        // was still on its way.
        QTest::qWait(100);
        QCOMPARE(h.f.server.countOf("POST", acceptPath), 1);

        h.f.server.releaseWithheld();
        QTRY_COMPARE(h.f.platform.navigator.kinds(), QStringList{QStringLiteral("replace")});
        QCOMPARE(h.f.platform.navigator.operations.last().route, routes::to(GroupDetailArgs{QStringLiteral("103"), false}));
        QCOMPARE(h.f.platform.notices.texts(), QStringList{join_code_detail_screen::joined});
        // front() is valid here because the comparison above leaves the test unless exactly one
        // notice was shown.
        QCOMPARE(*h.f.platform.notices.shown.front().backgroundColor,
                 app_theme::successColor(themed_notices::currentTheme(h.f.container())));
        QCOMPARE(h.f.server.requests().last().header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
    }

    void aRefusedAcceptShowsTheServersTextAndStays()
    {
        DetailHarness h;
        h.f.server.onJson("POST", acceptPath, 422, refusal(QStringLiteral("Kode sudah tidak berlaku.")));
        h.openLoaded(validPreview());
        h.state->accept();
        // The notice and the end of accepting() are awaited separately, so the test does not
        // depend on which comes first.
        QTRY_VERIFY(!h.f.platform.notices.shown.empty());
        QTRY_VERIFY(!h.state->accepting());
        QCOMPARE(h.f.platform.notices.texts(), QStringList{QStringLiteral("Kode sudah tidak berlaku.")});
        QVERIFY(h.f.platform.navigator.operations.isEmpty());
        // The answer buttons are still there after a refusal, so the user can try again or
        // decline.
        QVERIFY(h.state->showAnswer());
    }

    // Both rows send the same body and differ only in the status. For 404 the page shows the
    // server's text; for 503 it ignores that text and shows the fixed connection message.
    void aFailedLoadShowsTheErrorView_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("error");
        QTest::newRow("refused") << 404 << "Kode tidak ditemukan.";
        QTest::newRow("server down") << 503 << join_code_texts::connectionFailed;
    }
    void aFailedLoadShowsTheErrorView()
    {
        QFETCH(int, status);
        DetailHarness h;
        h.f.server.onJson("GET", previewPath, status, refusal(QStringLiteral("Kode tidak ditemukan.")));
        h.open();
        QTRY_VERIFY(!h.state->loading());
        QVERIFY(h.state->hasError());
        QTEST(h.state->error(), "error");
        QVERIFY(!h.state->showAnswer() && !h.state->showViewGroup());
        h.state->close();
        QCOMPARE(h.f.platform.navigator.kinds(), QStringList{QStringLiteral("pop")});
    }

    // The shared client ends the session on a 401; the page shows its error.
    void a401EndsTheSession()
    {
        DetailHarness h;
        h.f.server.onJson("GET", previewPath, 401, QJsonObject{{QStringLiteral("message"), QStringLiteral("Unauthenticated.")}});
        h.open();
        QTRY_VERIFY(h.f.sessionCleared());
        QTRY_COMPARE(h.f.platform.navigator.operations.last().kind, QStringLiteral("replaceAll"));
    }

    // A page closed while its request runs: nothing shown, navigated or kept.
    void aClosedPageIgnoresItsReplies_data()
    {
        QTest::addColumn<QString>("page");
        QTest::newRow("detail load") << "load";
        QTest::newRow("detail accept") << "accept";
        QTest::newRow("share load") << "share";
    }
    void aClosedPageIgnoresItsReplies()
    {
        QFETCH(QString, page);
        // Declared before the page, so that it is destroyed after it.
        SessionFixture f;
        std::unique_ptr<ScreenState> state;
        if (page == QLatin1String("share")) {
            f.server.on("GET", codePath, [](const RecordedRequest&) {
                return FakeResponse::withheld(FakeResponse::json(500, QJsonObject{}));
            });
            auto* share = new JoinCodeShareScreenState(f.container(), f.platform.navigator, f.platform.notices,
                                                       QStringLiteral("7"), QStringLiteral("Grup"));
            share->initState();
            state.reset(share);
        } else {
            // Only one reply is withheld in each row. For "accept" the preview is answered at
            // once, because the page must be loaded before it can accept, and the POST is held;
            // for "load" the preview itself is held and no POST is sent. The wait for a count of 1
            // below therefore fits all rows.
            const bool accepting = page == QLatin1String("accept");
            f.server.on("GET", previewPath, [accepting](const RecordedRequest&) {
                const FakeResponse reply = FakeResponse::json(200, withData(validPreview()));
                return accepting ? reply : FakeResponse::withheld(reply);
            });
            f.server.on("POST", acceptPath, [](const RecordedRequest&) {
                return FakeResponse::withheld(FakeResponse::json(200, withData({{QStringLiteral("group_id"), 1}})));
            });
            auto* detail = new JoinCodeDetailScreenState(f.container(), f.platform.navigator, f.platform.notices,
                                                         QStringLiteral("ABCD1234"));
            detail->initState();
            state.reset(detail);
            if (accepting) {
                QTRY_VERIFY(!detail->loading());
                detail->accept();
            }
        }
        QTRY_COMPARE(f.server.withheldCount(), 1);
        // The order is the point of the test: the page is disposed first and the reply released
        // after it. The object itself stays alive, so its state can still be read below.
        state->dispose();
        f.server.releaseWithheld();
        // Lets the released reply arrive. The checks below expect that nothing happened, so
        // without this wait they would prove nothing.
        QTest::qWait(200);
        QVERIFY(f.platform.notices.shown.empty());
        QVERIFY(f.platform.navigator.operations.isEmpty());
        // In the "load" row the late preview must not be stored. In the "accept" row it was loaded
        // before the page closed and may stay. For the share page the cast gives null and the
        // check is skipped.
        if (auto* detail = qobject_cast<JoinCodeDetailScreenState*>(state.get()))
            QVERIFY(!detail->preview() || page == QLatin1String("accept"));
    }

    void theUsageTextFollowsTheCode_data()
    {
        QTest::addColumn<bool>("singleUse");
        QTest::addColumn<int>("uses");
        QTest::addColumn<bool>("used");
        QTest::addColumn<QJsonValue>("usedBy");
        QTest::addColumn<QString>("text");
        const QJsonValue none(QJsonValue::Null);
        // The single-use rows differ in whether the code is used and whether a name is known. The
        // other rows differ in the count: 0 has its own wording, while 3 is put into the text.
        QTest::newRow("single use, unused") << true << 0 << false << none
                                            << "Kode ini hanya untuk 1 orang. Setelah dipakai, buat kode baru.";
        QTest::newRow("single use, used by a named user")
            << true << 1 << true << QJsonValue("Sari")
            << "Kode ini sudah dipakai oleh Sari. Tekan \"Buat kode baru\" untuk mengundang orang lain.";
        QTest::newRow("single use, used, no name")
            << true << 1 << true << none << "Kode ini sudah dipakai. Tekan \"Buat kode baru\" untuk mengundang orang lain.";
        QTest::newRow("many uses, none yet") << false << 0 << false << none << "Kode bisa dipakai beberapa orang.";
        QTest::newRow("many uses, three") << false << 3 << false << none << "Sudah dipakai 3 orang.";
    }
    void theUsageTextFollowsTheCode()
    {
        QFETCH(bool, singleUse);
        QFETCH(int, uses);
        QFETCH(bool, used);
        QFETCH(QJsonValue, usedBy);
        SessionFixture f;
        f.server.onJson("GET", codePath, 200, withData(codeInfo(QStringLiteral("ABCD1234"), singleUse, uses, used, usedBy)));
        JoinCodeShareScreenState state(f.container(), f.platform.navigator, f.platform.notices, QStringLiteral("7"),
                                       QStringLiteral("Grup Pagi"));
        state.initState();
        QTRY_VERIFY(!state.loading());
        QTEST(state.usageText(), "text");
        QCOMPARE(state.used(), used);
        // A used code cannot be shared; a new code can always be made.
        QCOMPARE(state.canShare(), !used);
        // share() is called for a used code as well, so the refusal must come from the method
        // itself and not only from a disabled button: a used code leaves the shared list empty.
        state.share();
        QCOMPARE(f.platform.share->shared.size(), used ? 0 : 1);
    }

    void copyAndShareGiveTheExactTexts()
    {
        SessionFixture f;
        f.server.onJson("GET", codePath, 200, withData(codeInfo(QStringLiteral("ABCD1234"), false, 0, false)));
        JoinCodeShareScreenState state(f.container(), f.platform.navigator, f.platform.notices, QStringLiteral("7"),
                                       QStringLiteral("Grup Pagi"));
        state.initState();
        QTRY_VERIFY(!state.loading());
        QCOMPARE(state.qrValue(), QStringLiteral("tvl://join/ABCD1234"));

        state.copyCode();
        // The clipboard gets the hyphenated display form, while the QR value above holds the raw
        // code.
        QCOMPARE(f.platform.clipboard->content, QStringLiteral("ABCD-1234"));
        QCOMPARE(f.platform.notices.texts(), QStringList{QStringLiteral("Kode disalin")});

        state.share();
        QCOMPARE(f.platform.share->shared.size(), 1);
        // The group name in the text comes from the constructor argument "Grup Pagi"; the code's
        // payload carries no group name.
        QCOMPARE(f.platform.share->shared.first().first,
                 QStringLiteral("Ayo bergabung ke grup baca \"Grup Pagi\" di aplikasi Tavelin.\n\n"
                                "Buka link ini: https://tavelin.app/j/ABCD-1234\n"
                                "atau di aplikasi pilih Gabung lalu masukkan kode: ABCD-1234"));
        // Where the desktop has no share sheet, the user is told the text was copied.
        f.platform.share->outcome = ShareService::Outcome::CopiedToClipboard;
        state.share();
        // last() is needed because the list still holds the earlier "Kode disalin" notice.
        QCOMPARE(f.platform.notices.texts().last(), ShareService::copiedNotice());
    }

    // "Buat kode baru": a no sends nothing; a yes replaces the code; a failed
    // one replaces the whole view by the error.
    void regeneratingAsksFirst_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("status");
        // No request is expected in this row, so its status only fills the column.
        QTest::newRow("cancelled") << false << 200;
        QTest::newRow("done") << true << 200;
        QTest::newRow("failed") << true << 422;
    }
    void regeneratingAsksFirst()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, status);
        SessionFixture f;
        // The page starts with a used code, which cannot be shared. When canShare() is true after
        // a successful renewal, the status has been replaced along with the code.
        f.server.onJson("GET", codePath, 200, withData(codeInfo(QStringLiteral("ABCD1234"), true, 1, true)));
        f.server.onJson("POST", regeneratePath, status,
                        status == 200 ? withData(codeInfo(QStringLiteral("WXYZ9876"), true, 0, false))
                                      : refusal(QStringLiteral("Tidak boleh.")));
        JoinCodeShareScreenState state(f.container(), f.platform.navigator, f.platform.notices, QStringLiteral("7"),
                                       QStringLiteral("Grup Pagi"));
        state.initState();
        QTRY_VERIFY(!state.loading());

        state.regenerate();
        QTRY_VERIFY(state.confirm()->isOpen());
        QCOMPARE(state.confirm()->title(), QStringLiteral("Buat kode baru?"));
        QCOMPARE(state.confirm()->text(), QStringLiteral("Kode & QR lama langsung tidak berlaku lagi."));
        QCOMPARE(state.confirm()->confirmLabel(), QStringLiteral("Buat kode baru"));
        state.confirm()->answer(confirmed);
        // In the cancelled row this gives an unwanted POST time to show up. In the others,
        // loading() could still be false just after the answer, and the wait below would then pass
        // before the request had run.
        QTest::qWait(200);
        QTRY_VERIFY(!state.loading());
        QCOMPARE(f.server.countOf("POST", regeneratePath), confirmed ? 1 : 0);
        if (!confirmed) {
            QCOMPARE(state.displayCode(), QStringLiteral("ABCD-1234"));
        } else if (status == 200) {
            QCOMPARE(state.displayCode(), QStringLiteral("WXYZ-9876"));
            QVERIFY(state.canShare());
        } else {
            QVERIFY(state.hasError());
            QCOMPARE(state.error(), QStringLiteral("Tidak boleh."));
        }
    }

    // Typed codes: any case and hyphen opens the canonical code's page in
    // place of this one; no code gives the notice.
    void aTypedCodeOpensItsDetail_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("code");  // "" for the notice
        // Both spellings must end in the same route: "abcd-1234" loses its hyphen and is put in
        // upper case, giving ABCD1234.
        QTest::newRow("lower case") << "abcd1234" << "ABCD1234";
        QTest::newRow("with hyphen") << "abcd-1234" << "ABCD1234";
        QTest::newRow("too short") << "1234" << "";
    }
    void aTypedCodeOpensItsDetail()
    {
        QFETCH(QString, typed);
        QFETCH(QString, code);
        SessionFixture f;
        JoinGroupScreenState state(f.container(), f.platform.navigator, f.platform.notices);
        state.setCode(typed);
        state.submitCode();
        if (code.isEmpty()) {
            QCOMPARE(f.platform.notices.texts(), QStringList{join_group_screen::invalidCode});
            QVERIFY(f.platform.navigator.operations.isEmpty());
        } else {
            QCOMPARE(f.platform.navigator.kinds(), QStringList{QStringLiteral("replace")});
            QCOMPARE(f.platform.navigator.operations.first().route, routes::to(JoinCodeDetailArgs{code}));
        }
    }

    // Nine characters are a full code with its hyphen: 4 + 1 + 4. The 13 typed characters are cut
    // after the ninth. The field keeps the lower case as typed; the canonical form appears only in
    // the route after submitting.
    void theCodeFieldKeepsNineCharacters()
    {
        SessionFixture f;
        JoinGroupScreenState state(f.container(), f.platform.navigator, f.platform.notices);
        state.setCode(QStringLiteral("abcd-12345678"));
        QCOMPARE(state.code(), QStringLiteral("abcd-1234"));
    }

    // Two codes in one detection: the first is used, and further detections
    // are ignored while it is handled; a wrong code says so once and lets the
    // next detection through.
    void scannedValuesAreHandledOneAtATime()
    {
        SessionFixture f;
        JoinGroupScreenState state(f.container(), f.platform.navigator, f.platform.notices);
        state.startScan();
        QVERIFY(state.scanning());

        // A link that holds no join code gives the notice but leaves handled() false, so scanning
        // goes on.
        state.detected({QStringLiteral("https://example.org/menu")});
        QCOMPARE(f.platform.notices.texts(), QStringList{join_group_screen::invalidCode});
        QVERIFY(!state.handled());

        // The expected code comes first in the list but last in the alphabet, so a page that
        // sorted the values or took the last one would fail.
        state.detected({QStringLiteral("tvl://join/WXYZ9876"), QStringLiteral("tvl://join/ABCD1234")});
        QVERIFY(state.handled());
        // This value is valid by itself and is dropped only because a code is already being
        // handled; the navigator still shows a single replace.
        state.detected({QStringLiteral("tvl://join/ABCD1234")});
        QCOMPARE(f.platform.navigator.kinds(), QStringList{QStringLiteral("replace")});
        QCOMPARE(f.platform.navigator.operations.first().route, routes::to(JoinCodeDetailArgs{QStringLiteral("WXYZ9876")}));

        state.stopScan();
        QVERIFY(!state.scanning());
    }

    // Without a camera: a share link drawn by the QR image and read by the
    // scanner's decoder gives the code; a frame with two codes reports both
    // in the decoder's order, once while they stay in view.
    void aDrawnShareLinkScansToItsCode()
    {
        SessionFixture f;
        JoinGroupScreenState state(f.container(), f.platform.navigator, f.platform.notices);
        state.startScan();
        QrScanner scanner;
        // The scanner has not been started. handleImage() feeds it a picture directly, so the test
        // needs no camera.
        QVERIFY(!scanner.isRunning());
        QObject::connect(&scanner, &QrScanner::detected, &state, &JoinGroupScreenState::detected);

        scanner.handleImage(qr_code::render(QStringLiteral("https://tavelin.app/j/ABCD-1234")));
        // Checked without waiting: both objects live in the same thread, so the signal calls the
        // page's slot directly. The link's hyphenated code must arrive in the route as ABCD1234.
        QCOMPARE(f.platform.navigator.operations.size(), 1);
        QCOMPARE(f.platform.navigator.operations.first().route, routes::to(JoinCodeDetailArgs{QStringLiteral("ABCD1234")}));
    }

    void theDecoderReportsEachCodeOncePerSighting()
    {
        const QImage both = twoCodes(QStringLiteral("tvl://join/AAAA1111"), QStringLiteral("tvl://join/BBBB2222"));
        const QStringList decoded = qr_decoding::decode(both);
        QCOMPARE(decoded.size(), 2);
        // The order in which the decoder finds two symbols is not fixed here, so each is looked up
        // by value. The scanner is later compared with this same decoded list, order included.
        QVERIFY(decoded.contains(QStringLiteral("tvl://join/AAAA1111")));
        QVERIFY(decoded.contains(QStringLiteral("tvl://join/BBBB2222")));

        QrScanner scanner;
        QSignalSpy detected(&scanner, &QrScanner::detected);
        scanner.handleImage(both);
        scanner.handleImage(both);
        // The same picture twice gives one signal, because the codes never left the view in
        // between.
        QCOMPARE(detected.size(), 1);
        QCOMPARE(detected.first().first().toStringList(), decoded);
        QImage blank(200, 200, QImage::Format_RGB32);
        blank.fill(Qt::white);
        // The empty frame ends the sighting without a signal of its own. AAAA1111 then counts as
        // newly seen although it was reported before, which raises the count from 1 to 2.
        scanner.handleImage(blank);
        scanner.handleImage(qr_code::render(QStringLiteral("tvl://join/AAAA1111")));
        QCOMPARE(detected.size(), 2);
        QCOMPARE(detected.last().first().toStringList(), QStringList{QStringLiteral("tvl://join/AAAA1111")});
    }

    // A value the encoder refuses leaves the image empty.
    void aRefusedValueDrawsNothing()
    {
        QVERIFY(qr_code::render(QString()).isNull());
        // 8000 characters are more than the largest QR symbol can hold, so the encoder has to
        // refuse them.
        QVERIFY(qr_code::render(QString(8000, u'x')).isNull());
        QrImage image;
        // A valid value is set first, so the later check shows that a refused value also clears a
        // picture already drawn.
        image.setValue(QStringLiteral("tvl://join/ABCD1234"));
        QVERIFY(!image.isEmpty());
        image.setValue(QString());
        QVERIFY(image.isEmpty());
    }
};

// Supplies main() and the application object, whose events the QTRY waits process. The moc include
// after it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(JoinCodeScreensTest)
#include "tst_join_code_screens.moc"
