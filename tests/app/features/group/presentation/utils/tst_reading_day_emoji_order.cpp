#include "features/group/presentation/utils/reading_day_emoji.h"

#include <QTest>

using namespace Qt::StringLiterals;

// The day sequence lives for the whole process, so this runs in its own
// executable: it asks for a late day first, in a fresh process.
class ReadingDayEmojiOrderTest : public QObject
{
    Q_OBJECT
private slots:
    void askingForALateDayFirstGivesTheSameEmojis()
    {
        QCOMPARE(reading_day_emoji::readingDayEmoji(30), QString(reading_day_emoji::dayEmojis[4].toString()));
        QCOMPARE(reading_day_emoji::readingDayEmoji(10), QString(reading_day_emoji::dayEmojis[50].toString()));
        QCOMPARE(reading_day_emoji::readingDayEmoji(18), u"🍯"_s);
        QCOMPARE(reading_day_emoji::readingDayEmoji(30), QString(reading_day_emoji::dayEmojis[4].toString()));
    }
};

QTEST_GUILESS_MAIN(ReadingDayEmojiOrderTest)
#include "tst_reading_day_emoji_order.moc"
