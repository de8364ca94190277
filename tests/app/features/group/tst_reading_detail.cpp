// The reading detail: its tabs and prologues, the passage loaded by ranges,
// the opening report, and the selection's texts.
#include "session_fixture.h"

#include "core/navigation/app_routes.h"
#include "core/utils/console.h"
#include "features/alkitab/presentation/screens/note_editor_args.h"
#include "features/auth/providers/auth_provider.h"
#include "features/alkitab/data/datasources/alkitab_remote_data_source.h"
#include "features/group/data/reading_detail_rules.h"
#include "features/group/presentation/screens/reading_detail_screen.h"

#include <QJsonArray>
#include <QTest>

using namespace Qt::StringLiterals;

namespace rules = reading_detail_screen;

namespace {

// The title defaults to JSON null, so the key is present even when a test gives no title.
// is_new_paragraph is fixed to false here; a test that needs a new paragraph sets the field on the
// parsed verse instead.
QJsonObject verseJson(int id, int book, const QString& abbr, int chapter, const QString& verse, const QString& text,
                      const QJsonValue& title = QJsonValue())
{
    return {{"id", id}, {"scripture_book_id", book}, {"abbr", abbr}, {"chapter", chapter}, {"verse", verse},
            {"text", text}, {"title", title}, {"is_new_paragraph", false}};
}

// Goes through ScriptureVerse::fromJson so the rule tests work on verses parsed from the same
// record shape the fake server sends. The chapter must be numeric text, since toInt() turns
// anything else into 0; the label stays text, which lets "2a" through.
ScriptureVerse verse(int book, const QString& abbr, const QString& chapter, const QString& label, const QString& text)
{
    return ScriptureVerse::fromJson(verseJson(0, book, abbr, chapter.toInt(), label, text));
}

// Copies the fields of the first part to the top level and then adds the whole list under "parts",
// so the item carries the first part's id and menu text. The list must not be empty, because
// first() needs an element. The introduction flag is set on the item only, not on its parts.
ReadingItem::Ptr dayItem(const QList<QJsonObject>& parts, bool introduction = false)
{
    QVariantList list;
    for (const auto& part : parts)
        list << part.toVariantMap();
    QVariantMap data = parts.first().toVariantMap();
    data.insert(u"parts"_s, list);
    if (introduction)
        data.insert(u"is_kata_pengantar"_s, true);
    return ReadingItem::create(data);
}

// An undefined bound leaves its key out, while a null bound writes the key with null. A default
// QJsonValue() is null, not undefined, so part(31, QJsonValue(), 2) yields "start_id": null.
QJsonObject part(int id, QJsonValue start, QJsonValue end, const QString& menu = u"Yohanes 3:1-3"_s)
{
    QJsonObject record{{"id", id}, {"day", 4}, {"menu_text", menu}};
    if (!start.isUndefined())
        record.insert("start_id", start);
    if (!end.isUndefined())
        record.insert("end_id", end);
    return record;
}

// The page is a member here while the server and container come from the base, so the page is
// destroyed before the things it uses. The console capture starts before any page is opened, so it
// also covers what a page prints while starting.
struct Harness : SessionFixture
{
    std::unique_ptr<ReadingDetailScreenState> state;
    ConsoleCapture console;

    Harness()
    {
        // Default answers for the two requests a page may make besides its verses. The type list
        // is empty, so no books are asked for by type. A test that needs other answers registers
        // the path again after the harness is built.
        server.onJson("POST", u"/api/v1/readings/opens"_s, 201, QJsonObject{{"data", QJsonObject{{"id", 1}}}});
        server.onJson("GET", u"/api/v1/scriptures/types"_s, 200, QJsonObject{{"data", QJsonArray{}}});
    }

    // Range [start, end] of book `book` answers verses start..end (ids as labels).
    void serveRange(int start, int end, int book, const QString& abbr, int chapter)
    {
        // The handler runs long after this method has returned, so it captures the arguments by
        // copy.
        server.on("GET", u"/api/v1/scriptures/verses/range"_s, [=](const RecordedRequest& request) {
            QJsonArray verses;
            const int from = request.query.queryItemValue(u"start_id"_s).toInt();
            const int to = request.query.queryItemValue(u"end_id"_s).toInt();
            // Answers only the overlap of the asked range and the served one: with 4003001 to
            // 4003003 served, a request for 4003001 to 4003002 gets two verses, and one outside
            // gets an empty list with status 200. The label is the id modulo 100, so 4003002
            // becomes "2"; ids must stay below 100 within the chapter.
            for (int id = std::max(from, start); id <= std::min(to, end); ++id)
                verses << verseJson(id, book, abbr, chapter, QString::number(id % 100), u"Ayat %1"_s.arg(id));
            return FakeResponse::json(200, QJsonObject{{"data", verses}});
        });
    }

    // Opening again replaces the earlier page: the new one is constructed, the old one is
    // destroyed by the assignment, and only then does initState() run. A reference returned by an
    // earlier call must not be used after that. Handlers have to be registered before this call,
    // since the page starts its requests from here.
    ReadingDetailScreenState& open(ReadingItem::Ptr item)
    {
        // The "7" is the group id, which the opening report sends as text.
        ReadingDetailArgs args{item, u" : Minggu, 4 Januari 2026"_s, u"Hari ke-4"_s, u"7"_s, false, u"🌿"_s, false};
        state = std::make_unique<ReadingDetailScreenState>(container(), platform.navigator, platform.notices, args);
        state->initState();
        return *state;
    }

    // Runs the event loop so replies can arrive, and returns false after 10 seconds or when no
    // page is open. Callers wrap it in QVERIFY, so a page that never finishes fails the test
    // instead of hanging it.
    bool waitLoaded()
    {
        return QTest::qWaitFor([this] { return state && !state->isLoading(); }, 10000);
    }

    // This and opens() return what the server has received so far, not what this page sent: a
    // request made by a client outside the page is counted too.
    QList<RecordedRequest> rangeRequests() const { return server.requestsTo(u"/api/v1/scriptures/verses/range"_s); }
    QList<RecordedRequest> opens() const { return server.requestsTo(u"/api/v1/readings/opens"_s); }
};

// Reduces verses to their labels, so one comparison checks both the number of verses and their
// order.
QStringList labelsOf(const QList<ScriptureVerse>& verses)
{
    QStringList labels;
    for (const auto& v : verses)
        labels << v.verse;
    return labels;
}

} // namespace

// Qt Test runs each function ending in _data before the slot of the same name and then calls that
// slot once per row. Tests build their own Harness, so they share no server or page; the book name
// cache is the state that does outlive a harness.
class ReadingDetailTest : public QObject
{
    Q_OBJECT

private slots:
    void tabsAndTheOpeningTab_data();
    void tabsAndTheOpeningTab();
    void prologueCardsComeFromThePartsAndKeepOnlyTheWritersTags();
    void selectionTexts_data();
    void selectionTexts();
    void passageBlocksFollowChaptersAndParagraphs();
    void partsAreFetchedOneRangeAfterAnother();
    void partWithoutStartIsSkipped();
    void failingRangeShowsTheClientsMessage();
    void openingIsPostedOnEveryOpening();
    void withoutTokenNothingIsPostedAndVersesStillLoad();
    void openingMarkReachesTheListsItemAfterThePageClosed();
    void bookNamesAreFetchedOnlyForUnnamedBooks();
    void selectionTogglesWithinOneChapter();
    void copyAndShareSayTheVersesWereCopied();
    void noteNeedsASignedInUser();
    void signedInSelectionSavesHighlightsAndOpensTheNoteEditor();
    void passageLeavesOutTheReadersCrossReferenceMarkers();
};

// "initial" is an index into "labels", so 1 means the passage tab between Prolog and Absen. Rows
// without a passage tab have only two labels and start at 0.
void ReadingDetailTest::tabsAndTheOpeningTab_data()
{
    QTest::addColumn<QVariantMap>("item");
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<int>("initial");

    const QString menu = u"Yohanes 3:1-6"_s;
    QTest::newRow("day without prologue opens on the passage")
        << QVariantMap{{"menu_text", menu}, {"has_prologue", false}} << QStringList{u"Prolog"_s, menu, u"Absen"_s}
        << 1;
    // The flag alone decides: the item carries no prologue text, and the page still opens on
    // Prolog.
    QTest::newRow("day with a prologue flag opens on Prolog")
        << QVariantMap{{"menu_text", menu}, {"has_prologue", true}} << QStringList{u"Prolog"_s, menu, u"Absen"_s}
        << 0;
    // Here the flag is missing and the text decides. The two spaces before the menu text are gone
    // from the expected label, so the label is trimmed.
    QTest::newRow("day with prologue text only opens on Prolog")
        << QVariantMap{{"menu_text", u"  "_s + menu}, {"prologue_text", u" Renungan "_s}}
        << QStringList{u"Prolog"_s, menu, u"Absen"_s} << 0;
    // Without a passage tab there is nothing else to open on, so Prolog comes first although the
    // day has no prologue.
    QTest::newRow("day with a blank menu text has no passage tab")
        << QVariantMap{{"menu_text", u"   "_s}} << QStringList{u"Prolog"_s, u"Absen"_s} << 0;
    // The introduction flag outranks the rest: the menu text is filled in and has_prologue is
    // false, which for a day would give three tabs and start on the passage.
    QTest::newRow("introduction never has a passage tab")
        << QVariantMap{{"menu_text", menu}, {"is_kata_pengantar", true}, {"has_prologue", false}}
        << QStringList{u"Prolog"_s, u"Absen"_s} << 0;
}

void ReadingDetailTest::tabsAndTheOpeningTab()
{
    QFETCH(QVariantMap, item);
    QFETCH(QStringList, labels);
    QFETCH(int, initial);

    Harness harness;
    // The tabs are checked straight after opening, with no wait, because they follow from the item
    // alone and must be right before any reply arrives.
    auto& state = harness.open(ReadingItem::create(item));
    QCOMPARE(state.tabLabels(), labels);
    QCOMPARE(state.initialTab(), initial);
}

void ReadingDetailTest::prologueCardsComeFromThePartsAndKeepOnlyTheWritersTags()
{
    QJsonObject first = part(31, 1, 2);
    // One text with everything the cleaning has to handle: a tag to keep, a line break to convert,
    // an image with an address to drop, and a white colour to remove while its words stay.
    first.insert("prologue_text", u"<b>Satu</b>\nbaris <img src=\"http://x/y.png\"><span style=\"color:#FFFFFF\">putih</span>"_s);
    QJsonObject second = part(32, 3, 4);
    second.insert("prologue_text", u"Dua"_s);
    QJsonObject third = part(33, 5, 6);
    // This part has content but no prologue text. On a day the content must not become a card, so
    // three parts give two prologues.
    third.insert("content", u"Bukan untuk hari"_s);

    Harness harness;
    auto& state = harness.open(dayItem({first, second, third}));
    // prologues() returns the text as the part holds it, tags included; the cleaning happens only
    // in prologueHtml().
    QCOMPARE(state.prologues(), (QStringList{first.value("prologue_text").toString(), u"Dua"_s}));
    QCOMPARE(state.prologueHeading(0), u"Prolog 1"_s);
    QCOMPARE(state.prologueHeading(1), u"Prolog 2"_s);
    const QString html = state.prologueHtml(0, false);
    // The bold tag survives and the newline becomes <br>.
    QVERIFY(html.startsWith(u"<b>Satu</b><br>baris "_s));
    QVERIFY(!html.contains(u"img"_s)); // only the writer's own tags reach the renderer
    QVERIFY(!html.contains(u"http"_s));
    QVERIFY(html.contains(u"putih"_s));
    QVERIFY(!html.contains(u"#FFFFFF"_s, Qt::CaseInsensitive)); // white is not readable on the light surface

    // One card has no heading; an introduction falls back to its content.
    QJsonObject intro{{"id", 5}, {"title", "Pengantar"}, {"content", u"Selamat datang"_s}};
    // A harness of its own leaves the first page alive, so the reference to it stays valid.
    Harness other;
    auto& single = other.open(dayItem({intro}, true));
    QCOMPARE(single.prologues(), QStringList{u"Selamat datang"_s});
    QCOMPARE(single.prologueHeading(0), QString());
}

// The labels are given in the order of tapping; the three expected texts show that this order does
// not matter.
void ReadingDetailTest::selectionTexts_data()
{
    QTest::addColumn<QStringList>("labels");
    QTest::addColumn<QString>("reference");
    QTest::addColumn<QString>("shared");
    QTest::addColumn<QString>("quote");

    // The labels 5, 1, 3, 2 sort to 1, 2, 3, 5. The run 1 to 3 folds into "1-3" and the single 5
    // follows after a comma.
    QTest::newRow("runs fold and sort")
        << QStringList{u"5"_s, u"1"_s, u"3"_s, u"2"_s} << u"Yoh 3:1-3,5"_s
        << u"Satu. Dua. Tiga. Lima. (Yoh 3:1-3,5)"_s << u"1. Satu.\n2. Dua.\n3. Tiga.\n5. Lima."_s;
    // The text of verse 4 is only spaces. The reference still names it and the quote keeps its
    // numbered line, "4. " with the trailing space, but the shared text skips it so no double gap
    // appears.
    QTest::newRow("a verse without text adds nothing")
        << QStringList{u"4"_s, u"2"_s} << u"Yoh 3:2,4"_s << u"Dua. (Yoh 3:2,4)"_s << u"2. Dua.\n4. "_s;
    // "2a" exists among the verses and has text, yet it is missing from all three results. The 10
    // comes after the 2, which shows that labels sort as numbers; as text, "10" would come first.
    QTest::newRow("labels that are not whole numbers are left out")
        << QStringList{u"2"_s, u"2a"_s, u"10"_s} << u"Yoh 3:2,10"_s << u"Dua. Sepuluh. (Yoh 3:2,10)"_s
        << u"2. Dua.\n10. Sepuluh."_s;
}

void ReadingDetailTest::selectionTexts()
{
    QFETCH(QStringList, labels);
    QFETCH(QString, reference);
    QFETCH(QString, shared);
    QFETCH(QString, quote);

    // Two verses are there to be passed over: label 2 of chapter 3 in book 9, placed first, and
    // chapter 4 of the right book. A lookup that ignored the book or the chapter would pick up
    // "Lain." or "Bab empat.". The spaces around "Satu." check the trimming.
    const QList<ScriptureVerse> verses{
        verse(9, u"Mzm"_s, u"3"_s, u"2"_s, u"Lain."_s),      verse(4, u"Yoh"_s, u"3"_s, u"1"_s, u" Satu. "_s),
        verse(4, u"Yoh"_s, u"3"_s, u"2"_s, u"Dua."_s),       verse(4, u"Yoh"_s, u"3"_s, u"2a"_s, u"Sisipan."_s),
        verse(4, u"Yoh"_s, u"3"_s, u"3"_s, u"Tiga."_s),      verse(4, u"Yoh"_s, u"3"_s, u"4"_s, u"   "_s),
        verse(4, u"Yoh"_s, u"3"_s, u"5"_s, u"Lima."_s),      verse(4, u"Yoh"_s, u"3"_s, u"10"_s, u"Sepuluh."_s),
        verse(4, u"Yoh"_s, u"4"_s, u"1"_s, u"Bab empat."_s),
    };
    QCOMPARE(rules::reference(verses, 4, u"3"_s, labels), reference);
    QCOMPARE(rules::sharedText(verses, 4, u"3"_s, labels), shared);
    QCOMPARE(rules::noteQuote(verses, 4, u"3"_s, labels), quote);
}

void ReadingDetailTest::passageBlocksFollowChaptersAndParagraphs()
{
    QList<ScriptureVerse> verses{verse(4, u"Yoh"_s, u"3"_s, u"35"_s, u"a"_s), verse(4, u"Yoh"_s, u"3"_s, u"36"_s, u"b"_s),
                                 verse(4, u"Yoh"_s, u"4"_s, u"1"_s, u"c"_s), verse(4, u"Yoh"_s, u"4"_s, u"2"_s, u"d"_s),
                                 verse(4, u"Yoh"_s, u"4"_s, u"3"_s, u"e"_s)};
    // The five verses split in three ways: 35 and 36 stay together, 4:1 starts a block because the
    // chapter changes, 4:2 because of this flag, and 4:3 because of its title alone. That gives
    // the four blocks checked below.
    verses[3].isNewParagraph = true;
    verses[4].title = u"  Perempuan Samaria  "_s;
    const QHash<int, QString> names{{4, u"Yohanes"_s}};
    const auto blocks = rules::paragraphBlocks(verses, names);
    QCOMPARE(blocks.size(), 4);
    QCOMPARE(blocks[0].chapterHeading, std::optional<QString>(u"Yohanes 3"_s));
    QCOMPARE(labelsOf(blocks[0].verses), (QStringList{u"35"_s, u"36"_s}));
    QCOMPARE(blocks[1].chapterHeading, std::optional<QString>(u"Yohanes 4"_s));
    QCOMPARE(labelsOf(blocks[2].verses), QStringList{u"2"_s});
    // Verse 4:2 starts a new paragraph inside a chapter that already has its heading, so the
    // heading must not be repeated.
    QCOMPARE(blocks[2].chapterHeading, std::nullopt);
    QCOMPARE(blocks[3].title, std::optional<QString>(u"Perempuan Samaria"_s));
    // Without a name the abbreviation heads the chapter.
    QCOMPARE(rules::chapterHeadingFor(verses[2], {}), u"Yoh 4"_s);
    // listBlocks() does not join verses: the same five verses give five blocks.
    QCOMPARE(rules::listBlocks(verses, names).size(), 5);
}

void ReadingDetailTest::partsAreFetchedOneRangeAfterAnother()
{
    Harness harness;
    harness.serveRange(4003001, 4003003, 4, u"Yoh"_s, 3);
    // The second part starts where the first one ends, so joining the answers in the order of the
    // parts gives the labels 1, 2, 3 without a gap.
    auto& state = harness.open(dayItem({part(31, 4003001, 4003002), part(32, 4003003, 4003003)}));
    QVERIFY(harness.waitLoaded());
    const auto requests = harness.rangeRequests();
    QCOMPARE(requests.size(), 2);
    // The start ids prove that the requests left in the order of the parts, which is also the
    // order the verses are shown in.
    QCOMPARE(requests[0].query.queryItemValue(u"start_id"_s), u"4003001"_s);
    QCOMPARE(requests[1].query.queryItemValue(u"start_id"_s), u"4003003"_s);
    QCOMPARE(labelsOf(state.verses()), (QStringList{u"1"_s, u"2"_s, u"3"_s}));
    QVERIFY(!state.hasError());
}

void ReadingDetailTest::partWithoutStartIsSkipped()
{
    Harness harness;
    harness.serveRange(4003001, 4003003, 4, u"Yoh"_s, 3);
    // The first part has a null start and the second a null end. Neither is a full range, so
    // neither may lead to a request.
    auto& state = harness.open(dayItem({part(31, QJsonValue(), 4003002), part(32, 4003003, QJsonValue::Null)}));
    QVERIFY(harness.waitLoaded());
    QCOMPARE(harness.rangeRequests().size(), 0);
    QVERIFY(!state.hasVerses());
    QVERIFY(!state.hasError());
    // A passage without verses is not an error: the page ends its loading and offers this text
    // instead of an error text.
    QCOMPARE(state.property("noVersesText").toString(), u"Tidak ada ayat untuk bacaan ini."_s);
}

void ReadingDetailTest::failingRangeShowsTheClientsMessage()
{
    Harness harness;
    harness.server.onJson("GET", u"/api/v1/scriptures/verses/range"_s, 404, QJsonObject{{"message", "Tidak ada."}});
    // The expected message comes from the client itself, so this test does not break when the
    // wording changes. The harness must exist first, because the client reaches its server. If the
    // call did not throw, the text would stay empty and the check after it would fail.
    QString expected;
    try {
        AlkitabRemoteDataSource client;
        runTask(client.getVersesByRange(1, 2));
    } catch (const AppException& failure) {
        expected = failure.message();
    }
    QVERIFY(!expected.isEmpty());

    // The first range fails, so loading stops there and the range 3 to 4 is never asked for. Had
    // the page gone on, the server would have counted three requests instead of two.
    auto& state = harness.open(dayItem({part(31, 1, 2), part(32, 3, 4)}));
    QVERIFY(harness.waitLoaded());
    QCOMPARE(state.errorText(), expected);
    QCOMPARE(harness.rangeRequests().size(), 2); // one by this page, one above
}

void ReadingDetailTest::openingIsPostedOnEveryOpening()
{
    Harness harness;
    harness.serveRange(1, 2, 4, u"Yoh"_s, 3);
    // Two parts make one day, and the day is reported once, with the id of its first part.
    const ReadingItem::Ptr item = dayItem({part(31, 1, 2), part(32, 1, 2)});
    harness.open(item);
    QTRY_COMPARE(harness.opens().size(), 1);
    // The mark follows the reply, which arrives after the server has recorded the request, so it
    // needs its own wait.
    QTRY_VERIFY(item->isOpened());
    // The item is marked as opened by now, and opening it again must still send a report.
    harness.open(item);
    QTRY_COMPARE(harness.opens().size(), 2);

    const RecordedRequest request = harness.opens().first();
    // QJsonObject writes its keys in sorted order, so the compact body can be compared byte by
    // byte. The group id goes out as text and the reading id as a number.
    QCOMPARE(request.body, QByteArray("{\"group_id\":\"7\",\"menu_daily_reading_id\":31}"));
    QCOMPARE(request.header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
    // Part 32 was not named in the report, but the whole day was opened, so each part must carry
    // the time.
    for (const QVariant& p : item->parts())
        QVERIFY(!p.toMap().value(u"opened_at"_s).toString().isEmpty());
    QVERIFY(SessionFixture::leaksNothing(harness.console));
    QVERIFY(!harness.console.lines.join(u'\n').contains(u"31"_s));

    // An introduction reports its own kind.
    Harness other;
    QJsonObject intro{{"id", 5}, {"title", "Pengantar"}};
    other.open(dayItem({intro}, true));
    QTRY_COMPARE(other.opens().size(), 1);
    QCOMPARE(other.opens().first().body, QByteArray("{\"group_id\":\"7\",\"kata_pengantar_id\":5}"));
}

void ReadingDetailTest::withoutTokenNothingIsPostedAndVersesStillLoad()
{
    Harness harness;
    // The token has to go before the page opens, because opening is what sends the report.
    runTask(harness.store().clearToken());
    harness.serveRange(1, 2, 4, u"Yoh"_s, 3);
    const ReadingItem::Ptr item = dayItem({part(31, 1, 2)});
    auto& state = harness.open(item);
    QVERIFY(harness.waitLoaded());
    QCOMPARE(state.verses().size(), 2);
    // That nothing is sent cannot be waited for, so the test allows a wrong report 100 ms to reach
    // the server before it counts.
    QTest::qWait(100);
    QCOMPARE(harness.opens().size(), 0);
    QVERIFY(!item->isOpened());
}

void ReadingDetailTest::openingMarkReachesTheListsItemAfterThePageClosed()
{
    Harness harness;
    // The server records the report but keeps the reply back until releaseWithheld(), which lets
    // the test close the page in between. The reply body is empty, so the time of the mark cannot
    // come from it.
    harness.server.on("POST", u"/api/v1/readings/opens"_s, [](const RecordedRequest&) {
        return FakeResponse::withheld(FakeResponse::json(201, QJsonObject{}));
    });
    harness.serveRange(1, 2, 4, u"Yoh"_s, 3);
    const ReadingItem::Ptr item = dayItem({part(31, 1, 2)});
    harness.open(item);
    // The report must have reached the server before the page is closed; otherwise the test would
    // depend on whether it was sent in time.
    QTRY_COMPARE(harness.opens().size(), 1);
    harness.state.reset(); // the page closes first
    QVERIFY(!item->isOpened());
    // The mark is the time the server took the report, not when it was sent.
    harness.platform.clock->advance(std::chrono::minutes(3));
    // Read after the clock has moved three minutes, so a mark that used the time of sending would
    // differ from it. The format must match the stored one, local time with milliseconds, because
    // the two are compared as text.
    const QString tookAt = harness.platform.clock->now().toLocalTime().toString(Qt::ISODateWithMs);
    // Exactly one reply was held back; releasing it lets the report finish without its page. The
    // item is still alive because the test shares ownership of it.
    QCOMPARE(harness.server.releaseWithheld(), 1);
    QTRY_VERIFY(item->isOpened());
    QCOMPARE(item->parts().first().toMap().value(u"opened_at"_s).toString(), tookAt);
}

void ReadingDetailTest::bookNamesAreFetchedOnlyForUnnamedBooks()
{
    // The cache is shared by all pages of the process, so this entry stands for a name that an
    // earlier page has already fetched. It has to be in place before the page opens.
    rules::bookNameCache().insert(70, u"Kisah Para Rasul"_s);
    Harness harness;
    harness.server.onJson("GET", u"/api/v1/scriptures/types"_s, 200,
                          QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 1}, {"name", "A"}},
                                                          QJsonObject{{"id", 2}, {"name", "B"}},
                                                          QJsonObject{{"id", 3}, {"name", "C"}}}}});
    harness.server.on("GET", u"/api/v1/scriptures/books"_s, [](const RecordedRequest& request) {
        const int type = request.query.queryItemValue(u"scripture_type_id"_s).toInt();
        // Each type answers with one book: type 1 with 71, which the passage does not use, and
        // type 2 with 72, the one still without a name. Type 3 is there to show that the scan does
        // not go on to it.
        QJsonArray books{QJsonObject{{"id", 70 + type}, {"abbr", "X"}, {"name", u"Kitab %1"_s.arg(70 + type)}}};
        return FakeResponse::json(200, QJsonObject{{"data", books}});
    });
    harness.server.on("GET", u"/api/v1/scriptures/verses/range"_s, [](const RecordedRequest&) {
        return FakeResponse::json(200, QJsonObject{{"data", QJsonArray{verseJson(1, 70, u"Kis"_s, 1, u"1"_s, u"a"_s),
                                                                        verseJson(2, 72, u"Rm"_s, 1, u"1"_s, u"b"_s)}}});
    });
    auto& state = harness.open(dayItem({part(31, 1, 2)}));
    // The names come from requests of their own, so they are waited for rather than read at once.
    QTRY_COMPARE(state.bookNames().value(72), u"Kitab 72"_s);
    // Book 70 was named already; the scan stops once 72 is named (type 2).
    const auto books = harness.server.requestsTo(u"/api/v1/scriptures/books"_s);
    QCOMPARE(books.size(), 2);
    QCOMPARE(state.blockRows().at(1).chapterHeading, u"Kitab 72 1"_s);
    QCOMPARE(state.blockRows().at(0).chapterHeading, u"Kisah Para Rasul 1"_s);
    // The first heading of the passage gets the smaller space above it and a later one the larger.
    QCOMPARE(state.blockRows().at(0).headingSpace, 12);
    QCOMPARE(state.blockRows().at(1).headingSpace, 28);

    // A second page asks for nothing.
    Harness again;
    again.server.on("GET", u"/api/v1/scriptures/verses/range"_s, [](const RecordedRequest&) {
        return FakeResponse::json(200, QJsonObject{{"data", QJsonArray{verseJson(1, 72, u"Rm"_s, 1, u"1"_s, u"b"_s)}}});
    });
    auto& second = again.open(dayItem({part(31, 1, 2)}));
    QVERIFY(again.waitLoaded());
    QTest::qWait(100);
    // Book 72 is in the shared cache since the first page, so not even the types are asked for,
    // although this is a new harness with a new server.
    QCOMPARE(again.server.requestsTo(u"/api/v1/scriptures/types"_s).size(), 0);
    QCOMPARE(second.bookNames().value(72), u"Kitab 72"_s);
}

void ReadingDetailTest::selectionTogglesWithinOneChapter()
{
    Harness harness;
    // Both bounds are null, so no verse is ever loaded. Selecting works on book, chapter and label
    // alone and does not need the passage.
    auto& state = harness.open(dayItem({part(31, QJsonValue(), QJsonValue())}));
    for (const QString& label : {u"5"_s, u"1"_s, u"3"_s, u"2"_s})
        state.toggleVerse(4, u"3"_s, label);
    // The selection keeps the order of tapping; sorting is left to the functions that build the
    // texts.
    QCOMPARE(state.selectedVerses(), (QStringList{u"5"_s, u"1"_s, u"3"_s, u"2"_s}));
    state.toggleVerse(4, u"3"_s, u"3"_s);
    QCOMPARE(state.selectedVerses(), (QStringList{u"5"_s, u"1"_s, u"2"_s}));
    QCOMPARE(state.selectionIn(4, u"4"_s), QStringList());
    state.toggleVerse(4, u"4"_s, u"4"_s); // another chapter replaces the selection
    QCOMPARE(state.selectedVerses(), QStringList{u"4"_s});
    QCOMPARE(state.selectedChapter(), u"4"_s);
    // Taking out the last verse clears the chapter as well, so no empty selection stays tied to
    // chapter 4.
    state.toggleVerse(4, u"4"_s, u"4"_s);
    QVERIFY(!state.hasSelection());
    QCOMPARE(state.selectedChapter(), QString());
}

void ReadingDetailTest::copyAndShareSayTheVersesWereCopied()
{
    Harness harness;
    harness.serveRange(4003001, 4003003, 4, u"Yoh"_s, 3);
    auto& state = harness.open(dayItem({part(31, 4003001, 4003003)}));
    QVERIFY(harness.waitLoaded());
    // Tapped as 2 and then 1, while the expected text has them in verse order and folds them to
    // "1-2".
    state.toggleVerse(4, u"3"_s, u"2"_s);
    state.toggleVerse(4, u"3"_s, u"1"_s);
    const QString text = u"Ayat 4003001 Ayat 4003002 (Yoh 3:1-2)"_s;

    state.copySelection();
    QCOMPARE(harness.platform.clipboard->text(), text);
    QCOMPARE(harness.platform.notices.shown.size(), 1);
    QCOMPARE(harness.platform.notices.shown.back().text, u"Ayat berhasil disalin!"_s);
    QCOMPARE(harness.platform.notices.shown.back().duration, std::chrono::milliseconds(1000));

    state.shareSelection();
    // The fake share service logs each shared text, so the last entry belongs to the call just
    // made.
    QCOMPARE(harness.platform.share->shared.last().first, text);
    QCOMPARE(harness.platform.notices.shown.size(), 1); // shared: nothing to say
    // When sharing falls back to the clipboard, the user has to be told, with the same notice as
    // for copying. The count goes from 1 to 2 only in this case.
    harness.platform.share->outcome = ShareService::Outcome::CopiedToClipboard;
    state.shareSelection();
    QCOMPARE(harness.platform.notices.shown.size(), 2);
    QCOMPARE(harness.platform.notices.shown.back().text, u"Ayat berhasil disalin!"_s);
}

void ReadingDetailTest::noteNeedsASignedInUser()
{
    Harness harness;
    auto& state = harness.open(dayItem({part(31, QJsonValue(), QJsonValue())}));
    // The harness holds a token, but nobody has logged in through the auth provider. These actions
    // need the signed-in user; a stored token is not enough.
    state.toggleVerse(4, u"3"_s, u"1"_s);
    // Counted beforehand so the check below proves that none of the three calls opened a page. The
    // selection must also survive, so the user does not lose it by having to log in.
    const int before = int(harness.platform.navigator.operations.size());
    state.openNote();
    state.applyColor(0);
    state.removeHighlight();
    QCOMPARE(harness.platform.notices.shown.back().text, u"Silakan login terlebih dahulu."_s);
    QCOMPARE(int(harness.platform.navigator.operations.size()), before);
    QVERIFY(state.hasSelection());

    // The note editor's arguments.
    const QList<ScriptureVerse> verses{verse(4, u"Yoh"_s, u"3"_s, u"16"_s, u"Karena"_s),
                                       verse(4, u"Yoh"_s, u"3"_s, u"2"_s, u"Dua"_s)};
    // The two orders differ on purpose in the expected values: the route sorts its labels to 2,
    // 16, while the quote follows the order of the verse list, where 16 stands first.
    const Route route = rules::noteEditorRoute(4, u"3"_s, {u"16"_s, u"2"_s}, u"Yoh 3:2,16"_s,
                                               rules::noteQuote(verses, 4, u"3"_s, {u"16"_s, u"2"_s}));
    QCOMPARE(route.name, u"NoteEditorScreen"_s);
    QCOMPARE(route.arguments.value(u"verses"_s).toStringList(), (QStringList{u"2"_s, u"16"_s}));
    QCOMPARE(route.arguments.value(u"quoteText"_s).toString(), u"16. Karena\n2. Dua"_s);
    QCOMPARE(route.arguments.value(u"embedded"_s).toBool(), false);
}

void ReadingDetailTest::signedInSelectionSavesHighlightsAndOpensTheNoteEditor()
{
    Harness harness;
    // Wraps data in the envelope with "meta" and "data" that the auth and archive answers of this
    // test use.
    const auto ok = [](const QJsonValue& data) {
        return QJsonObject{{"meta", QJsonObject{{"status", 200}, {"message", "OK"}}}, {"data", data}};
    };
    harness.server.onJson("POST", u"/api/v1/auth/login"_s, 200,
                          ok(QJsonObject{{"token", "login-token-9"},
                                         {"must_change_password", false},
                                         {"user", QJsonObject{{"id", 7}, {"name", "Budi"}, {"phone", "62812"},
                                                              {"role", "member"}}}}));
    harness.server.onJson("GET", u"/api/v1/user/archives"_s, 200,
                          ok(QJsonObject{{"highlights", QJsonArray{}}, {"notes", QJsonArray{}}, {"history", QJsonArray{}}}));
    // Echoes the sent highlight with an id added, so the client gets back a record that matches
    // what it stored.
    harness.server.on("POST", u"/api/v1/user/highlights"_s, [ok](const RecordedRequest& request) {
        QJsonObject stored = request.json().toObject();
        stored.insert("id", 9);
        return FakeResponse::json(200, ok(stored));
    });
    harness.server.on("DELETE", u"/api/v1/user/highlights"_s,
                      [ok](const RecordedRequest&) { return FakeResponse::json(200, ok(QJsonValue::Null)); });
    harness.serveRange(4003001, 4003003, 4, u"Yoh"_s, 3);
    auto& auth = harness.container().read(auth_provider::authProvider);
    // Login has to be complete before the page is used, or the actions would stop at the login
    // notice.
    QVERIFY(runTask(auth.login(u"62812"_s, u"rahasia"_s)));
    auto& state = harness.open(dayItem({part(31, 4003001, 4003003)}));
    QVERIFY(harness.waitLoaded());

    // A colour is stored for the selection, which then clears.
    state.toggleVerse(4, u"3"_s, u"3"_s);
    state.toggleVerse(4, u"3"_s, u"1"_s);
    state.applyColor(0);
    // Requests are counted by path, whatever their method, so the later removal raises this count
    // to 2.
    QTRY_COMPARE(harness.server.requestsTo(u"/api/v1/user/highlights"_s).size(), 1);
    const RecordedRequest saved = harness.server.requestsTo(u"/api/v1/user/highlights"_s).first();
    QCOMPARE(saved.method, QByteArray("POST"));
    // The verses go out as text and sorted, although 3 was tapped before 1. They are not
    // neighbours, so the reference reads "3:1,3".
    QCOMPARE(saved.json().toObject().value("verses").toArray(), (QJsonArray{"1", "3"}));
    QCOMPARE(saved.json().toObject().value("reference").toString(), u"Yoh 3:1,3"_s);
    // The selection clears only after the reply. The wait matters for the next step: while 1 and 3
    // were still selected, tapping 1 would take it out instead of selecting it.
    QTRY_VERIFY(!state.hasSelection());

    // Removing it sends the same verses.
    state.toggleVerse(4, u"3"_s, u"1"_s);
    state.removeHighlight();
    QTRY_COMPARE(harness.server.requestsTo(u"/api/v1/user/highlights"_s).size(), 2);
    QCOMPARE(harness.server.requestsTo(u"/api/v1/user/highlights"_s).last().method, QByteArray("DELETE"));
    QTRY_VERIFY(!state.hasSelection());

    // The note editor opens from the bar; its close clears the selection and
    // reloads the archive.
    state.toggleVerse(4, u"3"_s, u"2"_s);
    // Taken before the editor opens, so the final check sees only loads that follow its closing.
    const int fetches = int(harness.server.requestsTo(u"/api/v1/user/archives"_s).size());
    state.openNote();
    QTRY_COMPARE(harness.platform.navigator.currentRoute().name, routes::noteEditor);
    // Reads the route back through the editor's own parser, which checks that both sides agree on
    // the argument names.
    const NoteEditorArgs args = NoteEditorArgs::fromArguments(harness.platform.navigator.currentRoute().arguments);
    QCOMPARE(args.verses, QStringList{u"2"_s});
    QCOMPARE(args.reference, u"Yoh 3:2"_s);
    QCOMPARE(args.quoteText, u"2. Ayat 4003002"_s);
    // While the editor is open the selection stays; it clears after the pop below.
    QVERIFY(state.hasSelection());
    harness.platform.navigator.pop();
    QTRY_VERIFY(!state.hasSelection());
    QTRY_VERIFY(harness.server.requestsTo(u"/api/v1/user/archives"_s).size() > fetches);
}

void ReadingDetailTest::passageLeavesOutTheReadersCrossReferenceMarkers()
{
    Harness harness;
    harness.server.on("GET", u"/api/v1/scriptures/verses/range"_s, [](const RecordedRequest&) {
        QJsonObject first = verseJson(1, 4, u"Yoh"_s, 3, u"1"_s, u"Ada seorang"_s);
        // Only the first verse has a cross reference. It must stay on the loaded verse and be
        // missing from the copies in the rows the passage is drawn from.
        first.insert("reference", "Luk 7:50");
        return FakeResponse::json(200, QJsonObject{{"data", QJsonArray{first, verseJson(2, 4, u"Yoh"_s, 3, u"2"_s, u"Ia"_s)}}});
    });
    auto& state = harness.open(dayItem({part(31, 1, 2)}));
    QVERIFY(harness.waitLoaded());
    QCOMPARE(state.verses().first().referenceText(), u"Luk 7:50"_s); // the verse itself keeps it
    for (const ReadingBlockRow& row : state.blockRows()) {
        for (const ScriptureVerse& verse : row.verses)
            QVERIFY(!verse.reference);
    }
}

// The class with Q_OBJECT is declared in this .cpp file, so the .moc file has to be included after
// it for the test to link.
QTEST_MAIN(ReadingDetailTest)
#include "tst_reading_detail.moc"
