#include "features/group/presentation/utils/reading_day_emoji.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace Qt::StringLiterals;
using reading_day_emoji::dayEmojis;

namespace {
int indexOf(const QString& emoji)
{
    for (std::size_t i = 0; i < dayEmojis.size(); ++i)
        if (dayEmojis[i] == emoji)
            return int(i);
    return -1;
}

QVariantMap json(const char* text)
{
    return QJsonDocument::fromJson(text).object().toVariantMap();
}
} // namespace

class ReadingDayEmojiTest : public QObject
{
    Q_OBJECT
private slots:
    void tableHoldsSixtyDistinctEmojisWithTheirSelectors()
    {
        QCOMPARE(dayEmojis.size(), std::size_t(60));
        QSet<QString> distinct;
        for (const auto& e : dayEmojis)
            distinct.insert(e.toString());
        QCOMPARE(distinct.size(), 60);
        QCOMPARE(dayEmojis[0], u"\U0001F4D6"_s);
        QCOMPARE(dayEmojis[2], u"\U0001F54A\uFE0F"_s);
        QCOMPARE(dayEmojis[32], u"\U0001FA94"_s);
        QCOMPARE(dayEmojis[53], u"\u2764\uFE0F"_s);
        QCOMPARE(dayEmojis[59], u"\u26EA"_s);
    }

    void firstThirtyDaysMatchTheFixedSequence()
    {
        const QList<int> expected{0, 1, 2, 3, 4, 5, 6, 0, 8, 50, 35, 38, 57, 59, 48,
                                  42, 2, 43, 23, 37, 14, 4, 5, 45, 22, 55, 48, 16, 32, 4};
        QList<int> actual;
        for (int day = 1; day <= 30; ++day)
            actual << indexOf(reading_day_emoji::readingDayEmoji(day));
        QCOMPARE(actual, expected);
    }

    void noDayRepeatsAnyOfTheSixBeforeIt()
    {
        QList<int> indices;
        for (int day = 1; day <= 1000; ++day) {
            const int index = indexOf(reading_day_emoji::readingDayEmoji(day));
            QVERIFY(index >= 0);
            for (int back = 1; back <= 6 && back <= indices.size(); ++back)
                QVERIFY2(indices[indices.size() - back] != index,
                         qPrintable(u"day %1 repeats day %2"_s.arg(day).arg(day - back)));
            indices << index;
        }
    }

    void daysOutsideTheMenuGiveTheOpenBook_data()
    {
        QTest::addColumn<int>("day");
        QTest::newRow("zero") << 0;
        QTest::newRow("negative") << -3;
        QTest::newRow("minimum int") << std::numeric_limits<int>::min();
        QTest::newRow("beyond any menu") << std::numeric_limits<int>::max();
    }
    void daysOutsideTheMenuGiveTheOpenBook()
    {
        QFETCH(int, day);
        QCOMPARE(reading_day_emoji::readingDayEmoji(day), u"📖"_s);
    }

    void itemEmojiPrefersItsIconThenKindThenDay_data()
    {
        QTest::addColumn<QVariantMap>("item");
        QTest::addColumn<QString>("expected");
        QTest::newRow("own icon") << json(R"({"icon":"🔥","day":2})") << u"🔥"_s;
        QTest::newRow("icon with spaces, untrimmed") << json(R"({"icon":" 🔥 ","day":2})") << u" 🔥 "_s;
        QTest::newRow("blank icon falls back to the day") << json(R"({"icon":"   ","day":2})") << u"✨"_s;
        QTest::newRow("empty icon falls back to the day") << json(R"({"icon":"","day":3})") << u"🕊️"_s;
        QTest::newRow("null icon falls back to the day") << json(R"({"icon":null,"day":4})") << u"🌿"_s;
        QTest::newRow("introduction with icon") << json(R"({"icon":"🍞","is_kata_pengantar":true,"day":-3})")
                                               << u"🍞"_s;
        QTest::newRow("introduction marker") << json(R"({"is_kata_pengantar":true,"day":2})") << u"📖"_s;
        QTest::newRow("introduction type") << json(R"({"type":"kata_pengantar","day":2})") << u"📖"_s;
        QTest::newRow("marker other than true is a day") << json(R"({"is_kata_pengantar":"true","day":2})")
                                                        << u"✨"_s;
        QTest::newRow("daily type") << json(R"({"type":"daily","day":8})") << u"📖"_s;
        QTest::newRow("day 18 steps past day 16") << json(R"({"day":18})") << u"🍯"_s;
        QTest::newRow("day 23 steps past day 22") << json(R"({"day":23})") << u"💡"_s;
        QTest::newRow("no day") << json(R"({"title":"x"})") << u"📖"_s;
        QTest::newRow("day as text") << json(R"({"day":"2"})") << u"📖"_s;
        QTest::newRow("day with a fraction") << json(R"({"day":2.5})") << u"📖"_s;
        QTest::newRow("whole number written 2.0") << json(R"({"day":2.0})") << u"✨"_s;
        QTest::newRow("whole double built in code") << QVariantMap{{u"day"_s, 3.0}} << u"🕊️"_s;
        QTest::newRow("day zero") << json(R"({"day":0})") << u"📖"_s;
        QTest::newRow("negative day") << json(R"({"day":-1})") << u"📖"_s;
        QTest::newRow("day beyond int") << json(R"({"day":4294967298})") << u"📖"_s;
        QTest::newRow("day below int, far") << json(R"({"day":-3e10})") << u"📖"_s;
        QTest::newRow("day below int, lowest 64-bit") << json(R"({"day":-9223372036854775808})") << u"📖"_s;
        QTest::newRow("day below int, 2 in 32 bits") << json(R"({"day":-4294967294})") << u"📖"_s;
        QTest::newRow("day below int, 6 in 32 bits") << json(R"({"day":-4294967290})") << u"📖"_s;
        QTest::newRow("icon object as JSON text") << json(R"({"icon":{"a":1},"day":2})") << u"{\"a\":1}"_s;
        QTest::newRow("icon list as JSON text") << json(R"({"icon":["🔥", 2],"day":2})") << u"[\"🔥\",2]"_s;
        QTest::newRow("empty object is not blank") << json(R"({"icon":{},"day":2})") << u"{}"_s;
        QTest::newRow("empty list is not blank") << json(R"({"icon":[],"day":2})") << u"[]"_s;
        QTest::newRow("day as a plain int") << QVariantMap{{u"day"_s, 5}} << u"🌅"_s;
    }
    void itemEmojiPrefersItsIconThenKindThenDay()
    {
        QFETCH(QVariantMap, item);
        QFETCH(QString, expected);
        const QVariantMap before = item;
        QCOMPARE(reading_day_emoji::readingItemEmoji(item), expected);
        QCOMPARE(item, before);
    }
};

QTEST_GUILESS_MAIN(ReadingDayEmojiTest)
#include "tst_reading_day_emoji.moc"
