/*
 * Checks how raw history JSON is normalised, how integer lists are read and how a first page is
 * put together from a response object. Table rows hold JSON as text, and the tests parse both
 * input and expectation before comparing, so key order and spacing in a row do not matter. Input
 * of the wrong shape either falls back to a default or throws GroupHistoryFormatException, and the
 * cases pin down which of the two applies.
 */
#include "features/group/data/group_history.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// The value under test sits under the key v, so a row can hold any JSON value, also one that is
// not a list. Text that does not parse gives an empty object and so an undefined value, not a
// failure.
QJsonValue parse(const char* json)
{
    return QJsonDocument::fromJson(QByteArray(json)).object().value(u"v"_s);
}
} // namespace

class GroupHistoryTest : public QObject
{
    Q_OBJECT

private slots:
    void normalisedItemsCarryTheAuthorFields_data();
    void normalisedItemsCarryTheAuthorFields();
    void itemsThatAreNotObjectsFail();
    void intListTakesIntegersAndNumericTexts_data();
    void intListTakesIntegersAndNumericTexts();
    void firstPageReadsItsCountersStrictly();
};

void GroupHistoryTest::normalisedItemsCarryTheAuthorFields_data()
{
    QTest::addColumn<QByteArray>("item");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("user present")
        << QByteArray(R"({"id":1,"user":{"name":"Sari","profile_picture":"p/1.jpg"}})")
        << QByteArray(R"({"id":1,"user":{"name":"Sari","profile_picture":"p/1.jpg"},"user_name":"Sari","user_profile_picture":"p/1.jpg"})");
    QTest::newRow("user without picture")
        << QByteArray(R"({"id":1,"user":{"name":"Sari"}})")
        << QByteArray(R"({"id":1,"user":{"name":"Sari"},"user_name":"Sari","user_profile_picture":null})");
    // A null user adds no keys at all, whereas a user without a picture, as in the row above,
    // yields an explicit null.
    QTest::newRow("user null: nothing added") << QByteArray(R"({"id":"1","user":null})")
                                              << QByteArray(R"({"id":"1","user":null})");
    QTest::newRow("reply_to gets its own author fields")
        << QByteArray(R"({"id":2,"reply_to":{"id":1,"user":{"name":"Budi","profile_picture":null},"content":"x"}})")
        << QByteArray(R"({"id":2,"reply_to":{"id":1,"user":{"name":"Budi","profile_picture":null},"content":"x","user_name":"Budi","user_profile_picture":null}})");
    QTest::newRow("reply_to that is not an object stays")
        << QByteArray(R"({"id":2,"reply_to":5})") << QByteArray(R"({"id":2,"reply_to":5})");
}

void GroupHistoryTest::normalisedItemsCarryTheAuthorFields()
{
    QFETCH(QByteArray, item);
    QFETCH(QByteArray, expected);
    const QJsonObject normalised = group_history::normalizeHistoryItem(QJsonDocument::fromJson(item).object());
    QCOMPARE(normalised, QJsonDocument::fromJson(expected).object());
}

void GroupHistoryTest::itemsThatAreNotObjectsFail()
{
    QVERIFY_THROWS_EXCEPTION(GroupHistoryFormatException, group_history::normalizeHistoryItem(QJsonValue(5)));
    // One bad entry fails the whole page: the empty object is accepted as an item, the text after
    // it is not.
    QVERIFY_THROWS_EXCEPTION(GroupHistoryFormatException,
                             group_history::readFirstPage(QJsonObject{{"data", QJsonArray{QJsonObject{}, u"x"_s}}}));
}

void GroupHistoryTest::intListTakesIntegersAndNumericTexts_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<QList<qint64>>("expected");

    QTest::newRow("not a list") << QByteArray(R"({"v":"1,2"})") << QList<qint64>{};
    QTest::newRow("sorted") << QByteArray(R"({"v":[9,3,7]})") << QList<qint64>{3, 7, 9};
    // 12 is parsed from its text and 4 taken as it is; the fraction 2.5 is dropped, not rounded.
    // Sorting then gives 4, 12.
    QTest::newRow("texts parsed, others dropped")
        << QByteArray(R"({"v":["12",4,"x",null,{"id":1},2.5]})") << QList<qint64>{4, 12};
}

void GroupHistoryTest::intListTakesIntegersAndNumericTexts()
{
    QFETCH(QByteArray, json);
    QFETCH(QList<qint64>, expected);
    QCOMPARE(group_history::intList(parse(json.constData())), expected);
}

void GroupHistoryTest::firstPageReadsItsCountersStrictly()
{
    // The fraction 2.9 is cut to 2, not rounded to 3. Keys left out here fall back: the last read
    // id to 0, both page numbers to 1.
    const auto page = group_history::readFirstPage(QJsonObject{{"data", QJsonArray{QJsonObject{{"id", 3}}}},
                                                               {"unread_chat_count", 2.9},
                                                               {"mention_history_ids", QJsonArray{5, u"2"_s}}});
    QCOMPARE(page.items.size(), 1);
    QCOMPARE(page.unreadChatCount, 2);
    QCOMPARE(page.lastReadHistoryId, 0);
    QCOMPARE(page.currentPage, 1);
    QCOMPARE(page.lastPage, 1);
    QCOMPARE(page.total, 1);
    QCOMPARE(page.mentionIds, (QList<qint64>{2, 5}));
    // A counter given as text is refused, although the same form is accepted inside
    // mention_history_ids.
    QVERIFY_THROWS_EXCEPTION(GroupHistoryFormatException,
                             group_history::readFirstPage(QJsonObject{{"data", QJsonArray()}, {"total", u"3"_s}}));
}

QTEST_MAIN(GroupHistoryTest)
#include "tst_group_history.moc"
