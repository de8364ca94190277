// The selection's runs and ordering as one table: tap order does not matter,
// repeats collapse, labels that are not whole numbers are left out.
#include "features/alkitab/presentation/widgets/verse_selection.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Tests the ordering and run rules on bare labels, without any verse texts.
class TestVerseSelection : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives one input and two results, the compact runs and the sorted list, so the two
    // functions are held to the same rules.
    void runsAndOrder_data()
    {
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QString>("runs");
        QTest::addColumn<QStringList>("sorted");
        QTest::newRow("empty") << QStringList{} << u""_s << QStringList{};
        QTest::newRow("tapped 5,3,4") << QStringList{u"5"_s, u"3"_s, u"4"_s} << u"3-5"_s
                                      << QStringList{u"3"_s, u"4"_s, u"5"_s};
        QTest::newRow("gaps") << QStringList{u"12"_s, u"3"_s, u"9"_s, u"4"_s, u"11"_s, u"5"_s}
                              << u"3-5,9,11-12"_s
                              << QStringList{u"3"_s, u"4"_s, u"5"_s, u"9"_s, u"11"_s, u"12"_s};
        // Ordered as text, "10" would stand before "2" and the run 1-2 would be broken up.
        QTest::newRow("numeric not text order") << QStringList{u"10"_s, u"2"_s, u"1"_s} << u"1-2,10"_s
                                                << QStringList{u"1"_s, u"2"_s, u"10"_s};
        QTest::newRow("single") << QStringList{u"7"_s} << u"7"_s << QStringList{u"7"_s};
        QTest::newRow("repeat collapses") << QStringList{u"2"_s, u"2"_s, u"3"_s} << u"2-3"_s
                                          << QStringList{u"2"_s, u"3"_s};
        // "7a" is not read as 7: the gap between 6 and 8 stays open and they are not joined to
        // 6-8. The empty label is dropped too.
        QTest::newRow("non-integer left out") << QStringList{u"7a"_s, u"6"_s, u"8"_s, u""_s} << u"6,8"_s
                                              << QStringList{u"6"_s, u"8"_s};
    }
    void runsAndOrder()
    {
        QFETCH(QStringList, labels);
        QFETCH(QString, runs);
        QFETCH(QStringList, sorted);
        QCOMPARE(verse_selection::runs(labels), runs);
        QCOMPARE(verse_selection::sortedLabels(labels), sorted);
    }

    // Colours are written as unsigned decimal text. With an opaque alpha the value 4294947770 is
    // beyond a signed 32-bit int, whose top is 2147483647, so a signed conversion would come out
    // negative.
    void paletteTravelsAsDecimalText()
    {
        QCOMPARE(verse_selection::highlightColors().size(), 16);
        QCOMPARE(verse_selection::colorText(verse_selection::highlightColors().first()), u"4294947770"_s);
        QCOMPARE(verse_selection::highlightColors().last(), 0xFFEAE8FFu);
    }
};

QTEST_GUILESS_MAIN(TestVerseSelection)
#include "tst_verse_selection.moc"
