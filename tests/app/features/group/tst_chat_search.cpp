// The chat's search through its state, against the fake server and on the
// fake clock: when a search is sent, which reply counts, moving through the
// results (loading older pages for a far one), failures, and the search
// area's rule.
#include "chat_tools_harness.h"

#include "features/group/presentation/chat/chat_mention_widgets.h"

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace chat_tools_test;

namespace {

const QString searchPath = u"/api/v1/groups/7/histories/search"_s;

QStringList queriesSent(const ChatHarness& harness)
{
    QStringList sent;
    for (const RecordedRequest& request : harness.server.requestsTo(searchPath))
        sent << request.query.queryItemValue(u"q"_s, QUrl::FullyDecoded);
    return sent;
}

FakeResponse hits(const QJsonArray& ids)
{
    return FakeResponse::json(200, QJsonObject{{"history_ids", ids}});
}

} // namespace

class ChatSearchTest : public QObject
{
    Q_OBJECT

private slots:
    void theSearchOffersItselfFromFiftyEntries_data()
    {
        QTest::addColumn<int>("total");
        QTest::addColumn<bool>("shown");
        QTest::newRow("49") << 49 << false;
        QTest::newRow("50") << 50 << true;
    }

    void theSearchOffersItselfFromFiftyEntries()
    {
        QFETCH(int, total);
        QFETCH(bool, shown);
        ChatHarness harness(history(total));
        auto& state = harness.open();
        QCOMPARE(state.showSearchArea(), shown);
        state.openSearch();
        QVERIFY(state.showSearchArea());
        state.closeSearch();
        QCOMPARE(state.showSearchArea(), shown);
    }

    void aSearchStartsFromTwoCharactersAfterTheLastChange()
    {
        ChatHarness harness(history(60));
        harness.server.on("GET", searchPath, [](const RecordedRequest&) { return hits({58, 12}); });
        auto& state = harness.open();
        state.openSearch();
        state.setSearchText(u"a"_s);
        harness.platform.clock->advance(1s);
        QTest::qWait(50);
        QVERIFY(queriesSent(harness).isEmpty());

        state.setSearchText(u"ab"_s);
        harness.platform.clock->advance(300ms);
        state.setSearchText(u"abc"_s);
        harness.platform.clock->advance(399ms);
        QTest::qWait(50);
        QVERIFY(queriesSent(harness).isEmpty());
        harness.platform.clock->advance(1ms);
        QTRY_COMPARE(queriesSent(harness), QStringList{u"abc"_s});
        QTRY_COMPARE(state.searchCount(), 2);
        QCOMPARE(state.searchResultIds(), (QList<qint64>{58, 12}));
        QCOMPARE(state.searchQuery(), u"abc"_s);
        QCOMPARE(state.history()->data(state.history()->index(0), GroupHistoryModel::SearchHighlightRole).toString(),
                 u"abc"_s);

        // Spaces around the same query send nothing new.
        state.setSearchText(u"  abc "_s);
        harness.platform.clock->advance(1s);
        QTest::qWait(50);
        QCOMPARE(queriesSent(harness).size(), 1);
        QCOMPARE(state.searchCount(), 2);

        // One character clears the results at once.
        state.setSearchText(u"a"_s);
        QCOMPARE(state.searchCount(), 0);
        QVERIFY(!state.hasSearchQuery());
        QCOMPARE(state.searchIndex(), -1);
        QCOMPARE(state.history()->data(state.history()->index(0), GroupHistoryModel::SearchHighlightRole).toString(),
                 QString());
    }

    void theQueryGoesOutIntact()
    {
        ChatHarness harness(history(60));
        harness.server.on("GET", searchPath, [](const RecordedRequest&) { return hits({}); });
        auto& state = harness.open();
        state.openSearch();
        state.setSearchText(u"c++ #1&?"_s);
        harness.platform.clock->advance(400ms);
        QTRY_COMPARE(queriesSent(harness), QStringList{u"c++ #1&?"_s});
        const RecordedRequest request = harness.server.requestsTo(searchPath).first();
        QCOMPARE(request.query.queryItems(QUrl::FullyDecoded).size(), 1);
        QCOMPARE(request.header("authorization"), "Bearer " + SessionFixture::token.toUtf8());
    }

    void onlyTheReplyOfTheFinalTextCounts()
    {
        ChatHarness harness(history(60));
        harness.server.on("GET", searchPath, [](const RecordedRequest& request) {
            if (request.query.queryItemValue(u"q"_s) == u"ab"_s) {
                FakeResponse late = hits({1});
                late.delayMs = 400;
                return late;
            }
            return hits({50, 40});
        });
        auto& state = harness.open();
        state.openSearch();
        state.setSearchText(u"ab"_s);
        harness.platform.clock->advance(400ms);
        QTRY_COMPARE(queriesSent(harness).size(), 1);
        QVERIFY(state.isSearching());
        state.setSearchText(u"abd"_s);
        harness.platform.clock->advance(400ms);
        QTRY_COMPARE(state.searchCount(), 2);
        QTest::qWait(600);
        QCOMPARE(state.searchQuery(), u"abd"_s);
        QCOMPARE(state.searchResultIds(), (QList<qint64>{50, 40}));
        QVERIFY(!state.isSearching());
    }

    void backToTheShownQueryStopsTheRing()
    {
        ChatHarness harness(history(60));
        harness.server.on("GET", searchPath, [](const RecordedRequest& request) {
            if (request.query.queryItemValue(u"q"_s) == u"abc"_s)
                return FakeResponse::withheld(hits({3}));
            return hits({50});
        });
        auto& state = harness.open();
        state.openSearch();
        state.setSearchText(u"ab"_s);
        harness.platform.clock->advance(400ms);
        QTRY_COMPARE(state.searchCount(), 1);
        state.setSearchText(u"abc"_s);
        harness.platform.clock->advance(400ms);
        QTRY_COMPARE(harness.server.withheldCount(), 1);
        QVERIFY(state.isSearching());
        state.setSearchText(u"ab"_s);
        QVERIFY(!state.isSearching());
        harness.server.releaseWithheld();
        QTest::qWait(100);
        QCOMPARE(state.searchResultIds(), QList<qint64>{50});
        QVERIFY(!state.isSearching());
    }

    void theResultsAreWalkedFromTheNewest()
    {
        ChatHarness harness(history(60));
        harness.server.on("GET", searchPath, [](const RecordedRequest&) { return hits({u"30"_s, 10, 55, u"x"_s}); });
        auto& state = harness.open();
        state.openSearch();
        state.setSearchText(u"pesan"_s);
        harness.platform.clock->advance(400ms);
        QTRY_COMPARE(state.searchCount(), 3);

        auto status = [&] {
            return chat_mention_widgets::searchStatus(state.hasSearchQuery(), state.searchCount(),
                                                      state.searchPosition());
        };
        QCOMPARE(status(), u"1/3"_s);
        QTRY_COMPARE(state.highlightedMessageId(), std::optional<qint64>(55));
        QVERIFY(!state.canSearchNewer());
        QVERIFY(state.canSearchOlder());
        state.searchNewer();
        QCOMPARE(status(), u"1/3"_s);
        state.searchOlder();
        QCOMPARE(status(), u"2/3"_s);
        QTRY_COMPARE(state.highlightedMessageId(), std::optional<qint64>(30));
        state.searchOlder();
        QCOMPARE(status(), u"3/3"_s);
        // 10 is on the second page.
        QTRY_COMPARE(state.highlightedMessageId(), std::optional<qint64>(10));
        QVERIFY(!state.canSearchOlder());
        QVERIFY(state.canSearchNewer());
        state.searchOlder();
        QCOMPARE(status(), u"3/3"_s);
        state.searchNewer();
        QCOMPARE(status(), u"2/3"_s);

        state.closeSearch();
        QVERIFY(!state.isSearchOpen());
        QCOMPARE(state.searchText(), QString());
        QCOMPARE(state.searchCount(), 0);
        QCOMPARE(status(), QString());
        for (int row = 0; row < state.history()->count(); ++row)
            QCOMPARE(state.history()->data(state.history()->index(row), GroupHistoryModel::SearchHighlightRole)
                         .toString(),
                     QString());
    }

    void aHitFarBackIsReachedPageByPage()
    {
        ChatHarness harness(history(300));
        harness.server.on("GET", searchPath, [](const RecordedRequest&) { return hits({15}); });
        auto& state = harness.open();
        state.openSearch();
        state.setSearchText(u"pesan 15"_s);
        harness.platform.clock->advance(400ms);
        QTRY_COMPARE(state.highlightedMessageId(), std::optional<qint64>(15));
        QCOMPARE(harness.pagesRequested(), 10);
    }

    void aReplyOtherThan200MeansNoResults_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QJsonValue>("body");
        QTest::newRow("404") << 404 << QJsonValue(QJsonObject{{"history_ids", QJsonArray{1}}});
        QTest::newRow("200 with a list body") << 200 << QJsonValue(QJsonArray{1});
        QTest::newRow("200 without ids") << 200 << QJsonValue(QJsonObject{});
    }

    void aReplyOtherThan200MeansNoResults()
    {
        QFETCH(int, status);
        QFETCH(QJsonValue, body);
        ChatHarness harness(history(60));
        harness.server.onJson("GET", searchPath, status, body);
        auto& state = harness.open();
        state.openSearch();
        state.setSearchText(u"xy"_s);
        harness.platform.clock->advance(400ms);
        QTRY_VERIFY(state.hasSearchQuery());
        QVERIFY(!state.isSearching());
        QCOMPARE(chat_mention_widgets::searchStatus(state.hasSearchQuery(), state.searchCount(),
                                                    state.searchPosition()),
                 u"Tidak ada"_s);
        QVERIFY(!state.canSearchOlder());
        QVERIFY(!state.canSearchNewer());
    }

    void aFailedSearchKeepsTheResults()
    {
        ChatHarness harness(history(60));
        harness.server.on("GET", searchPath, [](const RecordedRequest& request) {
            if (request.query.queryItemValue(u"q"_s) == u"ab"_s)
                return hits({20});
            return FakeResponse::json(503, QJsonObject{});
        });
        auto& state = harness.open();
        state.openSearch();
        state.setSearchText(u"ab"_s);
        harness.platform.clock->advance(400ms);
        QTRY_COMPARE(state.searchCount(), 1);
        state.setSearchText(u"abc"_s);
        harness.platform.clock->advance(400ms);
        QTRY_COMPARE(queriesSent(harness).size(), 2);
        QTRY_VERIFY(!state.isSearching());
        QCOMPARE(state.searchQuery(), u"ab"_s);
        QCOMPARE(state.searchResultIds(), QList<qint64>{20});
        QVERIFY(harness.platform.notices.texts().isEmpty());
    }

    void closingThePageDuringASearchShowsNothing()
    {
        ChatHarness harness(history(60));
        harness.server.on("GET", searchPath, [](const RecordedRequest&) { return FakeResponse::withheld(hits({5})); });
        auto& state = harness.open();
        state.openSearch();
        state.setSearchText(u"ab"_s);
        harness.platform.clock->advance(400ms);
        QTRY_COMPARE(harness.server.withheldCount(), 1);
        harness.closePage();
        harness.server.releaseWithheld();
        QTest::qWait(100);
        QCOMPARE(state.searchCount(), 0);
        QVERIFY(!state.highlightedMessageId());
        QVERIFY(harness.platform.notices.texts().isEmpty());
    }
};

QTEST_MAIN(ChatSearchTest)
#include "tst_chat_search.moc"
