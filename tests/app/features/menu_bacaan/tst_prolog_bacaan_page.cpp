// The prologue editor's state: what the editor starts with, what a save
// sends, what each reply or failure shows and whether the page closes, the
// colour dialog acting on the selection, and a page closed during a save.
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/widgets/text_color_palette.h"
#include "features/menu_bacaan/presentation/screens/prolog_bacaan_page.h"
#include "features/menu_bacaan/presentation/widgets/html_text_editing_controller.h"

#include <QJsonObject>
#include <QTest>

namespace {

// Used both to register the fake reply and to look up recorded requests, so a save sent to any
// other address leaves the lookup empty and fails the size checks.
const QString prologuePath = QStringLiteral("/api/v1/admin/menu-readings/prologue");

// Members are destroyed in reverse order, so the page state goes before the session whose
// container, navigator and notices it was given. Keep session declared first.
struct PrologueScreen
{
    SessionFixture session;
    std::unique_ptr<PrologBacaanPageState> state;
    std::shared_ptr<TaskOutcome<QVariant>> closed;

    // Puts the page on the navigator the way its opener would, then builds the state by hand. The
    // order matters: the page id can only be read once the push has made the page current.
    explicit PrologueScreen(const QVariantMap& reading, bool hasPrologue = true)
    {
        auto& navigator = session.platform.navigator;
        navigator.startWith(Route(routes::menuBacaan));
        // The push runs as a task whose outcome stands for what the opener receives: done stays
        // false while the page is open, and value holds the result after the pop.
        closed = startTask(navigator.push(routes::to(PrologBacaanArgs{reading, hasPrologue})));
        // Drops the set-up's own navigation, so a later check for exactly one "pop" sees only what
        // the page did.
        navigator.operations.clear();
        state = std::make_unique<PrologBacaanPageState>(session.container(), navigator, session.platform.notices,
                                                        reading, hasPrologue);
        state->setPageId(navigator.currentPage());
    }

    HtmlTextEditingController& editor() { return *state->controller(); }
    QStringList notices() const { return session.platform.notices.texts(); }
    // True means the save has ended within ten seconds, not that it succeeded: a 500 reply also
    // returns true. Callers must check the notices or the navigator for the outcome.
    bool saved()
    {
        state->save();
        return QTest::qWaitFor([&] { return !state->isSaving(); }, 10000);
    }
};

// The bold word makes the plain text "Renungan pagi" differ from the HTML, so a test can tell
// which of the two the editor returned.
QVariantMap day12()
{
    return {{"id", 12}, {"menu_id", 1}, {"day", 2}, {"menu_text", "Kejadian 2:1 - 5"},
            {"prologue_text", "<b>Renungan</b> pagi"}};
}

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data only fills the table, and the
// slot of the same name without the suffix runs once per row.
class PrologBacaanPageTest : public QObject
{
    Q_OBJECT
private slots:
    void theEditorStartsWithTheStoredPrologueOnlyWhenTheDayHasOne_data()
    {
        QTest::addColumn<QVariantMap>("reading");
        QTest::addColumn<bool>("hasPrologue");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("html");
        QTest::newRow("with a prologue") << day12() << true << "Renungan pagi" << "<b>Renungan</b> pagi";
        // The same record as in the row above with only the flag changed, which shows that the
        // flag decides and not the presence of a text.
        QTest::newRow("a prologue text but no prologue: empty") << day12() << false << "" << "";
        QVariantMap withoutText = day12();
        withoutText.remove("prologue_text");
        QTest::newRow("a prologue without its text: empty") << withoutText << true << "" << "";
    }

    void theEditorStartsWithTheStoredPrologueOnlyWhenTheDayHasOne()
    {
        QFETCH(QVariantMap, reading);
        QFETCH(bool, hasPrologue);
        QFETCH(QString, text);
        QFETCH(QString, html);
        PrologueScreen screen(reading, hasPrologue);
        QCOMPARE(screen.editor().text(), text);
        QCOMPARE(screen.editor().toHtml(), html);
        QCOMPARE(screen.state->menuText(), QStringLiteral("Kejadian 2:1 - 5"));
        QCOMPARE(screen.state->texts().value("box").toString(), QStringLiteral("Menu Bacaan Harian"));
    }

    void theSaveSendsTheDayAsReceivedAndTheUntrimmedHtml_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QVariant>("day");
        QTest::addColumn<QString>("prolog");
        // Nothing is checked before sending here, unlike the introduction form, which refuses
        // blank content.
        QTest::newRow("an empty editor sends an empty text") << "" << QVariant(2) << "";
        QTest::newRow("plain text: no tags, newlines kept, spaces kept")
            << "  Baris satu\nBaris dua  " << QVariant(2) << "  Baris satu\nBaris dua  ";
        // The day is a string in this row, so the body must carry "3" and not 3. Converting the
        // day to a number on the way would break the comparison.
        QTest::newRow("a day sent as the text it came as") << "Doa" << QVariant("3") << "Doa";
    }

    void theSaveSendsTheDayAsReceivedAndTheUntrimmedHtml()
    {
        QFETCH(QString, typed);
        QFETCH(QVariant, day);
        QFETCH(QString, prolog);
        QVariantMap reading = day12();
        reading.insert("day", day);
        // Passing false keeps the stored prologue out of the editor, so the body can only hold
        // what the row types.
        PrologueScreen screen(reading, false);
        screen.session.server.onJson("POST", prologuePath, 200, QJsonObject{});
        screen.editor().setValue(typed, int(typed.size()), int(typed.size()));
        QVERIFY(screen.saved());
        const auto requests = screen.session.server.requestsTo(prologuePath);
        // Must come before first(), which may not be called on an empty list. A failed QCOMPARE
        // returns from the test at once.
        QCOMPARE(requests.size(), 1);
        const QJsonObject body = requests.first().json().toObject();
        QCOMPARE(body.value("menu_id"), QJsonValue(1));
        QCOMPARE(body.value("day"), QJsonValue::fromVariant(day));
        QCOMPARE(body.value("prolog"), QJsonValue(prolog));
        QCOMPARE(requests.first().header("authorization"), QByteArray("Bearer ") + SessionFixture::token.toUtf8());
        QCOMPARE(requests.first().header("accept"), QByteArray("application/json"));
    }

    void eachReplyHasItsNoticeAndOnly200Closes_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("notice");
        QTest::addColumn<bool>("closes");
        QTest::newRow("200: saved, closed with true") << 200 << "Prolog berhasil disimpan" << true;
        // 201 does not count as saved on this page, although the introduction form accepts it. The
        // notice carries the status and the page stays open.
        QTest::newRow("201: refused with its status, page open") << 201 << "Gagal menyimpan prolog: 201" << false;
        QTest::newRow("500: a failure") << 500 << "Terjadi kesalahan saat menyimpan: " << false;
        QTest::newRow("401: a failure too, no session handling") << 401 << "Terjadi kesalahan saat menyimpan: "
                                                                 << false;
    }

    void eachReplyHasItsNoticeAndOnly200Closes()
    {
        QFETCH(int, status);
        QFETCH(QString, notice);
        QFETCH(bool, closes);
        PrologueScreen screen(day12());
        screen.session.server.onJson("POST", prologuePath, status, QJsonObject{});
        QVERIFY(screen.saved());
        QCOMPARE(screen.notices().size(), 1);
        QVERIFY2(screen.notices().first().startsWith(notice), qPrintable(screen.notices().first()));
        // For 500 and 401 the expected notice is just a prefix, so something must follow the
        // colon. For 200 and 201 the row already holds the status or the complete sentence.
        if (status >= 300)
            QVERIFY(screen.notices().first().size() > notice.size());
        const Notice& shown = screen.session.platform.notices.shown.front();
        QVERIFY(shown.backgroundColor.has_value());
        if (closes) {
            QCOMPARE(screen.session.platform.navigator.kinds(), QStringList{"pop"});
            // The pop is recorded by the navigator, but the waiting task may finish only when the
            // event loop runs, hence the retrying check before value is read.
            QTRY_VERIFY(screen.closed->done);
            QCOMPARE(*screen.closed->value, QVariant(true));
        } else {
            QVERIFY(screen.session.platform.navigator.operations.isEmpty());
            // A refused or failed save must leave the editor's content in place so the user can
            // try again.
            QCOMPARE(screen.editor().toHtml(), QStringLiteral("<b>Renungan</b> pagi"));
        }
        // Holds for the 401 row too: this page reports it as an ordinary failure and keeps the
        // user signed in.
        QVERIFY(!screen.session.sessionCleared());
    }

    void theColourDialogColoursTheSelectionAndTheNoColourSwatchRemovesIt()
    {
        PrologueScreen screen(day12());
        screen.session.server.onJson("POST", prologuePath, 200, QJsonObject{});
        TextColorPickerHost& dialog = *screen.state->colorPicker();

        // Nothing selected: a colour changes nothing.
        screen.state->showColorPicker();
        QVERIFY(dialog.isOpen());
        dialog.choose(2);
        QVERIFY(!dialog.isOpen());
        QCOMPARE(screen.editor().toHtml(), QStringLiteral("<b>Renungan</b> pagi"));

        // In "Renungan pagi" the first word takes positions 0 to 7 and the space 8, so 9 to 13
        // covers exactly "pagi" with an exclusive end.
        screen.editor().setSelection(9, 13);
        screen.state->showColorPicker();
        dialog.choose(2);
        QCOMPARE(screen.editor().toHtml(), QStringLiteral("<b>Renungan</b> <span style=\"color:#F44336\">pagi</span>"));

        // Dismissing differs from choosing swatch 0: it leaves the colour already applied, while
        // swatch 0 removes it.
        screen.state->showColorPicker();
        dialog.dismiss();
        QCOMPARE(screen.editor().toHtml(), QStringLiteral("<b>Renungan</b> <span style=\"color:#F44336\">pagi</span>"));

        // The selection is not set again, so it has to survive the two earlier dialogs for swatch
        // 0 to reach "pagi".
        screen.state->showColorPicker();
        dialog.choose(0);
        QVERIFY(screen.saved());
        // Checks the body that was sent, so the removed colour may leave no empty span behind in
        // the saved HTML.
        QCOMPARE(screen.session.server.requestsTo(prologuePath).first().json()["prolog"],
                 QJsonValue("<b>Renungan</b> pagi"));
    }

    // Escape, the back arrow or "Batalkan" during a save: the page waits for
    // the answer; a save the server took closes it with true (the menu page
    // reloads), any other answer closes it without a result after its notice.
    void leavingDuringTheSaveWaitsForTheAnswer_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<QString>("notice");
        QTest::newRow("taken") << 200 << QVariant(true) << "Prolog berhasil disimpan";
        QTest::newRow("refused") << 201 << QVariant() << "Gagal menyimpan prolog: 201";
        QTest::newRow("failed") << 500 << QVariant() << "Terjadi kesalahan saat menyimpan: ";
    }
    void leavingDuringTheSaveWaitsForTheAnswer()
    {
        QFETCH(int, status);
        QFETCH(QVariant, result);
        QFETCH(QString, notice);
        PrologueScreen screen(day12());
        // The reply is held until releaseWithheld, which gives the test a moment when the save is
        // surely running. Without it the answer could arrive before cancel is called.
        screen.session.server.on("POST", prologuePath, [status](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(status, QJsonObject{}));
        });
        screen.state->save();
        QTRY_COMPARE(screen.session.server.withheldCount(), 1);
        screen.state->cancel();
        // A second press while waiting must not queue a second close; the check below for a single
        // "pop" would catch it.
        screen.state->cancel();
        QVERIFY(screen.session.platform.navigator.operations.isEmpty());
        QVERIFY(!screen.closed->done);
        screen.session.server.releaseWithheld();
        QTRY_VERIFY(screen.closed->done);
        // For the refused and failed rows the expected value is an invalid QVariant, meaning the
        // opener gets no result and has no reason to reload.
        QCOMPARE(*screen.closed->value, result);
        QCOMPARE(screen.session.platform.navigator.kinds(), QStringList{"pop"});
        QCOMPARE(screen.notices().size(), 1);
        QVERIFY2(screen.notices().first().startsWith(notice), qPrintable(screen.notices().first()));
    }

    void aPageClosedDuringTheSaveShowsNothing()
    {
        PrologueScreen screen(day12());
        screen.session.server.on("POST", prologuePath, [](const RecordedRequest&) {
            return FakeResponse::withheld(FakeResponse::json(500, QJsonObject{}));
        });
        screen.state->save();
        // The flag is already set when save returns, before the event loop runs, and that is what
        // makes the second call below a no-op.
        QVERIFY(screen.state->isSaving());
        screen.state->save(); // a second tap while saving sends nothing more
        QTRY_COMPARE(screen.session.server.withheldCount(), 1);
        // Destroys the state while its request is still open, as closing the page does. The
        // session lives on, so the late 500 is delivered with no page to show it.
        screen.state.reset();
        screen.session.server.releaseWithheld();
        // Nothing observable marks the end of a reply that must have no effect, so the test gives
        // it a fixed time to arrive before checking that nothing happened.
        QTest::qWait(100);
        QCOMPARE(screen.session.server.requestsTo(prologuePath).size(), 1);
        QVERIFY(screen.notices().isEmpty());
        QVERIFY(screen.session.platform.navigator.operations.isEmpty());
    }
};

// Supplies main with an application object and runs the class above. The .moc include that follows
// is needed because a class with Q_OBJECT is defined in a .cpp file.
QTEST_MAIN(PrologBacaanPageTest)
#include "tst_prolog_bacaan_page.moc"
