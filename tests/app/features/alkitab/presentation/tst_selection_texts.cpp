// The texts the reader makes of a verse selection, as tables: the reference
// that names it (runs in number order whatever the tapping order), the text
// that copy and share hand out with its version line, and the quote a new
// note opens with.
#include "features/alkitab/presentation/widgets/selection_texts.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Sets just the number and the text. The book, chapter and version are handed to the functions
// under test as separate arguments.
ScriptureVerse verse(const QString& number, const QString& text)
{
    ScriptureVerse v;
    v.verse = number;
    v.text = text;
    return v;
}

} // namespace

// Calls the text functions directly with hand-made verses, without a server or a screen, so a
// failure here points at the text rules and not at the reader.
class SelectionTextsTest : public QObject
{
    Q_OBJECT

private slots:
    void namesTheSelection_data()
    {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("chapter");
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<QString>("reference");

        QTest::newRow("tapped out of order") << u"Mazmur"_s << u"119"_s << QStringList{"5", "3", "4"}
                                             << u"Mazmur 119:3-5"_s;
        // Sorted, the labels are 3, 4, 5, 9, 11, 12. Neighbours join, which leaves 3-5, the single
        // 9 and 11-12.
        QTest::newRow("runs and single verses") << u"Yohanes"_s << u"3"_s
                                                << QStringList{"12", "3", "9", "4", "11", "5"}
                                                << u"Yohanes 3:3-5,9,11-12"_s;
        QTest::newRow("a run and a verse") << u"Mazmur"_s << u"23"_s << QStringList{"1", "2", "10"}
                                           << u"Mazmur 23:1-2,10"_s;
        // Without a book the blank before the chapter remains, so the result starts with a space.
        QTest::newRow("no book selected") << QString() << u"1"_s << QStringList{"7"} << u" 1:7"_s;
        QTest::newRow("a label that is not a number is left out") << u"Ayub"_s << u"2"_s
                                                                  << QStringList{"7a", "2"} << u"Ayub 2:2"_s;
        // An empty selection gives an empty text, not a book and chapter with nothing behind the
        // colon.
        QTest::newRow("nothing selected") << u"Mazmur"_s << u"23"_s << QStringList{} << QString();
    }

    void namesTheSelection()
    {
        QFETCH(QString, book);
        QFETCH(QString, chapter);
        QFETCH(QStringList, selected);
        QFETCH(QString, reference);
        QCOMPARE(selection_texts::reference(book, chapter, selected), reference);
    }

    // The expected texts rest on the three verses built in the test below: 16 and 17 with text, 18
    // without.
    void formatsTheSharedText_data()
    {
        QTest::addColumn<QStringList>("selected");
        QTest::addColumn<bool>("hasVersion");
        QTest::addColumn<QString>("text");

        QTest::newRow("version in upper case, texts trimmed in number order")
            << QStringList{"17", "16"} << true
            << u"Karena begitu besar kasih. Sebab Allah mengutus. (TERJEMAHAN BARU Yoh 3:16-17)"_s;
        QTest::newRow("no version reads TB") << QStringList{"16"} << false
                                             << u"Karena begitu besar kasih. (TB Yoh 3:16)"_s;
        // 16 and 18 are not neighbours, so they are parted by a comma and not joined into a run.
        QTest::newRow("an empty verse text keeps its number") << QStringList{"16", "18"} << true
                                                              << u"Karena begitu besar kasih. (TERJEMAHAN BARU Yoh 3:16,18)"_s;
        // Verse 40 is missing from the list: it has no text to add, yet the reference still names
        // it, because that is made from the selected labels alone.
        QTest::newRow("a verse not in the chapter adds nothing") << QStringList{"40", "17"} << true
                                                                 << u"Sebab Allah mengutus. (TERJEMAHAN BARU Yoh 3:17,40)"_s;
        QTest::newRow("nothing selected") << QStringList{} << true << QString();
    }

    void formatsTheSharedText()
    {
        QFETCH(QStringList, selected);
        QFETCH(bool, hasVersion);
        QFETCH(QString, text);
        // The surrounding blanks and the line break are there to be trimmed; left in, they would
        // show up as gaps between the joined verses.
        const QList<ScriptureVerse> verses{verse(u"16"_s, u"  Karena begitu besar kasih. "_s),
                                           verse(u"17"_s, u"Sebab Allah mengutus.\n"_s), verse(u"18"_s, QString())};
        // An unset version is what makes the text read TB. A set one is passed in mixed case, so
        // the upper case in the result comes from shareText.
        std::optional<QString> version;
        if (hasVersion)
            version = u"Terjemahan Baru"_s;
        QCOMPARE(selection_texts::shareText(verses, selected, version, u"Yoh"_s, u"3"_s), text);
    }

    // The selection starts with 9, but the quote begins with 3. Verse 6 is in the chapter and not
    // selected, so it shows that unselected verses are left out.
    void quotesTheVersesInChapterOrder()
    {
        const QList<ScriptureVerse> verses{verse(u"3"_s, u" Tiga "_s), verse(u"4"_s, u"Empat"_s),
                                           verse(u"5"_s, u"Lima"_s), verse(u"6"_s, u"Enam"_s),
                                           verse(u"9"_s, u"Sembilan"_s)};
        QCOMPARE(selection_texts::quote(verses, QStringList{"9", "3", "4", "5"}),
                 u"3. Tiga\n4. Empat\n5. Lima\n9. Sembilan"_s);
        QCOMPARE(selection_texts::quote(verses, QStringList{}), QString());
    }
};

// These tests need no window or fonts, so a core application without a display is enough.
QTEST_GUILESS_MAIN(SelectionTextsTest)
#include "tst_selection_texts.moc"
