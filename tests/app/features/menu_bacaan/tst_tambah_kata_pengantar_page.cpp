// The introduction form's state: its set-up from an item, the days and
// title fields refusing what they must, the checks before a save, what add
// and update send and how each reply ends, the delete with its question,
// the icon sheet's reset, and a page closed during a request.
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "features/menu_bacaan/presentation/screens/tambah_kata_pengantar_args.h"
#include "core/widgets/confirm_dialog_host.h"
#include "core/widgets/icon_picker_sheet.h"
#include "features/menu_bacaan/presentation/screens/tambah_kata_pengantar_page.h"
#include "features/menu_bacaan/presentation/widgets/html_text_editing_controller.h"

#include <QJsonObject>
#include <QTest>

namespace {

// Adding posts to this path itself, while update and delete append the item's id. It also serves
// as the prefix by which the fixture counts requests.
const QString listPath = QStringLiteral("/api/v1/admin/kata-pengantars");

// The id holds a slash on purpose: it must reach the server as "a%2F7", since an unescaped slash
// would split it into two path segments.
QVariantMap stored()
{
    return {{"id", "a/7"}, {"menu_id", 1}, {"title", "Salam"}, {"days_before", 7}, {"icon", "\U0001F44B"},
            {"content", "<b>Halo</b> semua"}};
}

// The state borrows the session's navigator and notices, so session has to stay the first member
// and be destroyed last.
struct FormScreen
{
    SessionFixture session;
    std::unique_ptr<TambahKataPengantarPageState> state;
    std::shared_ptr<TaskOutcome<QVariant>> closed;

    // Without an item the form opens for adding, with one for editing. The same item goes into the
    // route arguments and the state, as both describe one page.
    explicit FormScreen(std::optional<QVariantMap> item = std::nullopt)
    {
        auto& navigator = session.platform.navigator;
        navigator.startWith(Route(routes::kataPengantar));
        closed = startTask(navigator.push(routes::to(TambahKataPengantarArgs{item})));
        // Forgets the opening push, so an empty operations list later means the page itself never
        // navigated.
        navigator.operations.clear();
        state = std::make_unique<TambahKataPengantarPageState>(session.container(), navigator,
                                                               session.platform.notices, item);
        state->setPageId(navigator.currentPage());
    }

    void type(const QString& content)
    {
        state->controller()->setValue(content, int(content.size()), int(content.size()));
    }
    // The defaults pass every check before a save, so a test can spoil one field and know that
    // field caused the refusal.
    void fill(const QString& title = "Judul", const QString& days = "5", const QString& content = "Isi")
    {
        state->setTitle(title);
        state->setDaysBefore(days);
        type(content);
    }
    // Also returns true at once when no request was ever started, so it cannot prove that a save
    // happened. Tests that need that count the requests as well.
    bool settled() { return QTest::qWaitFor([&] { return !state->isSaving(); }, 10000); }
    QStringList notices() const { return session.platform.notices.texts(); }
    // Counts each method under the list path, so POST, PUT and DELETE all add up. Every comparison
    // adds 0 or 1.
    int requests() const
    {
        int count = 0;
        for (const RecordedRequest& request : session.server.requests())
            count += request.path.startsWith(listPath);
        return count;
    }
    // The failure notice quotes the API address, and the fake server's address is known only at
    // run time, so the expected text has to be built from it.
    QString base() const { return session.server.baseUrl() + QStringLiteral("/api/v1"); }
};

} // namespace

class TambahKataPengantarPageTest : public QObject
{
    Q_OBJECT
private slots:
    void theFormStartsFromTheItem()
    {
        FormScreen adding;
        QVERIFY(!adding.state->isEditMode());
        QCOMPARE(adding.state->title(), QString());
        QCOMPARE(adding.state->daysBefore(), QString());
        // With no icon chosen, icon() is empty but shownIcon() falls back to a default for
        // display. The two must stay apart, because a save sends null and not this default.
        QCOMPARE(adding.state->shownIcon(), QStringLiteral("\U0001F4D6"));
        QCOMPARE(adding.state->controller()->text(), QString());
        QCOMPARE(adding.state->texts().value("title").toString(), QStringLiteral("Tambah Kata Pengantar"));
        QCOMPARE(adding.state->texts().value("save").toString(), QStringLiteral("Simpan"));

        FormScreen editing(stored());
        QVERIFY(editing.state->isEditMode());
        QCOMPARE(editing.state->title(), QStringLiteral("Salam"));
        // The record holds the number 7, while the field works on text and so has to give "7".
        QCOMPARE(editing.state->daysBefore(), QStringLiteral("7"));
        QCOMPARE(editing.state->icon().value_or(QString()), QStringLiteral("\U0001F44B"));
        QCOMPARE(editing.state->controller()->toHtml(), QStringLiteral("<b>Halo</b> semua"));
        QCOMPARE(editing.state->texts().value("title").toString(), QStringLiteral("Ubah Kata Pengantar"));
        QCOMPARE(editing.state->texts().value("save").toString(), QStringLiteral("Simpan Perubahan"));

        QVariantMap bare = stored();
        // An empty icon text must count as no icon at all; otherwise the form would show a blank
        // and send "" instead of null.
        bare.insert("icon", "");
        bare.remove("title");
        FormScreen plain(bare);
        QVERIFY(!plain.state->icon().has_value());
        QCOMPARE(plain.state->title(), QString());
    }

    // Refused rows expect "12" because the test enters that valid value first, and a refusal must
    // leave the earlier text standing.
    void theDaysFieldTakesOnlyNothingOrOneToThirty_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        QTest::newRow("1") << "1" << "1";
        QTest::newRow("30") << "30" << "30";
        QTest::newRow("0 refused") << "0" << "12";
        QTest::newRow("31 refused") << "31" << "12";
        QTest::newRow("a letter refused") << "1a" << "12";
        QTest::newRow("a sign refused") << "-1" << "12";
        QTest::newRow("a space refused") << " 3" << "12";
        // Clearing has to be allowed while typing, although a save with empty days is refused
        // later.
        QTest::newRow("cleared") << "" << "";
    }

    void theDaysFieldTakesOnlyNothingOrOneToThirty()
    {
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        FormScreen screen;
        screen.state->setDaysBefore("12");
        int notified = 0;
        // Connected after the first value is set, so the count covers only the change under test.
        connect(screen.state.get(), &TambahKataPengantarPageState::daysBeforeChanged, [&] { ++notified; });
        screen.state->setDaysBefore(typed);
        QCOMPARE(screen.state->daysBefore(), kept);
        QCOMPARE(notified, 1); // a refused text puts the field back too
    }

    void theTitleRefusesAHundredAndFiftyFirstCharacter()
    {
        FormScreen screen;
        const QString full(150, u'a');
        screen.state->setTitle(full);
        QCOMPARE(screen.state->title(), full);
        // One character over the limit: 151 typed characters must leave the title at the 150 it
        // already had.
        screen.state->setTitle(full + u'b');
        QCOMPARE(screen.state->title(), full);
        QCOMPARE(screen.state->titleMaxLength(), 150);
    }

    void blankFieldsAreReportedBeforeAnyCall_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("days");
        QTest::addColumn<QString>("content");
        QTest::addColumn<bool>("sent");
        QTest::newRow("no title") << "" << "5" << "Isi" << false;
        QTest::newRow("a title of spaces") << "   " << "5" << "Isi" << false;
        QTest::newRow("no days") << "Judul" << "" << "Isi" << false;
        QTest::newRow("no content") << "Judul" << "5" << "" << false;
        // A line break between spaces is still blank, so the check has to treat all white space
        // alike and not just spaces.
        QTest::newRow("a content of spaces") << "Judul" << "5" << "  \n " << false;
        // The counterpart to the refused rows: it shows that the same steps do send one request
        // when nothing is blank.
        QTest::newRow("all given") << "Judul" << "5" << "Isi" << true;
    }

    void blankFieldsAreReportedBeforeAnyCall()
    {
        QFETCH(QString, title);
        QFETCH(QString, days);
        QFETCH(QString, content);
        QFETCH(bool, sent);
        FormScreen screen;
        // A reply is registered even for rows that must send nothing, so an unwanted request would
        // be answered normally and show up in the count.
        screen.session.server.onJson("POST", listPath, 201, QJsonObject{});
        screen.fill(title, days, content);
        screen.state->save();
        QVERIFY(screen.settled());
        // Leaves a request that was started by mistake some time to reach the server before the
        // count is read.
        QTest::qWait(20);
        QCOMPARE(screen.requests(), sent ? 1 : 0);
        if (!sent) {
            // All blank fields share one sentence, and it appears once no matter which field
            // caused it.
            QCOMPARE(screen.notices(), QStringList{"Judul, jadwal kirim, dan isi tidak boleh kosong"});
            QVERIFY(!screen.session.platform.notices.shown.front().backgroundColor.has_value());
        }
    }

    // The blank check looks at the HTML, not the visible text. Two bare spaces are refused above,
    // but the same two spaces in bold become "<b>  </b>" and are sent.
    void tagsAroundSpacesAreContent()
    {
        FormScreen screen;
        screen.session.server.onJson("POST", listPath, 201, QJsonObject{});
        screen.fill("Judul", "5", "  ");
        screen.state->controller()->setSelection(0, 2);
        screen.state->controller()->toggleBold();
        screen.state->save();
        QVERIFY(screen.settled());
        QTRY_COMPARE(screen.requests(), 1);
        QCOMPARE(screen.session.server.requestsTo(listPath).first().json()["content"], QJsonValue("<b>  </b>"));
    }

    // Both 200 and 201 end either kind of save as a success. The notice follows the form's mode,
    // not the status.
    void addSendsTheMenuAndUpdateDoesNot_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");
        QTest::newRow("add, 201") << false << 201 << "Berhasil menyimpan kata pengantar";
        QTest::newRow("add, 200") << false << 200 << "Berhasil menyimpan kata pengantar";
        QTest::newRow("update, 200") << true << 200 << "Berhasil memperbarui kata pengantar";
        QTest::newRow("update, 201") << true << 201 << "Berhasil memperbarui kata pengantar";
    }

    void addSendsTheMenuAndUpdateDoesNot()
    {
        QFETCH(bool, edit);
        QFETCH(int, status);
        QFETCH(QString, notice);
        FormScreen screen(edit ? std::optional<QVariantMap>(stored()) : std::nullopt);
        // Registered with the escaped id, so an update that sent the slash as it stands would find
        // no recorded request here.
        const QString path = edit ? listPath + QStringLiteral("/a%2F7") : listPath;
        screen.session.server.onJson(edit ? "PUT" : "POST", path, status, QJsonObject{});
        // The outer spaces must be gone from the body, which expects "Judul baru". Compare the
        // prologue editor, which sends its text untrimmed.
        screen.state->setTitle("  Judul baru  ");
        // The field accepts a leading zero because the value 9 is within 1 to 30, and the body
        // must then carry the number 9 and not the text "09".
        screen.state->setDaysBefore("09");
        if (!edit)
            screen.type("Isi");
        screen.state->save();
        QVERIFY(screen.settled());
        const auto requests = screen.session.server.requestsTo(path);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(requests.first().method, QByteArray(edit ? "PUT" : "POST"));
        const QJsonObject body = requests.first().json().toObject();
        // An update must leave the key out entirely; sending it with any value would fail here.
        QCOMPARE(body.contains("menu_id"), !edit);
        if (!edit)
            QCOMPARE(body.value("menu_id"), QJsonValue(1));
        QCOMPARE(body.value("title"), QJsonValue("Judul baru"));
        QCOMPARE(body.value("days_before"), QJsonValue(9));
        // The edit row never touches the editor, so the stored HTML has to come back unchanged,
        // tags included.
        QCOMPARE(body.value("content"), QJsonValue(edit ? "<b>Halo</b> semua" : "Isi"));
        // An absent key reads as undefined, which is not equal to null. Adding without an icon
        // must therefore send the key with an explicit null.
        QCOMPARE(body.value("icon"), edit ? QJsonValue("\U0001F44B") : QJsonValue(QJsonValue::Null));
        QCOMPARE(screen.notices(), QStringList{notice});
        QTRY_VERIFY(screen.closed->done);
        QCOMPARE(*screen.closed->value, QVariant(true));
    }

    void otherRepliesAreSilentAndFailuresName_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("silent");
        // 204 is a success in HTTP terms but not one of the two statuses the form knows, so it
        // shows no notice and the page stays open.
        QTest::newRow("204: silent") << 204 << true;
        QTest::newRow("422: a failure") << 422 << false;
        QTest::newRow("401: a failure, no session handling") << 401 << false;
    }

    void otherRepliesAreSilentAndFailuresName()
    {
        QFETCH(int, status);
        QFETCH(bool, silent);
        FormScreen screen;
        screen.session.server.onJson("POST", listPath, status, QJsonObject{});
        screen.fill();
        screen.state->save();
        // Waits for the request before settled(), which alone would also pass if nothing had been
        // sent.
        QTRY_COMPARE(screen.requests(), 1);
        QVERIFY(screen.settled());
        QTest::qWait(20);
        QVERIFY(!screen.closed->done);
        QVERIFY(screen.session.platform.navigator.operations.isEmpty());
        if (silent) {
            QVERIFY(screen.notices().isEmpty());
        } else {
            const QString prefix = QStringLiteral("Terjadi kesalahan ke API ") + screen.base() + QStringLiteral("\nError: ");
            QCOMPARE(screen.notices().size(), 1);
            QVERIFY2(screen.notices().first().startsWith(prefix), qPrintable(screen.notices().first()));
            // The prefix ends after "Error: ", so a longer notice proves that the cause of the
            // failure was added.
            QVERIFY(screen.notices().first().size() > prefix.size());
        }
        QVERIFY(!screen.session.sessionCleared());
    }

    void deleteAsksFirstAndOnly200Closes_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<bool>("closes");
        // The server would answer 200 here, so only the refused question can keep the item from
        // being deleted.
        QTest::newRow("no: nothing deleted") << false << 200 << QStringList{} << false;
        QTest::newRow("yes, 200") << true << 200 << QStringList{"Berhasil menghapus kata pengantar"} << true;
        QTest::newRow("yes, 204: silent, open") << true << 204 << QStringList{} << false;
    }

    void deleteAsksFirstAndOnly200Closes()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, status);
        QFETCH(QStringList, notices);
        QFETCH(bool, closes);
        FormScreen screen(stored());
        const QString path = listPath + QStringLiteral("/a%2F7");
        screen.session.server.onJson("DELETE", path, status, QJsonObject{});
        // This call only opens the question. The request may go out after answer(true), which the
        // request count below confirms for both answers.
        screen.state->remove();
        ConfirmDialogHost& dialog = *screen.state->confirm();
        QVERIFY(dialog.isOpen());
        QCOMPARE(dialog.title(), QStringLiteral("Hapus Kata Pengantar"));
        QCOMPARE(dialog.text(), QStringLiteral("Apakah Anda yakin ingin menghapus data ini?"));
        QCOMPARE(dialog.confirmLabel(), QStringLiteral("Ya, Hapus"));
        QCOMPARE(dialog.cancelLabel(), QStringLiteral("Batal"));
        QCOMPARE(dialog.tone(), ConfirmDialogHost::Tone::Error);
        dialog.answer(confirmed);
        QTest::qWait(20);
        if (confirmed)
            QTRY_COMPARE(screen.session.server.requestsTo(path).size(), 1);
        QVERIFY(screen.settled());
        QTest::qWait(20);
        // Read after all the waits, so it also catches a delete sent in spite of "no" or sent
        // twice after "yes".
        QCOMPARE(screen.session.server.requestsTo(path).size(), confirmed ? 1 : 0);
        QCOMPARE(screen.notices(), notices);
        QCOMPARE(screen.closed->done, closes);
        // The closing value may be read only once the page has closed, so it is checked just for
        // the row that closes.
        if (closes)
            QCOMPARE(*screen.closed->value, QVariant(true));
    }

    // Follows a reset from the sheet through the state into the body: the stored icon goes, the
    // default is shown again, and the save tells the server to drop the icon.
    void theIconResetSendsNull()
    {
        FormScreen screen(stored());
        screen.session.server.onJson("PUT", listPath + QStringLiteral("/a%2F7"), 200, QJsonObject{});
        screen.state->changeIcon();
        QVERIFY(screen.state->iconPicker()->host()->isOpen());
        screen.state->iconPicker()->resetToDefault();
        // The sheet's result may reach the page only when the event loop runs, so the test has to
        // wait before it saves. Saving too early would send the old icon.
        QTRY_VERIFY(!screen.state->icon().has_value());
        QCOMPARE(screen.state->shownIcon(), QStringLiteral("\U0001F4D6"));
        screen.state->save();
        QVERIFY(screen.settled());
        QTRY_COMPARE(screen.session.server.requestsTo(listPath + QStringLiteral("/a%2F7")).size(), 1);
        QCOMPARE(screen.session.server.requestsTo(listPath + QStringLiteral("/a%2F7")).first().json()["icon"],
                 QJsonValue(QJsonValue::Null));
    }

    void aPageClosedDuringARequestShowsNothing_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::newRow("saving") << false;
        QTest::newRow("deleting") << true;
    }

    void aPageClosedDuringARequestShowsNothing()
    {
        QFETCH(bool, deleting);
        FormScreen screen(stored());
        // One pattern serves both methods, and the 500 would normally produce a failure notice, so
        // silence afterwards really comes from the closed page.
        screen.session.server.onPattern(deleting ? "DELETE" : "PUT", "/api/v1/admin/kata-pengantars/.*",
                                        [](const RecordedRequest&) {
                                            return FakeResponse::withheld(FakeResponse::json(500, QJsonObject{}));
                                        });
        if (deleting) {
            // Deleting needs the answer as well, since the request only starts after the question
            // is confirmed.
            screen.state->remove();
            screen.state->confirm()->answer(true);
        } else {
            screen.state->save();
        }
        QTRY_COMPARE(screen.session.server.withheldCount(), 1);
        // From here on the reply has no page left to act on. The session must outlive the state,
        // as the fake server and the notices are still used below.
        screen.state.reset();
        screen.session.server.releaseWithheld();
        QTest::qWait(100);
        QVERIFY(screen.notices().isEmpty());
        QVERIFY(screen.session.platform.navigator.operations.isEmpty());
    }
};

// Creates main for this test class. The .moc include after it has to stay, because the class with
// Q_OBJECT lives in this source file.
QTEST_MAIN(TambahKataPengantarPageTest)
#include "tst_tambah_kata_pengantar_page.moc"
