// The archive page against the fake server: colours read as 32-bit values
// (unreadable text: yellow) and history titles; a highlight's "Buka Ayat"
// takes the reader to its book, chapter and first verse and closes the page;
// a history entry of a book the version lacks opens the first book at the
// recorded chapter; deleting asks first ("Batal" sends nothing), then shows
// the success notice and fetches again, or the failure notice; a deleted
// selected note empties the detail; the spinner shows only with nothing to
// show, the thin bar while entries are shown; a failed first load shows the
// archive's error in the empty tabs, a failed note save does not; a page
// closed while an open or a delete runs shows and pops nothing.
#include "session_fixture.h"

#include "features/alkitab/presentation/screens/archive_screen.h"
#include "features/alkitab/presentation/screens/note_editor_args.h"
#include "features/alkitab/providers/alkitab_provider.h"
#include "features/alkitab/providers/archive_provider.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// A JSON null counts as data here: the delete routes answer with it, so the envelope still has its
// "data" key when there is nothing to return.
QJsonObject ok(const QJsonValue& data)
{
    return QJsonObject{{"data", data}, {"meta", QJsonObject{{"status", 200}}}};
}

// A refusal has no "data" key, and its message sits under "meta".
QJsonObject refused(int status)
{
    return QJsonObject{{"meta", QJsonObject{{"status", status}, {"message", "Arsip sedang tidak tersedia."}}}};
}

// What the server does; switched while a test runs.
struct Server
{
    // Any value but 200 becomes both the HTTP status of the archive reply and the status inside
    // its envelope, and the three lists are left out.
    int archiveStatus = 200;
    int deleteStatus = 200;
    // The withhold flags are read when a request arrives. Clearing one lets later requests
    // through, but a reply already held back stays held until the test releases it.
    bool withholdArchive = false;
    bool withholdVerses = false;
    bool withholdDelete = false;
    // The reader's own history entry is recorded (else refused).
    bool recordsHistory = true;
    // The two colours cover both ways of reading: "4294947770" is 0xFFFFB3BA as a 32-bit value,
    // while "kuning" is no number and must fall back to yellow.
    QJsonArray highlights{
        QJsonObject{{"id", 1}, {"book_id", 43}, {"chapter", "3"}, {"verses", QJsonArray{"16", "17"}},
                    {"color", "4294947770"}, {"reference", "Yohanes 3:16-17"}},
        QJsonObject{{"id", 2}, {"book_id", 19}, {"chapter", "2"}, {"verses", QJsonArray{"1"}},
                    {"color", "kuning"}, {"reference", "Mazmur 2:1"}}};
    // The second entry has no "book" object, and its id 77 is missing from the books that serve()
    // lists. That forces both the substitute title and the fall back to the first book.
    QJsonArray history{QJsonObject{{"scripture_type_id", 1}, {"book_id", 43}, {"chapter", "2"},
                                   {"book", QJsonObject{{"id", 43}, {"name", "Yohanes"}}}},
                       QJsonObject{{"scripture_type_id", 2}, {"book_id", 77}, {"chapter", "3"}}};
    // The ids are JSON numbers here, whereas the page and the tests name a note by text, such as
    // "5".
    QJsonArray notes{QJsonObject{{"id", 5},
                                 {"book_id", 43},
                                 {"chapter", "3"},
                                 {"verses", QJsonArray{"3"}},
                                 {"reference", "Yohanes 3:3"},
                                 {"title", "Lahir baru"},
                                 {"content", "Renungan pagi"}},
                     QJsonObject{{"id", 6},
                                 {"book_id", 19},
                                 {"chapter", "1"},
                                 {"verses", QJsonArray{"1"}},
                                 {"reference", "Mazmur 1:1"},
                                 {"title", "Berbahagia"},
                                 {"content", "Jalan orang benar"}}};
};

// The handlers share ownership of the settings, so a change a test makes through its own pointer
// is seen by the next request. The onJson routes are fixed at registration and cannot be switched
// this way.
void serve(FakeApiServer& server, std::shared_ptr<Server> how)
{
    const QString api = u"/api/v1"_s;
    server.onJson("GET", api + "/scriptures/types", 200, ok(QJsonArray{QJsonObject{{"id", 1}, {"name", "TB"}}}));
    server.onJson("GET", api + "/scriptures/books", 200,
                  ok(QJsonArray{QJsonObject{{"id", 19}, {"abbr", "Mzm"}, {"name", "Mazmur"}},
                                QJsonObject{{"id", 43}, {"abbr", "Yoh"}, {"name", "Yohanes"}}}));
    // Whatever the book id, the chapters are 1 to 3, so chapter "3" of the first highlight and of
    // the unknown book's history entry exists in the book that gets opened.
    server.onPattern("GET", api + "/scriptures/books/([0-9]+)/chapters",
                     [](const RecordedRequest&) { return FakeResponse::json(200, ok(QJsonArray{1, 2, 3})); });
    // Twenty verses are enough to hold verses 16 and 17 of the first highlight. The ids keep the
    // two books apart: verse 16 of book 43 gets 43016, of book 19 it gets 19016.
    server.on("GET", api + "/scriptures/verses", [how](const RecordedRequest& r) {
        const int book = r.query.queryItemValue("scripture_book_id").toInt();
        QJsonArray verses;
        for (int v = 1; v <= 20; ++v)
            verses.append(QJsonObject{{"id", book * 1000 + v}, {"scripture_book_id", book}, {"abbr", "X"},
                                      {"chapter", r.query.queryItemValue("chapter")}, {"verse", QString::number(v)},
                                      {"text", u"Ayat %1"_s.arg(v)}});
        // The full reply is built before the flag is looked at, so a held reply carries the same
        // verses when it is released.
        const FakeResponse response = FakeResponse::json(200, ok(verses));
        return how->withholdVerses ? FakeResponse::withheld(response) : response;
    });
    // The reader starts in book 19, chapter 1. Tests that open book 43 or chapter 3 therefore see
    // a real change and not the starting place.
    server.onJson("GET", api + "/user/last-read", 200,
                  ok(QJsonObject{{"scripture_type_id", 1}, {"book_id", 19}, {"chapter", "1"}}));
    // The recorded entry is echoed back as the stored one, which is what puts it into the holder's
    // history; with the 500 reply the history gains nothing from it.
    server.on("POST", api + "/user/reading-history", [how](const RecordedRequest& r) {
        return how->recordsHistory ? FakeResponse::json(200, ok(r.json().toObject()))
                                   : FakeResponse::json(500, refused(500));
    });
    // The lists are read at each request, so a fetch after a note was deleted returns the
    // shortened list.
    server.on("GET", api + "/user/archives", [how](const RecordedRequest&) {
        const FakeResponse response = how->archiveStatus == 200
            ? FakeResponse::json(200, ok(QJsonObject{{"highlights", how->highlights}, {"notes", how->notes},
                                                     {"history", how->history}}))
            : FakeResponse::json(how->archiveStatus, refused(how->archiveStatus));
        return how->withholdArchive ? FakeResponse::withheld(response) : response;
    });
    // The highlight stays in the list after a successful delete, so a later fetch returns it
    // again. Tests must judge a highlight delete by its request and notice, not by the rows.
    server.on("DELETE", api + "/user/highlights", [how](const RecordedRequest&) {
        const FakeResponse response = how->deleteStatus == 200 ? FakeResponse::json(200, ok(QJsonValue::Null))
                                                               : FakeResponse::json(how->deleteStatus, refused(how->deleteStatus));
        return how->withholdDelete ? FakeResponse::withheld(response) : response;
    });
    // Deleting a note changes the served list: with notes 5 and 6, a request for ".../notes/5"
    // leaves 6. An id that matches nothing leaves the list as it was and still answers 200.
    server.onPattern("DELETE", api + "/user/notes/([^/]+)", [how](const RecordedRequest& r) {
        QJsonArray kept;
        // Reading through a const view keeps the loop from detaching the implicitly shared array.
        for (const QJsonValue& note : std::as_const(how->notes)) {
            if (QString::number(note.toObject().value("id").toInt()) != r.match.captured(1))
                kept.append(note);
        }
        how->notes = kept;
        return FakeResponse::json(200, ok(QJsonValue::Null));
    });
}

// One opened archive page with its session and its server settings. The constructor returns once
// the reader has loaded and the page state exists, so a test can act at once.
struct Archive
{
    SessionFixture session;
    std::shared_ptr<Server> how = std::make_shared<Server>();
    // Declared last so that it is destroyed first: it was built on the session's container,
    // navigator and notices, which must outlive it.
    std::unique_ptr<ArchiveScreenState> state;

    explicit Archive(Server server = {}, bool waitForArchive = true)
    {
        *how = std::move(server);
        // The routes go in before the reader is read, because the wait below depends on their
        // replies.
        serve(session.server, how);
        auto& reader = session.container().read(alkitab_provider::alkitabProvider);
        // The wait runs the event loop until the reader has a chapter, its verses are in and the
        // archive holder is idle, with ten seconds as the limit.
        const bool ready = QTest::qWaitFor(
            [&] {
                const auto& s = reader.state();
                // Opening the chapter records it in the history; its reply
                // must land before the page fetches, or it would be put
                // before the fetched entries.
                const bool recorded = how->recordsHistory
                    ? !holder().state().history.isEmpty()
                    : session.server.countOf("POST", "/api/v1/user/reading-history") > 0;
                // A refused recording adds no entry to wait for, so in that case it is enough that
                // the POST has been sent.
                return s.selectedChapter.has_value() && !s.isLoadingVerses && !holder().isLoading() && recorded;
            },
            10000);
        // A failed QVERIFY would merely return from the constructor and let the test go on with a
        // null state, so the run is ended here instead.
        if (!ready)
            qFatal("the reader did not load");
        // The page is pushed before the state is made, so that currentPage() below gives the
        // archive page's id. The recorded push is then cleared, and navigation() starts out empty
        // for the test.
        session.platform.navigator.push(Route(u"ArchiveScreen"_s));
        session.platform.navigator.operations.clear();
        state = std::make_unique<ArchiveScreenState>(session.container(), session.platform.navigator,
                                                     session.platform.notices);
        state->setPageId(session.platform.navigator.currentPage());
        // Passing false leaves the first fetch running, for a test that looks at the page before
        // its entries arrive.
        if (waitForArchive)
            settle();
    }

    ArchiveNotifier& holder() { return session.container().read(archive_provider::archiveProvider); }
    // The state is read afresh on each call, so comparisons made after a wait see the reader's
    // current place.
    const AlkitabState& reader() { return session.container().read(alkitab_provider::alkitabProvider).state(); }

    // Lets a running fetch finish. The first short wait gives a fetch just asked for the chance to
    // start; without it isLoading() could still be false and the wait would end at once. A timeout
    // is not reported here, so the caller's own checks have to catch it.
    void settle()
    {
        QTest::qWait(10);
        [[maybe_unused]] const bool idle = QTest::qWaitFor([&] { return !holder().isLoading(); }, 5000);
        QTest::qWait(10);
        flushQueuedCalls();
    }

    // Lists the kinds of the navigator's operations since the list was last cleared, in order; a
    // page that closed itself shows as a single "pop".
    QStringList navigation() const
    {
        QStringList kinds;
        for (const auto& op : session.platform.navigator.operations)
            kinds << op.kind;
        return kinds;
    }

    QStringList notices() const { return session.platform.notices.texts(); }

    // Taps a highlight and answers its sheet.
    void onHighlight(int index, const QString& action)
    {
        // The sheet opens through queued calls, so they are flushed before it is checked, and
        // again after the answer so that the chosen action has begun on return.
        state->chooseHighlight(index);
        flushQueuedCalls();
        QVERIFY(state->sheets()->isOpen());
        QCOMPARE(state->sheets()->sheet(), u"highlight"_s);
        state->sheets()->finish(action);
        flushQueuedCalls();
    }

    // Releases held replies in rounds, because one reply may lead to another request. Clear the
    // withhold flags first, or the new replies are held as well. The limit of 20 rounds of 30 ms
    // ends the loop after about 600 ms even then.
    void releaseAll()
    {
        for (int round = 0; round < 20 && session.server.withheldCount() > 0; ++round) {
            session.server.releaseWithheld();
            QTest::qWait(30);
        }
        QTest::qWait(50);
        flushQueuedCalls();
    }

    // Removes the page as if it were closed from outside. The removal is itself recorded, so the
    // list is cleared afterwards; whatever navigation() shows later was done by the page after it
    // had closed.
    void closePage()
    {
        session.platform.navigator.removePage(state->pageId());
        flushQueuedCalls();
        session.platform.navigator.operations.clear();
    }
};

} // namespace

class ArchiveScreenTest : public QObject
{
    Q_OBJECT

private slots:
    void readsHighlightColours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<quint32>("color");
        QTest::newRow("a palette colour") << u"4294947770"_s << quint32(0xFFFFB3BA);
        // 4294967295 is above 2147483647, the largest 32-bit signed int, so reading the text as an
        // int would fail and wrongly give yellow.
        QTest::newRow("above the int range") << u"4294967295"_s << quint32(0xFFFFFFFF);
        // A small number is taken as it is, with alpha 0; no opaque alpha is added.
        QTest::newRow("small value") << u"255"_s << quint32(0x000000FF);
        QTest::newRow("a word") << u"kuning"_s << quint32(0xFFFFEB3B);
        QTest::newRow("empty") << QString() << quint32(0xFFFFEB3B);
        // Both this and the hexadecimal row must be refused as a whole: taking the leading digits
        // would give 1 or 0 instead of yellow.
        QTest::newRow("a fraction") << u"1.5"_s << quint32(0xFFFFEB3B);
        QTest::newRow("hexadecimal") << u"0xFF0000FF"_s << quint32(0xFFFFEB3B);
    }

    void readsHighlightColours()
    {
        QFETCH(QString, text);
        QFETCH(quint32, color);
        QCOMPARE(quint32(archive_screen::highlightColor(text)), color);
    }

    void listsTheArchive()
    {
        Archive page;
        // Each opening fetches the archive once.
        QCOMPARE(page.session.server.countOf("GET", "/api/v1/user/archives"), 1);
        QVERIFY(page.state->hasHighlights() && page.state->hasNotes() && page.state->hasHistory());
        // The list models hand out each row as a QVariant, so the row type has to be named to get
        // at its fields.
        const auto highlight = [&](int i) { return page.state->highlights()->get(i).value<ArchiveHighlightRow>(); };
        QCOMPARE(highlight(0).reference, u"Yohanes 3:16-17"_s);
        QCOMPARE(highlight(0).swatch.rgba(), 0xFFFFB3BAu);
        QCOMPARE(highlight(1).swatch.rgba(), 0xFFFFEB3Bu);
        const auto history = [&](int i) { return page.state->history()->get(i).value<ArchiveHistoryRow>().title; };
        // The first title takes its name from the entry's own book object; the second entry has
        // none and gets the word "Kitab".
        QCOMPARE(history(0), u"Yohanes Pasal 2"_s);
        QCOMPARE(history(1), u"Kitab Pasal 3"_s);
        QCOMPARE(page.state->notes()->count(), 2);
        QCOMPARE(page.state->currentTab(), 0);
    }

    void aHighlightOfAnotherBookOpensThereAndClosesThePage()
    {
        Archive page;
        // Makes sure the reader starts in another book, or the check for book 43 below would prove
        // nothing.
        QCOMPARE(page.reader().selectedBook->id, 19);
        page.onHighlight(0, u"open"_s);
        // The pop comes after the reader's asynchronous work, so it serves as the signal that
        // opening is done.
        QVERIFY(QTest::qWaitFor([&] { return !page.navigation().isEmpty(); }, 5000));
        QCOMPARE(page.navigation(), QStringList{u"pop"_s});
        QCOMPARE(page.reader().selectedBook->id, 43);
        QCOMPARE(page.reader().selectedChapter, std::optional<QString>(u"3"_s));
        // The highlight covers verses 16 and 17, and the target is the first in its list.
        QCOMPARE(page.reader().targetVerse, std::optional<QString>(u"16"_s));
    }

    void aHistoryEntryOfAnUnknownBookOpensTheFirstBookAtItsChapter()
    {
        Archive page;
        // Entry 1 names book 77, while the list holds 19 and 43, so book 19 is taken. The reader
        // was already there, and it is the step from chapter 1 to 3 that shows the entry was
        // opened.
        page.state->openHistory(1);
        QVERIFY(QTest::qWaitFor([&] { return !page.navigation().isEmpty(); }, 5000));
        QCOMPARE(page.navigation(), QStringList{u"pop"_s});
        QCOMPARE(page.reader().selectedBook->id, 19);
        QCOMPARE(page.reader().selectedChapter, std::optional<QString>(u"3"_s));
        // A history entry records no verse, so there must be no target verse to scroll to.
        QVERIFY(!page.reader().targetVerse.has_value());
    }

    void deletingAsksFirst_data()
    {
        QTest::addColumn<bool>("confirm");
        QTest::addColumn<int>("status");
        QTest::addColumn<QStringList>("notices");
        QTest::addColumn<int>("deletes");
        QTest::newRow("Batal") << false << 200 << QStringList{} << 0;
        QTest::newRow("deleted") << true << 200 << QStringList{u"Stabilo berhasil dihapus."_s} << 1;
        QTest::newRow("refused") << true << 500 << QStringList{u"Gagal menghapus stabilo."_s} << 1;
    }

    void deletingAsksFirst()
    {
        QFETCH(bool, confirm);
        QFETCH(int, status);
        QFETCH(QStringList, notices);
        QFETCH(int, deletes);
        Archive page(Server{.deleteStatus = status});
        // Taken before the delete, so that the checks below count just the fetches it causes.
        const int fetches = page.session.server.countOf("GET", "/api/v1/user/archives");
        page.onHighlight(0, u"delete"_s);
        QVERIFY(page.state->confirm()->isOpen());
        QCOMPARE(page.state->confirm()->title(), u"Hapus Stabilo"_s);
        QCOMPARE(page.state->confirm()->text(), u"Apakah Anda yakin ingin menghapus stabilo ini?"_s);
        QCOMPARE(page.state->confirm()->confirmLabel(), u"Hapus"_s);
        QCOMPARE(page.state->confirm()->tone(), ConfirmDialogHost::Tone::Error);
        page.state->confirm()->answer(confirm);
        flushQueuedCalls();
        // Settling twice covers two steps in a row: the delete itself, then the fetch that follows
        // a success. The holder may be idle for a moment between them.
        page.settle();
        QTest::qWait(50);
        page.settle();
        QCOMPARE(page.notices(), notices);
        QCOMPARE(page.session.server.countOf("DELETE", "/api/v1/user/highlights"), deletes);
        if (deletes == 1 && status == 200) {
            // The whole highlight is deleted in one request that carries both of its verses, 16
            // and 17.
            const auto body = page.session.server.requestsTo(u"/api/v1/user/highlights"_s).first().json().toObject();
            QCOMPARE(body.value("verses").toArray(), (QJsonArray{"16", "17"}));
            QVERIFY(page.session.server.countOf("GET", "/api/v1/user/archives") > fetches);
        }
        if (!confirm)
            QCOMPARE(page.session.server.countOf("GET", "/api/v1/user/archives"), fetches);
        // Deleting leaves the page open, whatever the answer and the outcome.
        QVERIFY(page.navigation().isEmpty());
    }

    void aDeletedSelectedNoteEmptiesTheDetail()
    {
        Archive page;
        // Set silently, as the test needs a selection to be present and not the effects of a tap.
        page.state->selection()->setValueSilently(u"5"_s);
        QVERIFY(page.state->detailRoute(u"5"_s, true).isValid());
        const Route route = page.state->detailRoute(u"5"_s, true).value<Route>();
        const NoteEditorArgs args = NoteEditorArgs::fromArguments(route.arguments);
        QVERIFY(args.embedded);
        QCOMPARE(args.note->title, u"Lahir baru"_s);
        // A stored note is passed on without a quote; the editor then loads the quote by itself.
        QCOMPARE(args.quoteText, QString());
        // The last argument decides too: with false, even the selected note is not marked.
        QVERIFY(page.state->isMarked(u"5"_s, u"5"_s, true));
        QVERIFY(!page.state->isMarked(u"5"_s, u"5"_s, false));
        // The delete goes through the holder and not through the page, so the page must notice by
        // itself that its selected note is gone.
        QVERIFY(runTask(page.holder().deleteNote(u"5"_s)));
        page.settle();
        QVERIFY(!page.state->selection()->hasValue());
        QVERIFY(!page.state->detailRoute(u"5"_s, true).isValid());
        QCOMPARE(page.state->pickNote(), u"Pilih catatan"_s);
    }

    void aPushedEditorClosingWithTrueFetchesAgain_data()
    {
        QTest::addColumn<QVariant>("result");
        QTest::addColumn<int>("fetches");
        // An invalid QVariant stands for an editor closed without a result, and it must cause no
        // fetch.
        QTest::newRow("saved or deleted") << QVariant(true) << 1;
        QTest::newRow("closed") << QVariant() << 0;
    }

    void aPushedEditorClosingWithTrueFetchesAgain()
    {
        QFETCH(QVariant, result);
        QFETCH(int, fetches);
        Archive page;
        const int before = page.session.server.countOf("GET", "/api/v1/user/archives");
        page.state->pushedDetailClosed(result);
        page.settle();
        QCOMPARE(page.session.server.countOf("GET", "/api/v1/user/archives"), before + fetches);
    }

    void theSpinnerShowsOnlyWithNothingToShow()
    {
        // With the recording accepted, the reader's own entry would already be in the history and
        // the page would have something to show, so the spinner could not be tested.
        Archive page(Server{.withholdArchive = true, .recordsHistory = false}, false);
        // The first fetch is withheld: nothing to show yet.
        QVERIFY(QTest::qWaitFor([&] { return page.holder().isLoading(); }, 5000));
        QVERIFY(page.state->showsSpinner());
        QVERIFY(!page.state->showsProgressBar());
        // Cleared before the release, so that a fetch made in the meantime is answered at once.
        page.how->withholdArchive = false;
        page.releaseAll();
        page.settle();
        QVERIFY(!page.state->showsSpinner());
        QVERIFY(page.state->hasHighlights());
        // The second fetch runs while the first one's entries are on the page, which is the case
        // for the thin bar.
        page.how->withholdArchive = true;
        page.state->pushedDetailClosed(true);
        QVERIFY(QTest::qWaitFor([&] { return page.holder().isLoading(); }, 5000));
        QVERIFY(!page.state->showsSpinner());
        QVERIFY(page.state->showsProgressBar());
        page.how->withholdArchive = false;
        page.releaseAll();
    }

    void aFailedFirstLoadShowsTheErrorInTheEmptyTabs()
    {
        Archive page(Server{.archiveStatus = 500});
        QVERIFY(!page.state->hasHighlights());
        // The text is taken from the holder and checked to be non-empty, since comparing two empty
        // texts would pass without proving anything.
        const QString error = page.holder().errorText();
        QVERIFY(!error.isEmpty());
        QCOMPARE(page.state->highlightsEmptyText(), error);
        QCOMPARE(page.state->notesEmptyText(), error);
        QCOMPARE(page.state->historyEmptyText(), error);
        QVERIFY(page.notices().isEmpty());
    }

    // The embedded editor's failed save is its own to show: the empty tabs
    // keep their texts, and after a failed load its error.
    void aFailedNoteSaveLeavesTheEmptyTabs()
    {
        // History needs both settings: the list is served empty, and the reader's own entry is
        // refused so that it cannot fill the tab.
        Archive page(Server{.recordsHistory = false, .highlights = {}, .history = {}});
        // This refusal has its message at the top level instead of under "meta", and the holder
        // must find it there as well.
        page.session.server.onJson("POST", "/api/v1/user/notes", 422, QJsonObject{{"message", "Judul terlalu panjang."}});
        QVERIFY(page.state->hasNotes() && !page.state->hasHighlights() && !page.state->hasHistory());
        QVERIFY(!runTask(page.holder().saveNote(43, "3", "Isi", "Yohanes 3:3", "Judul", {"3"})));
        // The holder's error text does change with the failed save, so the empty tabs cannot
        // simply show errorText().
        QCOMPARE(page.holder().errorText(), u"Judul terlalu panjang."_s);
        QCOMPARE(page.state->highlightsEmptyText(), u"Belum ada ayat yang di-stabilo."_s);
        QCOMPARE(page.state->historyEmptyText(), u"Belum ada riwayat membaca."_s);

        // From here a load fails first and a save after it: the save replaces the holder's error
        // text, while the tabs keep the one from the load.
        page.how->archiveStatus = 500;
        page.state->pushedDetailClosed(true);
        page.settle();
        const QString loadError = page.holder().errorText();
        QCOMPARE(page.state->historyEmptyText(), loadError);
        QVERIFY(!runTask(page.holder().saveNote(43, "3", "Isi", "Yohanes 3:3", "Judul", {"3"})));
        QCOMPARE(page.holder().errorText(), u"Judul terlalu panjang."_s);
        QCOMPARE(page.state->highlightsEmptyText(), loadError);
        QCOMPARE(page.state->historyEmptyText(), loadError);
    }

    void anEmptyArchiveShowsTheEmptyTexts()
    {
        // Just the notes are served empty. The other two texts can be asked for even while their
        // tabs have entries, and without a load error they are the plain ones.
        Archive page(Server{.notes = {}});
        QVERIFY(!page.state->hasNotes());
        QCOMPARE(page.state->notesEmptyText(), u"Belum ada catatan yang disimpan."_s);
        QCOMPARE(page.state->highlightsEmptyText(), u"Belum ada ayat yang di-stabilo."_s);
        QCOMPARE(page.state->historyEmptyText(), u"Belum ada riwayat membaca."_s);
    }

    void aPageClosedWhileOpeningOrDeletingShowsAndPopsNothing_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("open") << u"open"_s;
        QTest::newRow("delete") << u"delete"_s;
    }

    void aPageClosedWhileOpeningOrDeletingShowsAndPopsNothing()
    {
        QFETCH(QString, action);
        Archive page;
        // Switched on after the page has opened; set from the start, it would hold back the
        // reader's first verses and the constructor would give up. Each row uses just one of the
        // two flags.
        page.how->withholdVerses = true;
        page.how->withholdDelete = true;
        page.onHighlight(0, action);
        if (action == u"delete") {
            page.state->confirm()->answer(true);
            flushQueuedCalls();
        }
        // The page may be closed only once a request is really under way, or the test would miss
        // the case it is about.
        QVERIFY(QTest::qWaitFor([&] { return page.session.server.withheldCount() > 0; }, 5000));
        page.closePage();
        page.how->withholdVerses = false;
        page.how->withholdDelete = false;
        // The replies arrive after the page has gone; the waits in here and in settle() give a
        // late notice or pop time to appear before the checks.
        page.releaseAll();
        page.settle();
        QVERIFY(page.navigation().isEmpty());
        QVERIFY(page.notices().isEmpty());
    }
};

// Supplies main(). As the test class is declared in this source file, its moc output has to be
// included after it.
QTEST_MAIN(ArchiveScreenTest)
#include "tst_archive_screen.moc"
