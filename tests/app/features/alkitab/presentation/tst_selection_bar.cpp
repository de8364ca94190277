// The reader's selection bar against the fake server: copy and share work
// for everyone; a note, a highlight colour and the remove-highlight button
// need a sign-in in this run (a restored session is stopped too, with the
// notice and the sign-in page); a stored highlight or removal empties the
// selection, a failed one keeps it; the note editor opens on the sorted
// verses with its quote, and its closing empties the selection and fetches
// the archive again.
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "features/alkitab/presentation/screens/alkitab_screen.h"
#include "features/alkitab/presentation/screens/note_editor_args.h"
#include "features/auth/providers/auth_provider.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Wraps a payload in the envelope the fake server uses for its successes: ok(5) gives {"data": 5,
// "meta": {"status": 200}}. The login route builds its own envelope, because its meta also carries
// a message.
QJsonObject ok(const QJsonValue& data)
{
    return QJsonObject{{"data", data}, {"meta", QJsonObject{{"status", 200}}}};
}

// Yohanes 3 of "Terjemahan Baru", verses 1 to 20; verse 18 has no text.
void serveScripture(FakeApiServer& server, int highlightStatus)
{
    // The routes have to be in place before the screen state is built, which is why the Reader
    // constructor calls this first. highlightStatus is captured by value, so one status holds for
    // the whole life of a Reader.
    const QString api = u"/api/v1"_s;
    server.onJson("GET", api + "/scriptures/types", 200,
                  ok(QJsonArray{QJsonObject{{"id", 1}, {"name", "Terjemahan Baru"}}}));
    server.onJson("GET", api + "/scriptures/books", 200,
                  ok(QJsonArray{QJsonObject{{"id", 43}, {"abbr", "Yoh"}, {"name", "Yohanes"}}}));
    // The pattern takes a book number of one or more digits, and the answer is chapter 3 whatever
    // the number.
    server.onPattern("GET", api + "/scriptures/books/([0-9]+)/chapters",
                     [](const RecordedRequest&) { return FakeResponse::json(200, ok(QJsonArray{3})); });
    server.on("GET", api + "/scriptures/verses", [](const RecordedRequest&) {
        QJsonArray verses;
        // Ids run from 3001 to 3020. Each text except verse 18's has a blank at both ends (" Ayat
        // 5. "), so the trimmed texts expected further down prove that the reader removes them.
        for (int v = 1; v <= 20; ++v)
            verses.append(QJsonObject{{"id", 3000 + v}, {"scripture_book_id", 43}, {"abbr", "Yoh"},
                                      {"chapter", "3"}, {"verse", QString::number(v)},
                                      {"text", v == 18 ? QString() : u" Ayat %1. "_s.arg(v)}});
        return FakeResponse::json(200, ok(verses));
    });
    server.onJson("GET", api + "/user/last-read", 200,
                  ok(QJsonObject{{"scripture_type_id", 1}, {"book_id", 43}, {"chapter", "3"}}));
    server.on("POST", api + "/user/reading-history",
              [](const RecordedRequest& r) { return FakeResponse::json(200, ok(r.json().toObject())); });
    // The archive stays empty even after a highlight was stored. The tests can therefore count the
    // reloads of the archive, but not look for the new highlight in it.
    server.onJson("GET", api + "/user/archives", 200,
                  ok(QJsonObject{{"highlights", QJsonArray{}}, {"notes", QJsonArray{}}, {"history", QJsonArray{}}}));
    server.on("POST", api + "/user/highlights", [highlightStatus](const RecordedRequest& r) {
        // A stored highlight comes back as the posted body plus an id. A refusal carries only its
        // status in the meta object and no data.
        QJsonObject stored = r.json().toObject();
        stored.insert("id", 9);
        if (highlightStatus != 200)
            return FakeResponse::json(highlightStatus, QJsonObject{{"meta", QJsonObject{{"status", highlightStatus}}}});
        return FakeResponse::json(200, ok(stored));
    });
    // Success answers with null data, since a removal has nothing to return. The refusal has the
    // same shape as the one for POST.
    server.on("DELETE", api + "/user/highlights", [highlightStatus](const RecordedRequest&) {
        if (highlightStatus != 200)
            return FakeResponse::json(highlightStatus, QJsonObject{{"meta", QJsonObject{{"status", highlightStatus}}}});
        return FakeResponse::json(200, ok(QJsonValue::Null));
    });
    // This route answers 200 whatever highlightStatus is, so a run with refused highlights can
    // still sign in.
    server.onJson("POST", api + "/auth/login", 200,
                  QJsonObject{{"meta", QJsonObject{{"status", 200}, {"message", "OK"}}},
                              {"data", QJsonObject{{"token", "login-token-9"},
                                                   {"must_change_password", false},
                                                   {"user", QJsonObject{{"id", 7},
                                                                        {"name", "Budi"},
                                                                        {"phone", "628123456789"},
                                                                        {"role", "member"}}}}}});
}

// A loaded reader on Yohanes 3 together with the session and the fake server behind it. The order
// of the members matters: they are destroyed in reverse, so state goes before the session whose
// container, navigator and notices it was given.
struct Reader
{
    SessionFixture session;
    std::unique_ptr<AlkitabScreenState> state;

    // Serves the routes, builds the state and waits up to ten seconds for the chapter's text. A
    // failed wait ends the process with qFatal, because a QVERIFY here would only leave the
    // constructor and let the test go on without a chapter.
    explicit Reader(int highlightStatus = 200)
    {
        serveScripture(session.server, highlightStatus);
        state = std::make_unique<AlkitabScreenState>(session.container(), session.platform.navigator,
                                                     session.platform.notices);
        // The state learns which navigator page it sits on. The navigator has to exist first, and
        // it does, as part of the session member.
        state->setPageId(session.platform.navigator.currentPage());
        if (!QTest::qWaitFor([&] { return state->content() == AlkitabScreenState::Content::Text; }, 10000))
            qFatal("the chapter did not load");
        flushQueuedCalls();
    }

    // Logs in through the auth provider against the fake login route. This is what sets the
    // signed-in tests apart from the restored session that the fixture starts with, so it has to
    // run before an action that is meant to pass the gate.
    void signInThisRun()
    {
        auto& auth = session.container().read(auth_provider::authProvider);
        if (!runTask(auth.login(u"628123456789"_s, u"rahasia"_s)))
            qFatal("the sign-in failed");
    }

    // Toggles the verses one by one in the order given, as taps would. The tests pass them out of
    // order on purpose, to show that the results are sorted.
    void select(const QStringList& verses)
    {
        for (const auto& verse : verses)
            state->toggleSelection(verse);
    }

    // Turns the action column of a data table into a call on the state. Anything other than "note"
    // and "colour" falls through to the removal, so a mistyped action name would run that one. The
    // colour action takes palette entry 0, which is 0xFFFFB3BA.
    void act(const QString& action)
    {
        if (action == u"note")
            state->writeNote();
        else if (action == u"colour")
            state->highlightSelection(0);
        else
            state->removeHighlight();
    }

    // The names of the pushed routes in the order they were pushed. Operations of another kind,
    // such as a pop, are passed over, so a test can compare the whole list and catch a second push
    // as well.
    QStringList pushedRoutes() const
    {
        QStringList routes;
        for (const auto& op : session.platform.navigator.operations) {
            if (op.kind == u"push")
                routes << op.route.name;
        }
        return routes;
    }

    // Counts the highlight requests that reached the server, stored or refused. Zero therefore
    // means that nothing was sent, not merely that nothing was stored.
    int archiveWrites() const
    {
        return session.server.countOf("POST", "/api/v1/user/highlights")
            + session.server.countOf("DELETE", "/api/v1/user/highlights");
    }
};

} // namespace

// Each test builds its own Reader, so selections, notices, pushes and request counts never carry
// over from one row to the next.
class SelectionBarTest : public QObject
{
    Q_OBJECT

private slots:
    // Verses tapped as 17, 16, 5 become "5,16-17": 5 stands alone, 16 and 17 join into a run. The
    // reference uses the book's full name, the shared text its abbreviation and the version in
    // upper case.
    void namesTheSelectionFromTheReader()
    {
        Reader reader;
        reader.select({"17", "16", "5"});
        QCOMPARE(reader.state->selectedReference(), u"Yohanes 3:5,16-17"_s);
        QCOMPARE(reader.state->formattedTextForSharing(),
                 u"Ayat 5. Ayat 16. Ayat 17. (TERJEMAHAN BARU Yoh 3:5,16-17)"_s);
        QCOMPARE(reader.state->highlightColors().size(), 16);
        // rgba() returns 0xAARRGGBB with the alpha included. The same colour is expected as the
        // decimal text 4294947770 in the posted highlight.
        QCOMPARE(reader.state->highlightColors().first().rgba(), 0xFFFFB3BAu);
    }

    // The notices column holds what is shown after both the copy and the share. The copy accounts
    // for the first entry in both rows, so a plain share adds none and a share that fell back to
    // the clipboard adds one. The outcome travels as an int and is cast back in the test.
    void copiesAndSharesSignedOut_data()
    {
        QTest::addColumn<int>("shareOutcome");
        QTest::addColumn<QStringList>("notices");

        QTest::newRow("shared") << int(ShareService::Outcome::Shared) << QStringList{u"Ayat berhasil disalin!"_s};
        QTest::newRow("copied instead: the app-wide notice")
            << int(ShareService::Outcome::CopiedToClipboard)
            << QStringList{u"Ayat berhasil disalin!"_s, ShareService::copiedNotice()};
    }

    void copiesAndSharesSignedOut()
    {
        QFETCH(int, shareOutcome);
        QFETCH(QStringList, notices);
        Reader reader;
        reader.session.platform.share->outcome = ShareService::Outcome(shareOutcome);
        // Verse 18 has no text: it adds nothing to the body but stays in the reference, which
        // gives "Ayat 17." with 3:17-18.
        reader.select({"18", "17"});
        const QString expected = u"Ayat 17. (TERJEMAHAN BARU Yoh 3:17-18)"_s;

        reader.state->copySelection();
        QCOMPARE(reader.session.platform.clipboard->content, expected);
        // Only the copy has run so far, so the front notice is its own and has to last one second.
        QCOMPARE(reader.session.platform.notices.shown.front().duration, std::chrono::milliseconds(1000));

        reader.state->shareSelection();
        QCOMPARE(reader.session.platform.share->shared.size(), 1);
        QCOMPARE(reader.session.platform.share->shared.first().first, expected);
        QCOMPARE(reader.session.platform.notices.texts(), notices);
        // Neither copying nor sharing empties the selection or leads to another page.
        QCOMPARE(reader.state->selectedVerses().size(), 2);
        QVERIFY(reader.pushedRoutes().isEmpty());
    }

    // Three actions times two session states give six rows. addRow is used because it formats the
    // row name from its arguments, which newRow does not.
    void gatesNotesAndHighlights_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("signedOut");
        for (const bool signedOut : {false, true}) {
            const char* session = signedOut ? "signed out" : "restored session";
            QTest::addRow("note, %s", session) << u"note"_s << signedOut;
            QTest::addRow("colour, %s", session) << u"colour"_s << signedOut;
            QTest::addRow("remove highlight, %s", session) << u"remove"_s << signedOut;
        }
    }

    // The fixture's session is restored from the store, as at start-up:
    // no sign-in in this run; or no session at all. No highlight request
    // goes out, also not after the token would have been read.
    void gatesNotesAndHighlights()
    {
        QFETCH(QString, action);
        QFETCH(bool, signedOut);
        Reader reader;
        // The token goes only after the chapter has loaded, so the reader itself starts the same
        // way in both cases and just the gate sees the difference.
        if (signedOut)
            runTask(reader.session.store().clearToken());
        reader.select({"3"});
        reader.act(action);
        flushQueuedCalls();
        // Comparing whole lists also proves that the notice and the sign-in page come exactly
        // once.
        QCOMPARE(reader.session.platform.notices.texts(),
                 QStringList{u"Silakan login terlebih dahulu untuk menyimpan catatan dan stabilo."_s});
        QCOMPARE(reader.pushedRoutes(), QStringList{routes::login});
        // A request that must not happen gives nothing to wait for. The pause leaves a late one
        // time to arrive before the count is checked; without it the zero could be read too early.
        QTest::qWait(200);
        QCOMPARE(reader.archiveWrites(), 0);
        QCOMPARE(reader.state->selectedVerses(), QStringList{u"3"_s});
    }

    // Both actions are tried with a success and a refusal. The refusals use different codes, 500
    // and 422, and cleared is true just for the rows with status 200.
    void highlightsSignedIn_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<int>("status");
        QTest::addColumn<bool>("cleared");

        QTest::newRow("colour stored") << u"colour"_s << 200 << true;
        QTest::newRow("colour refused keeps the selection") << u"colour"_s << 500 << false;
        QTest::newRow("removal stored") << u"remove"_s << 200 << true;
        QTest::newRow("removal refused keeps the selection") << u"remove"_s << 422 << false;
    }

    void highlightsSignedIn()
    {
        QFETCH(QString, action);
        QFETCH(int, status);
        QFETCH(bool, cleared);
        Reader reader(status);
        reader.signInThisRun();
        reader.select({"12", "9", "10"});
        // Loading the reader may already have fetched the archive, so the test looks for growth
        // over this count and not for a fixed number.
        const int reloads = reader.session.server.countOf("GET", "/api/v1/user/archives");
        reader.act(action);
        QVERIFY(QTest::qWaitFor([&] { return reader.archiveWrites() == 1; }, 5000));
        const QString method = action == u"colour" ? u"POST"_s : u"DELETE"_s;
        const auto requests = reader.session.server.requestsTo("/api/v1/user/highlights");
        QCOMPARE(requests.last().method, method.toUtf8());
        const QJsonObject body = requests.last().json().toObject();
        // The verses travel as text but in number order. Sorted as text, "10" and "12" would come
        // before "9".
        QCOMPARE(body.value("verses").toArray(), (QJsonArray{"9", "10", "12"}));
        if (action == u"colour") {
            // The colour is sent as the decimal form of its ARGB value: 0xFFFFB3BA is 4294947770.
            QCOMPARE(body.value("color").toString(), u"4294947770"_s);
            QCOMPARE(body.value("reference").toString(), u"Yohanes 3:9-10,12"_s);
        }
        if (cleared) {
            // A stored removal also waits for the archive's reload.
            QVERIFY(QTest::qWaitFor([&] { return !reader.state->hasSelection(); }, 5000));
        } else {
            // A refusal is settled once the archive reloads to undo it.
            QVERIFY(QTest::qWaitFor(
                [&] { return reader.session.server.countOf("GET", "/api/v1/user/archives") > reloads; }, 5000));
            // The selection exists from the start, so checking it right after the request would
            // prove nothing. Only after the reload and the queued calls is it known that the
            // refusal left it alone.
            flushQueuedCalls();
            QVERIFY(reader.state->hasSelection());
        }
        QVERIFY(reader.pushedRoutes().isEmpty());
    }

    // Follows a note from the button to the editor's close. The editor itself is not shown: the
    // test reads the arguments of the pushed route and pops the page to stand for the close.
    void opensTheNoteEditorAndRefreshesOnItsClose()
    {
        Reader reader;
        reader.signInThisRun();
        reader.select({"9", "4", "3", "5"});
        const int fetches = reader.session.server.countOf("GET", "/api/v1/user/archives");
        reader.state->writeNote();
        QCOMPARE(reader.pushedRoutes(), QStringList{routes::noteEditor});
        // Taking the last operation is sound here, because the comparison above has already ended
        // the test if no push was recorded.
        const auto args =
            NoteEditorArgs::fromArguments(reader.session.platform.navigator.operations.last().route.arguments);
        QCOMPARE(args.bookId, 43);
        QCOMPARE(args.chapter, u"3"_s);
        QCOMPARE(args.verses, (QStringList{"3", "4", "5", "9"}));
        QCOMPARE(args.reference, u"Yohanes 3:3-5,9"_s);
        // The quote has one line for each verse, its number first and its text trimmed, in number
        // order though 9 was tapped first.
        QCOMPARE(args.quoteText, u"3. Ayat 3.\n4. Ayat 4.\n5. Ayat 5.\n9. Ayat 9."_s);
        QVERIFY(!args.note);
        QVERIFY(!args.embedded);
        // Opening the editor keeps the selection; it is the close that empties it.
        QVERIFY(reader.state->hasSelection());

        // Both effects of the close arrive later through the event loop, so each is waited for.
        reader.session.platform.navigator.pop();
        QVERIFY(QTest::qWaitFor([&] { return !reader.state->hasSelection(); }, 5000));
        QVERIFY(QTest::qWaitFor(
            [&] { return reader.session.server.countOf("GET", "/api/v1/user/archives") > fetches; }, 5000));
    }
};

// The test class and its Q_OBJECT live in this source file, so the moc output has to be included
// below it; without it the class would lack its meta-object code.
QTEST_MAIN(SelectionBarTest)
#include "tst_selection_bar.moc"
