// The reader's anchor arithmetic and chapter availability as tables: which
// item holds a verse, the anchor carried across a reading-mode switch, the
// item at the top from reported positions, and whether a chapter lies before
// or after the one shown.
#include "features/alkitab/presentation/screens/alkitab_screen_rules.h"
#include "features/alkitab/providers/reader_settings.h"

#include <QTest>

using namespace Qt::StringLiterals;
using namespace alkitab_screen;

namespace {

const QString list = ReaderSettings::listMode;
const QString paragraph = ReaderSettings::paragraphMode;

// Verses 1..12 in blocks [1-3] [4-5] [6-9] [10-12]; verse numbers are texts,
// one of them "7a".
QList<ScriptureVerse> chapter()
{
    // The block starts fall on indexes 0, 3, 5 and 9. The expected numbers in the tables below are
    // counted from these, so moving a title or paragraph flag here shifts them.
    QList<ScriptureVerse> verses;
    const QStringList numbers{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"6"_s,
                              u"7a"_s, u"8"_s, u"9"_s, u"10"_s, u"11"_s, u"12"_s};
    for (qsizetype i = 0; i < numbers.size(); ++i) {
        ScriptureVerse v;
        // The id is a plain count, so verse "7a" has id 7. A lookup by id would find something for
        // "7", where the table expects no match.
        v.id = int(i) + 1;
        v.verse = numbers.at(i);
        v.text = u"Ayat"_s;
        if (i == 0)
            v.title = u"Awal"_s;
        if (i == 3 || i == 9)
            v.isNewParagraph = true;
        // This verse has a title but no paragraph flag, so the third block exists only if a title
        // alone opens one.
        if (i == 5)
            v.title = u"Tengah"_s;
        verses << v;
    }
    return verses;
}

// Edges are fractions of the view: 0 is its top and 1 its bottom. A negative leading edge means
// the item starts above the view.
ItemPosition at(int index, double leading, double trailing)
{
    ItemPosition p;
    p.index = index;
    p.itemLeadingEdge = leading;
    p.itemTrailingEdge = trailing;
    return p;
}

} // namespace

// Qt Test runs each slot once per row of the _data slot with the same name, and QFETCH reads the
// columns by name and type, so both must match the addColumn calls.
class ReaderAnchorTest : public QObject
{
    Q_OBJECT

private slots:
    void findsTheItemOfAVerse_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("number");
        QTest::addColumn<int>("index");

        QTest::newRow("list: first verse") << list << "1" << 0;
        QTest::newRow("list: by text") << list << "7a" << 6;
        // Verse numbers are compared as whole texts: "7" does not match "7a", and a miss gives -1
        // instead of a nearby item.
        QTest::newRow("list: not a prefix") << list << "7" << -1;
        QTest::newRow("list: last") << list << "12" << 11;
        QTest::newRow("paragraph: first block") << paragraph << "3" << 0;
        QTest::newRow("paragraph: second block") << paragraph << "4" << 1;
        QTest::newRow("paragraph: titled third block") << paragraph << "7a" << 2;
        QTest::newRow("paragraph: last block") << paragraph << "12" << 3;
        QTest::newRow("paragraph: missing") << paragraph << "13" << -1;
        // In list mode verse "10" would be item 9. The answer 3 shows that an unknown mode takes
        // the paragraph branch.
        QTest::newRow("any other mode reads as paragraphs") << u"other"_s << "10" << 3;
    }

    void findsTheItemOfAVerse()
    {
        QFETCH(QString, mode);
        QFETCH(QString, number);
        QFETCH(int, index);
        QCOMPARE(itemIndexForVerse(chapter(), mode, number), index);
    }

    void convertsTheAnchorAcrossModes_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("converted");

        // Block 2 is [6-9], and its first verse "6" sits at list index 5.
        QTest::newRow("block 2 opens the list at its first verse") << paragraph << list << 2 << 5;
        QTest::newRow("back: the block that holds that verse") << list << paragraph << 5 << 2;
        // Index 7 is verse "8", inside [6-9]. Going back from block 2 would give 5, so the place
        // within a block does not survive a round trip.
        QTest::newRow("a verse inside a block") << list << paragraph << 7 << 2;
        // The clamp comes before the conversion: 40 becomes block 3, whose first verse is at index
        // 9. Clamping the result instead would give 11.
        QTest::newRow("block anchor clamped high") << paragraph << list << 40 << 9;
        QTest::newRow("block anchor clamped low") << paragraph << list << -3 << 0;
        // Here 99 becomes the last verse, index 11, which lies in block 3.
        QTest::newRow("verse anchor clamped high") << list << paragraph << 99 << 3;
        QTest::newRow("same mode keeps the item") << list << list << 6 << 6;
    }

    void convertsTheAnchorAcrossModes()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(int, anchor);
        QFETCH(int, converted);
        QCOMPARE(convertAnchor(chapter(), anchor, from, to), converted);
    }

    void convertsNothingWithoutVerses()
    {
        // An empty chapter has no item to clamp to, so the anchor 4 becomes 0 in both directions,
        // never -1.
        QCOMPARE(convertAnchor({}, 4, paragraph, list), 0);
        QCOMPARE(convertAnchor({}, 4, list, paragraph), 0);
    }

    void takesTheTopItemFromPositions_data()
    {
        QTest::addColumn<QList<ItemPosition>>("positions");
        QTest::addColumn<int>("anchor");

        QTest::newRow("none visible keeps the anchor") << QList<ItemPosition>{} << 7;
        // Item 3 wins although it is reported second and partly scrolled off: -0.3 is less than
        // 0.2, and its trailing edge is still in view.
        QTest::newRow("smallest leading edge") << QList<ItemPosition>{at(4, 0.2, 0.5), at(3, -0.3, 0.2)} << 3;
        // Item 2 has the smallest leading edge, but its trailing edge is exactly 0, so nothing of
        // it shows. Item 3, starting at 0, is the top one.
        QTest::newRow("items above the view do not count")
            << QList<ItemPosition>{at(2, -0.5, 0), at(3, 0, 0.4), at(4, 0.4, 1.2)} << 3;
        // A leading edge of exactly 1 is already outside. With no item left, the result is the
        // current anchor, as for an empty list.
        QTest::newRow("items below the view do not count") << QList<ItemPosition>{at(9, 1, 1.3)} << 7;
        QTest::newRow("a tie takes the earlier reported") << QList<ItemPosition>{at(5, 0.1, 0.4), at(6, 0.1, 0.5)}
                                                          << 5;
    }

    void takesTheTopItemFromPositions()
    {
        QFETCH(QList<ItemPosition>, positions);
        QFETCH(int, anchor);
        // The 7 is the current anchor. No reported item has that index, so a result of 7 can only
        // be the fallback.
        QCOMPARE(anchorFromPositions(positions, 7), anchor);
    }

    void decidesChapterAvailability_data()
    {
        QTest::addColumn<int>("book");
        QTest::addColumn<QString>("chapterShown");
        QTest::addColumn<bool>("previous");
        QTest::addColumn<bool>("next");

        QTest::newRow("first book, first chapter") << 10 << "1" << false << true;
        QTest::newRow("first book, later chapter") << 10 << "2" << true << true;
        // Chapter "1" has nothing before it in its own book; the previous chapter exists because
        // book 10 comes before book 20.
        QTest::newRow("middle book") << 20 << "1" << true << true;
        QTest::newRow("last book, last chapter") << 30 << "3" << true << false;
        QTest::newRow("last book, earlier chapter") << 30 << "2" << true << true;
        // An unknown book or chapter must not count as either end of its list, so both directions
        // stay open.
        QTest::newRow("book not in the list counts as not first") << 99 << "1" << true << true;
        QTest::newRow("chapter not in the list counts as not first") << 10 << "9" << true << true;
    }

    void decidesChapterAvailability()
    {
        QFETCH(int, book);
        QFETCH(QString, chapterShown);
        QFETCH(bool, previous);
        QFETCH(bool, next);
        const ChapterPosition position{{10, 20, 30}, {u"1"_s, u"2"_s, u"3"_s}, book, chapterShown};
        QCOMPARE(hasPrevious(position), previous);
        QCOMPARE(hasNext(position), next);
    }

    void offersNoChapterWithoutAPosition_data()
    {
        QTest::addColumn<bool>("books");
        QTest::addColumn<bool>("chapters");
        QTest::addColumn<bool>("book");
        QTest::addColumn<bool>("chapterShown");

        // Each row leaves out one of the four parts and keeps the other three.
        QTest::newRow("no books") << false << true << true << true;
        QTest::newRow("no chapters") << true << false << true << true;
        QTest::newRow("no book chosen") << true << true << false << true;
        QTest::newRow("no chapter chosen") << true << true << true << false;
    }

    void offersNoChapterWithoutAPosition()
    {
        QFETCH(bool, books);
        QFETCH(bool, chapters);
        QFETCH(bool, book);
        QFETCH(bool, chapterShown);
        ChapterPosition position;
        // With all four parts set, book 20 at chapter "1" would have book 10 before it and chapter
        // "2" after it. Both answers below are therefore false because of the part left out.
        if (books)
            position.bookIds = {10, 20};
        if (chapters)
            position.chapters = {u"1"_s, u"2"_s};
        if (book)
            position.selectedBookId = 20;
        if (chapterShown)
            position.selectedChapter = u"1"_s;
        QVERIFY(!hasNext(position));
        QVERIFY(!hasPrevious(position));
    }
};

QTEST_MAIN(ReaderAnchorTest)
#include "tst_reader_anchor.moc"
