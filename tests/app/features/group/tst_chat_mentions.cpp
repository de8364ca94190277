// The mention navigation of the chat: the arrows and the "@" button over the
// mentions, the unread ones and the cursor; jumps that walk older pages on
// the fake server; and the dwell-based read reports on the fake clock with
// synthetic list positions.
#include "chat_tools_harness.h"

#include "features/group/presentation/chat/chat_mention_nav.h"

#include <QSignalSpy>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace chat_tools_test;

namespace {

using Ids = QList<qint64>;
using Cursor = std::optional<qint64>;

// The tests judge read reports by the requests that reach this path: how many came and, where it
// matters, the exact body of the first.
const QString readPath = u"/api/v1/groups/7/histories/mentions/read"_s;

// A position report with one row per (index, leading, trailing).
QList<ItemPosition> rows(const QList<std::tuple<int, double, double>>& list)
{
    // Edges are fractions of the viewport, 0 at its start and 1 at its end, so a row that is cut
    // off has an edge below 0 or above 1. Rows left out of a report count as not on screen.
    QList<ItemPosition> positions;
    for (const auto& [index, leading, trailing] : list) {
        ItemPosition position;
        position.index = index;
        position.itemLeadingEdge = leading;
        position.itemTrailingEdge = trailing;
        positions.append(position);
    }
    return positions;
}

} // namespace

// Each test builds its own ChatHarness, so server, clock and notices start fresh. Dwell and batch
// delays move only when the fake clock is advanced, while answers of the fake server need the real
// event loop; that is why advance() is so often paired with qWait() or a QTRY macro.
class ChatMentionsTest : public QObject
{
    Q_OBJECT

private slots:
    void theNavigationFollowsMentionsUnreadAndCursor_data()
    {
        // Qt Test runs this slot before its namesake without the suffix and then calls the test
        // once per row. The column names must match the QFETCH names there, and the << order must
        // match the order here.
        QTest::addColumn<Ids>("mentions");
        QTest::addColumn<Ids>("unread");
        QTest::addColumn<Cursor>("cursor");
        QTest::addColumn<QList<int>>("arrows");  // hasOlder, hasNewer, olderUnread, olderRead, newerUnread, newerRead
        QTest::addColumn<Cursor>("button");
        QTest::addColumn<Cursor>("up");
        QTest::addColumn<Cursor>("down");

        // A higher id is a newer message, and the mentions are listed oldest first.
        const Ids four{10, 20, 30, 40};
        // The unread ids are given as 40, 30 on purpose: the target is the oldest by id, 30,
        // whatever order they arrive in.
        QTest::newRow("no cursor: arrows off, @ to the oldest unread")
            << four << Ids{40, 30} << Cursor() << QList<int>{0, 0, 0, 0, 0, 0} << Cursor(30) << Cursor() << Cursor();
        QTest::newRow("no cursor, all read: @ to the newest")
            << four << Ids{} << Cursor() << QList<int>{0, 0, 0, 0, 0, 0} << Cursor(40) << Cursor() << Cursor();
        // With the cursor on 20 the older side is {10}, unread, which gives 1 and 0; the newer
        // side is {30, 40} with only 40 unread, which gives 1 and 1. The mention under the cursor
        // is counted on neither side.
        QTest::newRow("cursor in the middle: counts on both sides, @ back to it")
            << four << Ids{10, 40} << Cursor(20) << QList<int>{1, 1, 1, 0, 1, 1} << Cursor(20) << Cursor(10)
            << Cursor(30);
        QTest::newRow("cursor on the oldest: older arrow off")
            << four << Ids{30} << Cursor(10) << QList<int>{0, 1, 0, 0, 1, 2} << Cursor(10) << Cursor() << Cursor(20);
        QTest::newRow("cursor on the newest: newer arrow off")
            << four << Ids{} << Cursor(40) << QList<int>{1, 0, 0, 3, 0, 0} << Cursor(40) << Cursor(30) << Cursor();
        // 25 lies between 20 and 30, yet nothing is counted around it: a cursor that is not in the
        // list disables both arrows, and the button falls back to the oldest unread mention, 20.
        QTest::newRow("cursor no longer listed: like none")
            << four << Ids{20} << Cursor(25) << QList<int>{0, 0, 0, 0, 0, 0} << Cursor(20) << Cursor() << Cursor();
        QTest::newRow("one mention under the cursor: both off")
            << Ids{7} << Ids{7} << Cursor(7) << QList<int>{0, 0, 0, 0, 0, 0} << Cursor(7) << Cursor() << Cursor();
    }

    void theNavigationFollowsMentionsUnreadAndCursor()
    {
        QFETCH(Ids, mentions);
        QFETCH(Ids, unread);
        QFETCH(Cursor, cursor);
        QFETCH(QList<int>, arrows);
        QFETCH(Cursor, button);
        QFETCH(Cursor, up);
        QFETCH(Cursor, down);

        const QSet<qint64> unreadSet(unread.cbegin(), unread.cend());
        const chat_mention_nav::Arrows found = chat_mention_nav::arrows(mentions, unreadSet, cursor);
        // The two flags become 0 or 1, so that one comparison covers all six fields; the order
        // must follow the comment on the "arrows" column.
        const QList<int> got{found.hasOlder, found.hasNewer, found.olderUnread, found.olderRead, found.newerUnread,
                             found.newerRead};
        QCOMPARE(got, arrows);
        QCOMPARE(chat_mention_nav::buttonTarget(mentions, unreadSet, cursor), button);
        QCOMPARE(chat_mention_nav::olderTarget(mentions, cursor), up);
        QCOMPARE(chat_mention_nav::newerTarget(mentions, cursor), down);
    }

    void theNavigationShowsWhileAMentionIsUnreadOrBeingWritten()
    {
        // Five messages with ids 1 to 5, where 2 and 4 mention the user and only 4 is unread. The
        // single unread mention is enough to show the navigation.
        ChatHarness harness(history(5, {2, 4}, {4}));
        auto& state = harness.open();
        QVERIFY(state.showMentionNav());
        QCOMPARE(state.unreadMentionIds(), QSet<qint64>{4});

        ChatHarness allRead(history(5, {2, 4}));
        auto& read = allRead.open();
        QVERIFY(!read.showMentionNav());
        // Nothing is unread here, so the "@" in the composer is the only reason left for the
        // navigation to appear.
        read.composerEdited(u"@"_s, 1, 1, 1);
        QVERIFY(read.showMentionNav());
    }

    void aJumpWalksOlderPagesOneAtATime()
    {
        // 300 messages, 30 a page: the mention 45 is on page 9.
        ChatHarness harness(history(300, {45, 290}, {45}));
        auto& state = harness.open();
        // Pages run from newest to oldest, so page 1 holds 300 to 271 and page 9 holds 60 to 31.
        // Opening the chat loads the first page alone, and the eight others must come from the
        // jump.
        QCOMPARE(harness.pagesRequested(), 1);

        state.onMentionButton();  // the oldest unread
        // The flag and the cursor change within the call, before a further page has arrived. The
        // taps below therefore meet a jump that is already under way.
        QVERIFY(state.isJumpingToMention());
        QCOMPARE(state.mentionCursor(), Cursor(45));
        // Taps meanwhile are ignored.
        state.onMentionDown();
        // If the taps were obeyed, the one on the down arrow would already have moved the cursor
        // from 45 to 290.
        state.onMentionButton();
        QCOMPARE(state.mentionCursor(), Cursor(45));
        QTRY_VERIFY(!state.isJumpingToMention());

        QCOMPARE(harness.pagesRequested(), 9);
        QStringList pages;
        for (const RecordedRequest& request : harness.server.requestsTo(u"/api/v1/groups/7/histories"_s))
            pages << request.query.queryItemValue(u"page"_s);
        // The first request carries no page number. The exact list also rules out a page that is
        // skipped, asked for twice or requested out of order.
        QCOMPARE(pages, (QStringList{u""_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s, u"7"_s, u"8"_s, u"9"_s}));
        QVERIFY(state.history()->rowOfId(45) >= 0);
        QCOMPARE(state.highlightedMessageId(), Cursor(45));
        QVERIFY(harness.platform.notices.texts().isEmpty());
        QVERIFY(state.hasNewerMention());
        QVERIFY(!state.hasOlderMention());
        // Seen from 45 the only other mention is 290, newer and already read, so the newer arrow
        // is on with a read count of 1 and the older arrow is off.
        QCOMPARE(state.newerReadMentions(), 1);
    }

    void aMentionNeverFoundKeepsTheCursorAndSaysSo()
    {
        ChatHarness harness(history(40, {3, 35}, {}));
        // The server lists 3 as a mention but delivers message 4 in its place, so a walk through
        // both pages, 40 to 11 and 10 to 1, ends without finding it.
        harness.setup.item = [](int id) { return id == 3 ? chatMessage(4) : chatMessage(id); };
        auto& state = harness.open();
        state.onMentionButton();  // the newest: loaded
        QTRY_COMPARE(state.highlightedMessageId(), Cursor(35));
        state.onMentionUp();      // 3 is on no page
        QTRY_VERIFY(!state.isJumpingToMention());
        QCOMPARE(harness.platform.notices.texts(), QStringList{u"Pesan tidak ditemukan."_s});
        // A failed jump does not roll the cursor back: it stays on 3, while the highlight stays on
        // 35, the last message that was really reached.
        QCOMPARE(state.mentionCursor(), Cursor(3));
        QCOMPARE(state.highlightedMessageId(), Cursor(35));
    }

    void aMentionJumpAndASearchJumpBothLand()
    {
        // The two targets lie at different depths: the search hit 100 is on page 7 (120 to 91) and
        // the mention 45 on page 9 (60 to 31). Neither jump may end the other's walk early.
        ChatHarness harness(history(300, {45}, {45}));
        harness.server.onJson("GET", u"/api/v1/groups/7/histories/search"_s, 200,
                              QJsonObject{{"history_ids", QJsonArray{100}}});
        auto& state = harness.open();
        state.openSearch();
        state.setSearchText(u"pesan"_s);
        harness.platform.clock->advance(400ms);
        state.onMentionButton();
        QTRY_VERIFY(!state.isJumpingToMention());
        QTRY_VERIFY(state.history()->rowOfId(100) >= 0);
        QVERIFY(state.history()->rowOfId(45) >= 0);
        // A lower bound, because the test leaves open whether the two jumps share pages or fetch
        // some of them twice.
        QTRY_VERIFY(harness.server.requestsTo(u"/api/v1/groups/7/histories"_s).size() >= 9);
        QVERIFY(harness.platform.notices.texts().isEmpty());
        QCOMPARE(state.searchPosition(), 1);
        QCOMPARE(state.mentionCursor(), Cursor(45));
    }

    void closingThePageDuringAJumpShowsNothing()
    {
        ChatHarness harness(history(300, {45}, {45}));
        auto& state = harness.open();
        // The handler is replaced only after open(), so the first page loads normally and just the
        // jump's own request is held back.
        harness.server.on("GET", u"/api/v1/groups/7/histories"_s, [&harness](const RecordedRequest& request) {
            return FakeResponse::withheld(
                FakeResponse::json(200, harness.page(request.query.queryItemValue(u"page"_s).toInt())));
        });
        state.onMentionButton();
        // Waiting for the withheld request makes sure the page closes while an answer is
        // outstanding; otherwise the test could pass without covering that case.
        QTRY_COMPARE(harness.server.withheldCount(), 1);
        harness.closePage();
        harness.server.releaseWithheld();
        // Absence cannot be polled for, so the late answer gets a fixed time in which it could
        // still show a notice or a highlight.
        QTest::qWait(100);
        QVERIFY(harness.platform.notices.texts().isEmpty());
        QVERIFY(!state.highlightedMessageId());
    }

    void aMentionSeenLongEnoughIsReportedOnce_data()
    {
        QTest::addColumn<double>("leading");
        QTest::addColumn<double>("trailing");
        QTest::addColumn<bool>("reported");
        // Visible is what lies between 0 and 1: from -0.41 to 0.59 that is 0.59 of a row of height
        // 1. The last case fills only 0.2 of the viewport and still counts, so the share is
        // measured against the row and not against the screen.
        QTest::newRow("59 % on screen") << -0.41 << 0.59 << false;
        QTest::newRow("60 % on screen") << -0.4 << 0.6 << true;
        QTest::newRow("60 % at the far edge") << 0.4 << 1.4 << true;
        QTest::newRow("whole") << 0.2 << 0.4 << true;
    }

    void aMentionSeenLongEnoughIsReportedOnce()
    {
        QFETCH(double, leading);
        QFETCH(double, trailing);
        QFETCH(bool, reported);

        ChatHarness harness(history(5, {2, 4}, {2, 4}));
        auto& state = harness.open();
        harness.showChat();
        // Row 1 is the mention 4.
        state.chatList()->setPositions(rows({{0, -0.2, 0.0}, {1, leading, trailing}}));
        // One millisecond short of the 1500 ms dwell, so the mention must still be unread; the
        // next millisecond completes it.
        harness.platform.clock->advance(1499ms);
        QTest::qWait(20);
        QVERIFY(state.unreadMentionIds().contains(4));
        harness.platform.clock->advance(1ms);
        QTest::qWait(20);
        QCOMPARE(!state.unreadMentionIds().contains(4), reported);
        // The mention is already read locally; its report leaves 700 ms later. The further 5 s
        // would bring out a repeated report for a row that stays on screen.
        harness.platform.clock->advance(700ms);
        harness.platform.clock->advance(5s);
        QTRY_COMPARE(harness.server.requestsTo(readPath).size(), reported ? 1 : 0);
        // With an expected count of 0 the check above passes at once, so the count is taken again
        // after a pause to catch a late or second request.
        QTest::qWait(50);
        QCOMPARE(harness.server.requestsTo(readPath).size(), reported ? 1 : 0);
        if (reported) {
            const RecordedRequest report = harness.server.requestsTo(readPath).first();
            // The mention 2 is unread too but was never on screen, so it must not appear in the
            // report.
            QCOMPARE(report.json().toObject(), (QJsonObject{{"history_ids", QJsonArray{4}}}));
            QCOMPARE(report.header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
        }
    }

    void scrollingPostponesTheCheckAndReportsTogether()
    {
        ChatHarness harness(history(5, {2, 4}, {2, 4}));
        auto& state = harness.open();
        harness.showChat();
        state.chatList()->setPositions(rows({{1, 0.5, 0.7}}));  // the mention 4
        harness.platform.clock->advance(1000ms);
        // The new report restarts the 1500 ms wait but keeps the time at which 4 was first seen.
        state.chatList()->setPositions(rows({{1, 0.45, 0.65}, {3, 0.1, 0.3}}));  // and the mention 2
        harness.platform.clock->advance(1000ms);
        // 2 s after the first sighting, but only 1 s after the last change.
        QCOMPARE(state.unreadMentionIds().size(), 2);
        harness.platform.clock->advance(500ms);
        QTest::qWait(20);
        // The check: 4 was seen 2.5 s ago, 2 only 1.5 s ago: both are read.
        QVERIFY(state.unreadMentionIds().isEmpty());
        harness.platform.clock->advance(700ms);
        QTRY_COMPARE(harness.server.requestsTo(readPath).size(), 1);
        // JSON arrays compare in order, so this also fixes the sequence of ids that come from one
        // check.
        QCOMPARE(harness.server.requestsTo(readPath).first().json().toObject(),
                 (QJsonObject{{"history_ids", QJsonArray{2, 4}}}));
    }

    void leavingTheChatPageFirstReportsNothing()
    {
        ChatHarness harness(history(5, {4}, {4}));
        auto& state = harness.open();
        harness.showChat();
        state.chatList()->setPositions(rows({{1, 0.2, 0.4}}));
        harness.platform.clock->advance(1000ms);
        // The page changes 1000 ms into the dwell, which is too early for the mention to count as
        // read.
        state.onPageChanged(3000);  // the readings
        harness.platform.clock->advance(5s);
        QTest::qWait(50);
        QVERIFY(state.unreadMentionIds().contains(4));
        QCOMPARE(harness.server.requestsTo(readPath).size(), 0);
        // Back on the chat, the dwell starts again.
        state.onPageChanged(3003);
        // No new positions are reported after the return, so the last known ones must be used
        // again. The 1000 ms from before do not count, or the mention would be read after another
        // 500 ms.
        harness.platform.clock->advance(1499ms);
        QVERIFY(state.unreadMentionIds().contains(4));
        harness.platform.clock->advance(1ms);
        QTRY_VERIFY(!state.unreadMentionIds().contains(4));
    }

    void mentionsReadWithinTheBatchGoOutInOneReport()
    {
        ChatHarness harness(history(9, {3, 5, 7}, {3, 5, 7}));
        auto& state = harness.open();
        state.markMentionsSeen({7});
        harness.platform.clock->advance(300ms);
        state.markMentionsSeen({5, 9});  // 9 is not an unread mention
        harness.platform.clock->advance(600ms);
        // Marks fall at 0, 300 and 900 ms, and each new one restarts the 700 ms wait, so the
        // report is due at 1600 ms. The repeated 7 must not be listed twice.
        state.markMentionsSeen({3, 7});
        harness.platform.clock->advance(699ms);
        QTest::qWait(50);
        QCOMPARE(harness.server.requestsTo(readPath).size(), 0);
        harness.platform.clock->advance(1ms);
        QTRY_COMPARE(harness.server.requestsTo(readPath).size(), 1);
        // The ids go out in the order in which they were marked, without 9.
        QCOMPARE(harness.server.requestsTo(readPath).first().json().toObject(),
                 (QJsonObject{{"history_ids", QJsonArray{7, 5, 3}}}));
        // The navigation went away with the last unread mention: no cursor.
        QVERIFY(!state.showMentionNav());
        QVERIFY(!state.mentionCursor());
    }

    void readsQueuedAtCloseAreNotSent()
    {
        ChatHarness harness(history(5, {4}, {4}));
        auto& state = harness.open();
        state.markMentionsSeen({4});
        harness.closePage();
        // Well past the 700 ms batch delay: closing drops the queue instead of sending it early or
        // leaving its timer running.
        harness.platform.clock->advance(2s);
        QTest::qWait(50);
        QCOMPARE(harness.server.requestsTo(readPath).size(), 0);
    }
};

// The macro supplies main() and runs the private slots as tests. The moc file is included below
// because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(ChatMentionsTest)
#include "tst_chat_mentions.moc"
