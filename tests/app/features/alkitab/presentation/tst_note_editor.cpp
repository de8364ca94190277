// The note editor against the fake server: a new note opens with the
// reference as its title and the quote it was given; blank titles and notes
// are refused and the trimmed texts are stored; a pushed editor closes with
// true after a save or a delete, an embedded one stays; failures show the
// archive's error and keep the typed text; a quote that cannot be loaded is
// not shown and saving still works; "Buka Ayat" opens the passage in the
// reader, popping to it when it is the first page, else going to it, and
// moves the reader there even when the page closes meanwhile; a page closed
// while something runs shows and pops nothing.
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "features/alkitab/presentation/screens/note_editor_screen.h"
#include "features/alkitab/providers/alkitab_provider.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Data may be a JSON null, which is how the delete route reports success.
QJsonObject ok(const QJsonValue& data)
{
    return QJsonObject{{"data", data}, {"meta", QJsonObject{{"status", 200}}}};
}

// The message key is written even when the text is empty, which lets a test send a refusal that
// says nothing.
QJsonObject refused(int status, const QString& message)
{
    return QJsonObject{{"meta", QJsonObject{{"status", status}, {"message", message}}}};
}

// The handlers keep their own copy, so these settings are fixed once the Editor is built. A test
// that needs another answer later has to register the route again.
struct Server
{
    int versesStatus = 200;
    // Applies to storing and deleting notes alike; any value but 200 turns both into refusals.
    int notesStatus = 200;
    bool withholdNotes = false;
    bool withholdVerses = false;
    // The text the server gives with a refused note (none: an empty text).
    QString refusal = QStringLiteral("Catatan ditolak server.");
    // Differs from the text for a refused save, so a notice shows which of the two requests it
    // came from.
    QString deleteRefusal = QStringLiteral("Catatan tidak ditemukan.");
};

void serve(FakeApiServer& server, const Server& how)
{
    const QString api = u"/api/v1"_s;
    server.onJson("GET", api + "/scriptures/types", 200, ok(QJsonArray{QJsonObject{{"id", 1}, {"name", "TB"}}}));
    server.onJson("GET", api + "/scriptures/books", 200,
                  ok(QJsonArray{QJsonObject{{"id", 19}, {"abbr", "Mzm"}, {"name", "Mazmur"}},
                                QJsonObject{{"id", 43}, {"abbr", "Yoh"}, {"name", "Yohanes"}}}));
    server.onPattern("GET", api + "/scriptures/books/([0-9]+)/chapters",
                     [](const RecordedRequest&) { return FakeResponse::json(200, ok(QJsonArray{1, 2, 3})); });
    // Twelve verses are enough to hold 3, 4, 5 and 9 of the test notes. Their texts have a blank
    // at each end, so the expected "3. Ayat 3" also proves that the quote trims them.
    server.on("GET", api + "/scriptures/verses", [how](const RecordedRequest& r) {
        QJsonArray verses;
        for (int v = 1; v <= 12; ++v)
            verses.append(QJsonObject{{"id", v}, {"scripture_book_id", 43}, {"abbr", "Yoh"},
                                      {"chapter", r.query.queryItemValue("chapter")}, {"verse", QString::number(v)},
                                      {"text", u" Ayat %1 "_s.arg(v)}});
        FakeResponse response = how.versesStatus == 200 ? FakeResponse::json(200, ok(verses))
                                                        : FakeResponse::json(how.versesStatus, refused(500, u"x"_s));
        return how.withholdVerses ? FakeResponse::withheld(response) : response;
    });
    // The reader starts in book 19 while the test notes are in book 43, so opening a passage has
    // to change the book.
    server.onJson("GET", api + "/user/last-read", 200,
                  ok(QJsonObject{{"scripture_type_id", 1}, {"book_id", 19}, {"chapter", "1"}}));
    server.on("POST", api + "/user/reading-history",
              [](const RecordedRequest& r) { return FakeResponse::json(200, ok(r.json().toObject())); });
    // The archive has no entries, not even the note being edited; the editor has to work from its
    // arguments alone.
    server.onJson("GET", api + "/user/archives", 200,
                  ok(QJsonObject{{"highlights", QJsonArray{}}, {"notes", QJsonArray{}}, {"history", QJsonArray{}}}));
    // The sent note comes back as stored, with the id 5 put in. That is also the id of
    // storedNote(), so saving it again keeps its id.
    server.on("POST", api + "/user/notes", [how](const RecordedRequest& r) {
        QJsonObject stored = r.json().toObject();
        stored.insert("id", 5);
        FakeResponse response = how.notesStatus == 200
            ? FakeResponse::json(200, ok(stored))
            : FakeResponse::json(how.notesStatus, refused(how.notesStatus, how.refusal));
        return how.withholdNotes ? FakeResponse::withheld(response) : response;
    });
    // Any id is accepted; whether the right one was sent is checked by counting requests to the
    // exact path.
    server.onPattern("DELETE", api + "/user/notes/([^/]+)", [how](const RecordedRequest&) {
        FakeResponse response = how.notesStatus == 200
            ? FakeResponse::json(200, ok(QJsonValue::Null))
            : FakeResponse::json(how.notesStatus, refused(how.notesStatus, how.deleteRefusal));
        return how.withholdNotes ? FakeResponse::withheld(response) : response;
    });
}

// A note as the archive would hand it over. Its verses are out of order on purpose of two checks:
// the quote must come out as 3, 9, while opening the passage goes to 9, the first in the list.
UserNote storedNote()
{
    UserNote note;
    note.id = u"5"_s;
    note.bookId = 43;
    note.chapter = u"3"_s;
    note.verses = QStringList{"9", "3"};
    note.reference = u"Yohanes 3:3,9"_s;
    note.title = u"Lahir baru"_s;
    note.content = u"Renungan pagi"_s;
    return note;
}

// Arguments without a note, which is what makes the editor start a new one. The quote comes ready
// made, one line for each of the four verses.
NoteEditorArgs newNoteArgs()
{
    NoteEditorArgs args;
    args.bookId = 43;
    args.chapter = u"3"_s;
    args.verses = QStringList{"3", "4", "5", "9"};
    args.reference = u"Yohanes 3:3-5,9"_s;
    args.quoteText = u"3. Ayat 3\n4. Ayat 4\n5. Ayat 5\n9. Ayat 9"_s;
    return args;
}

// Leaves the quote empty, so an editor opened with these arguments has to fetch the verses itself.
NoteEditorArgs storedArgs(bool embedded = false)
{
    const UserNote note = storedNote();
    NoteEditorArgs args;
    args.bookId = note.bookId;
    args.chapter = note.chapter;
    args.verses = note.verses;
    args.reference = note.reference;
    args.note = note;
    args.embedded = embedded;
    return args;
}

// An editor opened as the third page, above a first page of the test's choice and the archive
// page, so a test can tell popping one page from going back to the first.
struct Editor
{
    SessionFixture session;
    std::unique_ptr<NoteEditorScreenState> state;
    // The outcome of the push that opened the editor. It is done when the page closes, and its
    // value is the result the page closed with.
    std::shared_ptr<TaskOutcome<QVariant>> closed;

    explicit Editor(NoteEditorArgs args, Server how = {}, const QString& firstRoute = routes::alkitab)
    {
        // The routes are in place before the state is made, since an editor for a stored note asks
        // for its verses as soon as it is constructed.
        serve(session.server, how);
        auto& navigator = session.platform.navigator;
        navigator.replaceAll(Route(firstRoute));
        navigator.push(Route(u"ArchiveScreen"_s));
        // The arguments are used here for the route and moved into the state further down, so this
        // push has to come first.
        closed = startTask(navigator.push(routes::to(args)));
        // Forgets the set-up steps, so that navigation() reports just what the editor does.
        navigator.operations.clear();
        state = std::make_unique<NoteEditorScreenState>(session.container(), navigator, session.platform.notices,
                                                        std::move(args));
        // The editor's page is on top at this point, so this is its own id; closePage() uses it to
        // remove that page.
        state->setPageId(navigator.currentPage());
    }

    QStringList notices() const { return session.platform.notices.texts(); }
    // Gives each operation's kind, followed by the route name if there is one: a plain "pop", but
    // "replace" with the name of the page gone to.
    QStringList navigation() const
    {
        QStringList kinds;
        for (const auto& op : session.platform.navigator.operations)
            kinds << op.kind + (op.route.name.isEmpty() ? QString() : u" "_s + op.route.name);
        return kinds;
    }
    // Waits for the archive holder and the editor to settle.
    void settle()
    {
        // A timeout is not reported here; the checks after the call have to catch it. The short
        // wait and the flush then let queued notices and pops come through.
        [[maybe_unused]] const bool idle = QTest::qWaitFor([&] { return !state->isBusy(); }, 5000);
        QTest::qWait(20);
        flushQueuedCalls();
    }
    // The removal is recorded by the navigator like any other step, so a test that expects no
    // navigation afterwards has to clear the list itself.
    void closePage()
    {
        session.platform.navigator.removePage(state->pageId());
        flushQueuedCalls();
    }
};

} // namespace

class NoteEditorTest : public QObject
{
    Q_OBJECT

private slots:
    void opensANewNoteWithTheReferenceAndTheQuote()
    {
        Editor editor(newNoteArgs());
        QCOMPARE(editor.state->titleText(), u"Yohanes 3:3-5,9"_s);
        QCOMPARE(editor.state->contentText(), QString());
        // The quote has a line for each of verses 3, 4, 5 and 9, although the reference shortens
        // them to "3-5,9".
        QCOMPARE(editor.state->quoteText().split(u'\n').size(), 4);
        QVERIFY(editor.state->showsQuote());
        QCOMPARE(editor.state->referenceLine(), u"(Yohanes 3:3-5,9)"_s);
        QCOMPARE(editor.state->pageTitle(), u"Tambah Catatan"_s);
        QCOMPARE(editor.state->saveLabel(), u"Simpan"_s);
        // A quote that was handed over must not be fetched again.
        QCOMPARE(editor.session.server.countOf("GET", "/api/v1/scriptures/verses"), 0);
    }

    void loadsTheQuoteOfAStoredNote()
    {
        Editor editor(storedArgs());
        QCOMPARE(editor.state->titleText(), u"Lahir baru"_s);
        QCOMPARE(editor.state->contentText(), u"Renungan pagi"_s);
        QCOMPARE(editor.state->pageTitle(), u"Edit Catatan"_s);
        QCOMPARE(editor.state->saveLabel(), u"Simpan Perubahan"_s);
        // Loading is already under way when the constructor returns, so the page can show it from
        // the start.
        QVERIFY(editor.state->loadingQuote());
        QVERIFY(QTest::qWaitFor([&] { return !editor.state->loadingQuote(); }, 5000));
        // The verses were stored as 9, 3; the quote follows the order of the chapter and takes out
        // just these two of the twelve.
        QCOMPARE(editor.state->quoteText(), u"3. Ayat 3\n9. Ayat 9"_s);
    }

    void aFailedQuoteHidesTheBoxAndSavingStillWorks()
    {
        Editor editor(storedArgs(), Server{.versesStatus = 500});
        QVERIFY(QTest::qWaitFor([&] { return !editor.state->loadingQuote(); }, 5000));
        QVERIFY(!editor.state->showsQuote());
        editor.state->save();
        editor.settle();
        // The list holds the save notice alone, which also shows that the failed quote was not
        // announced.
        QCOMPARE(editor.notices(), QStringList{u"Catatan berhasil disimpan."_s});
    }

    void validatesAndStoresTrimmedTexts_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("notice");

        // Neither title nor note may consist of white space alone; the line break in the next row
        // counts as blank too.
        QTest::newRow("blank title") << u"   "_s << u"Isi"_s << u"Judul catatan tidak boleh kosong."_s;
        QTest::newRow("blank note") << u"Judul"_s << u" \n "_s << u"Isi catatan tidak boleh kosong."_s;
        // One notice at a time: with both texts missing the title is named and the note is not
        // mentioned.
        QTest::newRow("both blank: the title first") << QString() << QString() << u"Judul catatan tidak boleh kosong."_s;
        QTest::newRow("trimmed texts stored") << u"  Judul  "_s << u"\n Isi renungan \n"_s
                                              << u"Catatan berhasil disimpan."_s;
    }

    void validatesAndStoresTrimmedTexts()
    {
        QFETCH(QString, title);
        QFETCH(QString, content);
        QFETCH(QString, notice);
        Editor editor(newNoteArgs());
        editor.state->setTitleText(title);
        editor.state->setContentText(content);
        editor.state->save();
        editor.settle();
        QCOMPARE(editor.notices(), QStringList{notice});
        const auto requests = editor.session.server.requestsTo("/api/v1/user/notes");
        const bool stored = notice == u"Catatan berhasil disimpan.";
        // A refused text must be stopped in the editor, before any request is sent.
        QCOMPARE(requests.size(), stored ? 1 : 0);
        if (stored) {
            const QJsonObject body = requests.first().json().toObject();
            QCOMPARE(body.value("title").toString(), u"Judul"_s);
            QCOMPARE(body.value("content").toString(), u"Isi renungan"_s);
            // The reference comes from the arguments, so it is unchanged although the title that
            // started out with the same text was replaced.
            QCOMPARE(body.value("reference").toString(), u"Yohanes 3:3-5,9"_s);
            QCOMPARE(body.value("verses").toArray(), (QJsonArray{"3", "4", "5", "9"}));
        } else {
            // The fields keep exactly what was typed, blanks included; trimming applies to what is
            // sent, not to what is shown.
            QCOMPARE(editor.state->titleText(), title);
            QCOMPARE(editor.state->contentText(), content);
            QVERIFY(editor.navigation().isEmpty());
        }
    }

    void finishesAfterASave_data()
    {
        QTest::addColumn<bool>("embedded");
        QTest::addColumn<QStringList>("navigation");
        // An embedded editor is no page of its own, so a pop from it would close the page around
        // it.
        QTest::newRow("pushed closes with true") << false << QStringList{u"pop"_s};
        QTest::newRow("embedded stays") << true << QStringList{};
    }

    void finishesAfterASave()
    {
        QFETCH(bool, embedded);
        QFETCH(QStringList, navigation);
        Editor editor(storedArgs(embedded));
        editor.state->setContentText(u"Renungan sore"_s);
        editor.state->save();
        editor.settle();
        QCOMPARE(editor.notices(), QStringList{u"Catatan berhasil disimpan."_s});
        QCOMPARE(editor.navigation(), navigation);
        if (!embedded) {
            // The pop is recorded before the waiting push has necessarily finished, so its outcome
            // is awaited before the value is read.
            QVERIFY(QTest::qWaitFor([&] { return editor.closed->done; }, 2000));
            // This result is what makes the archive page fetch again; an empty one would leave its
            // list out of date.
            QCOMPARE(editor.closed->value.value(), QVariant(true));
        }
    }

    void aFailedSaveShowsTheErrorAndKeepsTheTypedText()
    {
        Editor editor(newNoteArgs(), Server{.notesStatus = 422});
        // The title is left alone, since a new note already has its reference there and so passes
        // the check for a blank title.
        editor.state->setContentText(u"Isi yang diketik"_s);
        editor.state->save();
        editor.settle();
        QCOMPARE(editor.notices().size(), 1);
        // Checks for the server's words within the notice, so other text around them does not
        // matter.
        QVERIFY(editor.notices().first().contains(u"Catatan ditolak server."_s));
        QCOMPARE(editor.state->titleText(), u"Yohanes 3:3-5,9"_s);
        QCOMPARE(editor.state->contentText(), u"Isi yang diketik"_s);
        QVERIFY(editor.navigation().isEmpty());
    }

    // A refusal that carries no text still says what failed.
    void aFailureWithoutATextShowsTheEditorsOwnText_data()
    {
        QTest::addColumn<bool>("deleting");
        QTest::addColumn<QString>("notice");
        QTest::newRow("save") << false << u"Gagal menyimpan catatan."_s;
        QTest::newRow("delete") << true << u"Gagal menghapus catatan."_s;
    }

    void aFailureWithoutATextShowsTheEditorsOwnText()
    {
        QFETCH(bool, deleting);
        QFETCH(QString, notice);
        // 422 applies to both note routes, so the same settings serve the save row and the delete
        // row.
        Server how{.notesStatus = 422};
        how.refusal = QString();
        how.deleteRefusal = QString();
        // Both rows use a stored note: there must be something to delete, and its title and
        // content are filled in, so the save gets past the checks.
        Editor editor(storedArgs(), how);
        if (deleting) {
            editor.state->remove();
            editor.state->confirm()->answer(true);
            flushQueuedCalls();
        } else {
            editor.state->save();
        }
        editor.settle();
        QCOMPARE(editor.notices(), QStringList{notice});
        QVERIFY(editor.navigation().isEmpty());
    }

    void deletesAfterAsking_data()
    {
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("requests");
        QTest::addColumn<QStringList>("navigation");

        QTest::newRow("declined") << false << 200 << 0 << QStringList{};
        QTest::newRow("deleted: closes with true") << true << 200 << 1 << QStringList{u"pop"_s};
        QTest::newRow("refused: the error, the page stays") << true << 404 << 1 << QStringList{};
    }

    void deletesAfterAsking()
    {
        QFETCH(bool, confirmed);
        QFETCH(int, status);
        QFETCH(int, requests);
        QFETCH(QStringList, navigation);
        Editor editor(storedArgs(), Server{.notesStatus = status});
        // One status serves all rows; in the declined row it goes unused, as no request may be
        // sent.
        editor.state->remove();
        QVERIFY(editor.state->confirm()->isOpen());
        QCOMPARE(editor.state->confirm()->title(), u"Hapus Catatan"_s);
        // The delete request waits for this answer. Declining must leave no request, no notice and
        // no navigation.
        editor.state->confirm()->answer(confirmed);
        flushQueuedCalls();
        editor.settle();
        // The path ends in the note's own id, 5, so this also proves that the right note was
        // named.
        QCOMPARE(editor.session.server.countOf("DELETE", "/api/v1/user/notes/5"), requests);
        // A refused delete must keep the page open, or the note would seem to be gone.
        QCOMPARE(editor.navigation(), navigation);
        if (!confirmed)
            QVERIFY(editor.notices().isEmpty());
        else if (status == 200)
            QCOMPARE(editor.notices(), QStringList{u"Catatan berhasil dihapus."_s});
        else
            QVERIFY(editor.notices().first().contains(u"Catatan tidak ditemukan."_s));
    }

    void opensTheScripture_data()
    {
        QTest::addColumn<QString>("firstRoute");
        QTest::addColumn<QStringList>("navigation");
        QTest::newRow("the reader first: pop to it") << routes::alkitab << QStringList{u"popToFirst"_s};
        QTest::newRow("another first page: go to the reader")
            << routes::readingDetail << QStringList{u"replace "_s + routes::alkitab};
    }

    void opensTheScripture()
    {
        QFETCH(QString, firstRoute);
        QFETCH(QStringList, navigation);
        Editor editor(storedArgs(), {}, firstRoute);
        auto& alkitab = editor.session.container().read(alkitab_provider::alkitabProvider);
        // Waits for the reader's own first load, so that it cannot finish later and move the
        // reader back to book 19. An empty list of books means that load has not got far enough
        // yet.
        QVERIFY(QTest::qWaitFor([&] { return !alkitab.state().books.isEmpty() && !alkitab.isLoadingVerses(); },
                                5000));
        editor.state->openScripture();
        QVERIFY(QTest::qWaitFor([&] { return !editor.navigation().isEmpty(); }, 5000));
        QCOMPARE(alkitab.selectedBook().id, 43);
        QCOMPARE(alkitab.selectedChapter(), u"3"_s);
        // The note lists its verses as 9, 3, and the target is the first in the list, not the
        // lowest number.
        QCOMPARE(alkitab.targetVerse(), u"9"_s);
        // Steps that merely take pages away are dropped, so the comparison is about how the reader
        // was reached and not about how many pages were closed on the way.
        QStringList kinds = editor.navigation();
        kinds.removeAll(u"remove"_s);
        kinds.removeAll(u"pop"_s);
        // With the reader as first page the result is judged by what is left: one page out of the
        // three the Editor opened.
        if (firstRoute == routes::alkitab)
            QCOMPARE(editor.session.platform.navigator.depth(), 1);
        else
            QCOMPARE(kinds, navigation);
    }

    // The page closes while the reader loads the passage: the reader still
    // ends on the note's book, chapter and first verse; nothing is popped.
    void aPageClosedWhileOpeningStillMovesTheReader()
    {
        Editor editor(storedArgs());
        auto& alkitab = editor.session.container().read(alkitab_provider::alkitabProvider);
        QVERIFY(QTest::qWaitFor([&] { return !alkitab.state().books.isEmpty() && !alkitab.isLoadingVerses(); },
                                5000));
        // Makes sure the reader is still elsewhere, so that book 43 at the end must come from this
        // opening.
        QCOMPARE(alkitab.selectedBook().id, 19);
        // The route is registered anew because the first handler holds its own copy of the
        // settings. From here on each verses reply is held back until released.
        editor.session.server.on("GET", "/api/v1/scriptures/verses", [](const RecordedRequest& r) {
            QJsonArray verses;
            for (int v = 1; v <= 12; ++v)
                verses.append(QJsonObject{{"id", v}, {"scripture_book_id", 43}, {"abbr", "Yoh"},
                                          {"chapter", r.query.queryItemValue("chapter")},
                                          {"verse", QString::number(v)}, {"text", u"Ayat %1"_s.arg(v)}});
            return FakeResponse::withheld(FakeResponse::json(200, ok(verses)));
        });
        editor.state->openScripture();
        QVERIFY(QTest::qWaitFor([&] { return editor.session.server.withheldCount() > 0; }, 5000));
        editor.closePage();
        // Drops the removal that closePage() has just recorded; anything found later was done by
        // the closed page.
        editor.session.platform.navigator.operations.clear();
        QVERIFY(QTest::qWaitFor(
            [&] {
                // Released again on each poll: the handler goes on holding replies, so a single
                // release would not free one that is asked for later.
                editor.session.server.releaseWithheld();
                return alkitab.targetVerse() == u"9"_s;
            },
            5000));
        QCOMPARE(alkitab.selectedBook().id, 43);
        QCOMPARE(alkitab.selectedChapter(), u"3"_s);
        QVERIFY(!alkitab.isLoadingVerses());
        // Nothing signals that a notice or a pop did not happen, so the test leaves some time for
        // one to appear before it checks.
        QTest::qWait(50);
        flushQueuedCalls();
        QVERIFY(editor.navigation().isEmpty());
        QVERIFY(editor.notices().isEmpty());
    }

    void aClosedPageShowsAndPopsNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("save") << u"save"_s;
        QTest::newRow("delete") << u"delete"_s;
        QTest::newRow("quote load") << u"quote"_s;
        QTest::newRow("open") << u"open"_s;
    }

    void aClosedPageShowsAndPopsNothing()
    {
        QFETCH(QString, action);
        // Names the rows that depend on a verses reply; the other two depend on a note reply.
        // Exactly one of the two kinds is held back, so the rest of the session is answered
        // normally.
        const bool quote = action == u"quote" || action == u"open";
        // A new note brings its quote along and needs no verses; the other rows need a stored
        // note, to delete it, load its quote or open its passage.
        Editor editor(action == u"save" ? newNoteArgs() : storedArgs(),
                      Server{.withholdNotes = !quote, .withholdVerses = quote});
        // The "quote" row has no branch here, as constructing the editor already starts that load.
        if (action == u"save") {
            editor.state->setContentText(u"Isi"_s);
            editor.state->save();
        } else if (action == u"delete") {
            editor.state->remove();
            editor.state->confirm()->answer(true);
        } else if (action == u"open") {
            editor.state->openScripture();
        }
        // The page is closed only after a reply is being held, so that the answer is sure to come
        // to a page that has gone.
        QVERIFY(QTest::qWaitFor([&] { return editor.session.server.withheldCount() > 0; }, 5000));
        editor.closePage();
        editor.session.platform.navigator.operations.clear();
        editor.session.server.releaseWithheld();
        QTest::qWait(100);
        flushQueuedCalls();
        QVERIFY(editor.notices().isEmpty());
        QVERIFY(editor.navigation().isEmpty());
    }
};

// Supplies main(); the moc output for the class declared above is included after it.
QTEST_MAIN(NoteEditorTest)
#include "tst_note_editor.moc"
