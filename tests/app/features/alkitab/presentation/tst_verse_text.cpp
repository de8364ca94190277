// The verse text: paragraph grouping, the leading-blank split, highlight
// resolution and the readable-colour rule as tables, and the laid-out text of
// a verse run inspected through its formats and its range map.
#include "core/theme/app_fonts.h"
#include "core/theme/status_colors.h"
#include "features/alkitab/presentation/screens/alkitab_screen_rules.h"
#include "features/alkitab/presentation/widgets/verse_run.h"
#include "features/alkitab/presentation/widgets/verse_text.h"

#include <QGuiApplication>
#include <QImage>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>

using namespace Qt::StringLiterals;
using alkitab_screen::ParagraphBlock;

namespace {

// All verses share book 3 and chapter 119, the same pair the highlight tests ask for. The id
// equals the verse number. An unset title and a blank one are different inputs, so the title is
// optional and not an empty default.
ScriptureVerse verse(int number, const QString& text = u"Ayat"_s, std::optional<QString> title = std::nullopt,
                     bool newParagraph = false, std::optional<QString> reference = std::nullopt)
{
    ScriptureVerse v;
    v.id = number;
    v.scriptureBookId = 3;
    v.abbr = u"Mzm"_s;
    v.chapter = u"119"_s;
    v.verse = QString::number(number);
    v.text = text;
    v.title = std::move(title);
    v.isNewParagraph = newParagraph;
    v.reference = std::move(reference);
    return v;
}

// "t=Title:1,2,3|4,5": each block's title (or none) and its verse numbers.
QString describe(const QList<ParagraphBlock>& blocks)
{
    // A block with an empty but set title would read "t=:1", so the text tells it apart from a
    // block that has none.
    QStringList parts;
    for (const auto& block : blocks) {
        QStringList numbers;
        for (const auto& v : block.verses)
            numbers << v.verse;
        parts << (block.title ? u"t="_s + *block.title + u":"_s : QString()) + numbers.join(u',');
    }
    return parts.join(u'|');
}

// The id is made from the chapter and verses only, so two highlights on the same verse share it.
// The tests tell them apart by colour.
UserHighlight highlight(int bookId, const QString& chapter, const QStringList& verses, const QString& color)
{
    UserHighlight h;
    h.id = chapter + verses.join(u',');
    h.bookId = bookId;
    h.chapter = chapter;
    h.verses = verses;
    h.color = color;
    return h;
}

// A cursor reports the format of the character before it, hence the step of one past the position.
// QTextCursor takes a document that is not const, but nothing is changed through it here.
QTextCharFormat formatAt(const QTextDocument* document, int position)
{
    QTextCursor cursor(const_cast<QTextDocument*>(document));
    cursor.setPosition(position + 1);
    return cursor.charFormat();
}

// The ranges as "part:verse" texts, e.g. "number:0 content:0 leading:1 ...".
QString describe(const VerseRun& run)
{
    // The names are looked up by the number of the part, so their order has to follow the order of
    // the enum; a part inserted there without a name here would shift the labels.
    static const char* names[] = {"title", "leading", "number", "marker", "content", "gap"};
    QStringList parts;
    for (const auto& range : run.ranges())
        parts << QStringLiteral("%1:%2").arg(QLatin1String(names[int(range.part)])).arg(range.verseIndex);
    return parts.join(u' ');
}

// Returns the first range of that part and verse, or nullptr. The title is found under index -1.
// The pointer leads into the run's ranges, so it should be used before the run is changed and laid
// out again.
const VerseRun::Range* findRange(const VerseRun& run, VerseRun::Part part, int verseIndex)
{
    for (const auto& range : run.ranges()) {
        if (range.part == part && range.verseIndex == verseIndex)
            return &range;
    }
    return nullptr;
}

// The middle of the character at `position`, in item coordinates.
QPointF pointOf(const VerseRun& run, int position)
{
    // Line and cursor positions count from the start of the block, so the block's position is
    // subtracted first; the layout's position and the text origin then move the point into the
    // item. Taking the middle between two cursor positions keeps a tap off the border to the next
    // character.
    const QTextBlock block = run.document()->findBlock(position);
    const QTextLayout* layout = block.layout();
    const QTextLine line = layout->lineForTextPosition(position - block.position());
    const double x1 = line.cursorToX(position - block.position());
    const double x2 = line.cursorToX(position - block.position() + 1);
    return run.textOrigin() + layout->position() + QPointF((x1 + x2) / 2, line.y() + line.height() / 2);
}

} // namespace

// The first tests check plain functions through tables; the later ones build a VerseRun and read
// its document, its ranges and its answers to points.
class VerseTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this once before the first test, so the layouts below find the bundled fonts
    // already registered.
    void initTestCase() { app_fonts::registerBundledFonts(); }

    // The expected column uses the text form of describe(): blocks are parted by "|" and a title
    // stands before its verses.
    void groupsVersesIntoParagraphBlocks_data()
    {
        QTest::addColumn<QList<ScriptureVerse>>("verses");
        QTest::addColumn<QString>("blocks");

        QTest::newRow("no verses") << QList<ScriptureVerse>{} << "";
        QTest::newRow("one run") << QList<ScriptureVerse>{verse(1), verse(2), verse(3)} << "1,2,3";
        QTest::newRow("titled first verse, new paragraph at 4")
            << QList<ScriptureVerse>{verse(1, u"a"_s, u"Bahagia"_s), verse(2), verse(3), verse(4, u"b"_s, {}, true),
                                     verse(5)}
            << "t=Bahagia:1,2,3|4,5";
        QTest::newRow("a title on verse 4 goes to the second block")
            << QList<ScriptureVerse>{verse(1, u"a"_s, u"Bahagia"_s), verse(2), verse(3), verse(4, u"b"_s, u"Taurat"_s),
                                     verse(5)}
            << "t=Bahagia:1,2,3|t=Taurat:4,5";
        // The first verse opens a block anyway, so its mark must not leave an empty one in front.
        QTest::newRow("a new-paragraph mark on the first verse changes nothing")
            << QList<ScriptureVerse>{verse(1, u"a"_s, {}, true), verse(2)} << "1,2";
        // A title of blanks is trimmed to nothing and then counts as no title, so verse 2 stays in
        // the run.
        QTest::newRow("a blank title starts no block")
            << QList<ScriptureVerse>{verse(1), verse(2, u"a"_s, u"   "_s), verse(3)} << "1,2,3";
        QTest::newRow("a title is trimmed")
            << QList<ScriptureVerse>{verse(1, u"a"_s, u"  Pujian \n"_s), verse(2)} << "t=Pujian:1,2";
        // Verse 2 has both a title and a mark and still starts just one block. Verse 3 starts the
        // next by its mark alone and does not inherit "Dua".
        QTest::newRow("a titled verse starts a block whatever its mark")
            << QList<ScriptureVerse>{verse(1), verse(2, u"a"_s, u"Dua"_s, true), verse(3, u"b"_s, {}, true)}
            << "1|t=Dua:2|3";
        QTest::newRow("a new paragraph after a titled block drops the title")
            << QList<ScriptureVerse>{verse(1, u"a"_s, u"Satu"_s), verse(2, u"b"_s, {}, true)} << "t=Satu:1|2";
    }

    void groupsVersesIntoParagraphBlocks()
    {
        QFETCH(QList<ScriptureVerse>, verses);
        QFETCH(QString, blocks);
        QCOMPARE(describe(alkitab_screen::groupParagraphs(verses)), blocks);
    }

    // Only the front is split off; blanks at the end stay with the content, as the second row
    // shows. The split matters to the layout, where the leading part comes before the verse
    // number.
    void splitsLeadingWhitespace_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("leading");
        QTest::addColumn<QString>("content");

        QTest::newRow("none") << u"Firman"_s << u""_s << u"Firman"_s;
        QTest::newRow("blanks") << u"  Firman "_s << u"  "_s << u"Firman "_s;
        QTest::newRow("line break") << u"\nFirman"_s << u"\n"_s << u"Firman"_s;
        QTest::newRow("tab and break") << u"\t\r\n x"_s << u"\t\r\n "_s << u"x"_s;
        // A no-break space counts as a blank here, just like a tab or a line break.
        QTest::newRow("no-break space") << u"\u00A0x"_s << u"\u00A0"_s << u"x"_s;
        QTest::newRow("only blanks") << u"   "_s << u"   "_s << u""_s;
        QTest::newRow("empty") << u""_s << u""_s << u""_s;
    }

    void splitsLeadingWhitespace()
    {
        QFETCH(QString, text);
        QFETCH(QString, leading);
        QFETCH(QString, content);
        const auto split = verse_text::splitLeadingWhitespace(text);
        QCOMPARE(split.leading, leading);
        QCOMPARE(split.content, content);
    }

    void resolvesHighlights_data()
    {
        QTest::addColumn<QList<UserHighlight>>("highlights");
        QTest::addColumn<QString>("verse");
        QTest::addColumn<QString>("colour");  // "#aarrggbb" or "none"

        // Stored colours are decimal ARGB values: 0xFFFFFF99 is 4294967193, 0xFFFFB3BA is
        // 4294947770.
        const auto yellow = u"4294967193"_s;  // 0xFFFFFF99
        const auto pink = u"4294947770"_s;    // 0xFFFFB3BA
        QTest::newRow("none") << QList<UserHighlight>{} << "1" << "none";
        QTest::newRow("match") << QList<UserHighlight>{highlight(3, u"119"_s, {u"1"_s, u"2"_s}, yellow)} << "2"
                               << "#ffffff99";
        // Both highlights cover verse 1; the order of the list decides, so pink wins.
        QTest::newRow("first match wins")
            << QList<UserHighlight>{highlight(3, u"119"_s, {u"1"_s}, pink), highlight(3, u"119"_s, {u"1"_s}, yellow)}
            << "1" << "#ffffb3ba";
        QTest::newRow("another chapter ignored")
            << QList<UserHighlight>{highlight(3, u"118"_s, {u"1"_s}, pink), highlight(3, u"119"_s, {u"1"_s}, yellow)}
            << "1" << "#ffffff99";
        QTest::newRow("another book ignored") << QList<UserHighlight>{highlight(4, u"119"_s, {u"1"_s}, pink)} << "1"
                                              << "none";
        // The first highlight that covers the verse settles the answer even if its colour cannot
        // be read, so the yellow one behind it is not used.
        QTest::newRow("a non-integer colour stops the search")
            << QList<UserHighlight>{highlight(3, u"119"_s, {u"1"_s}, u"#FFB3BA"_s),
                                    highlight(3, u"119"_s, {u"1"_s}, yellow)}
            << "1" << "none";
        QTest::newRow("a fraction is no integer")
            << QList<UserHighlight>{highlight(3, u"119"_s, {u"1"_s}, u"4294947770.0"_s)} << "1" << "none";
        // The unreadable colour belongs to verse 2, so it does not end the search for verse 1,
        // unlike in the row above about a non-integer colour.
        QTest::newRow("a non-integer colour of another verse is passed")
            << QList<UserHighlight>{highlight(3, u"119"_s, {u"2"_s}, u"x"_s), highlight(3, u"119"_s, {u"1"_s}, yellow)}
            << "1" << "#ffffff99";
        // 4278190080 is 0xFF000000, too large for a signed 32-bit int; it still has to be read as
        // opaque black.
        QTest::newRow("above the int range") << QList<UserHighlight>{highlight(3, u"119"_s, {u"1"_s}, u"4278190080"_s)}
                                             << "1" << "#ff000000";
        // 255 is 0x000000FF: the alpha is zero and the blue is full. The value is taken as it
        // stands and not made opaque.
        QTest::newRow("small value: transparent")
            << QList<UserHighlight>{highlight(3, u"119"_s, {u"1"_s}, u"255"_s)} << "1" << "#000000ff";
    }

    void resolvesHighlights()
    {
        QFETCH(QList<UserHighlight>, highlights);
        QFETCH(QString, verse);
        QFETCH(QString, colour);
        // The highlights are asked for book 3, chapter 119, which is why the rows with book 4 or
        // chapter 118 must not match. The name includes the alpha, without which the transparent
        // case would look like plain blue.
        const auto found = verse_text::highlightColor(highlights, 3, u"119"_s, verse);
        QCOMPARE(found ? found->name(QColor::HexArgb) : u"none"_s, colour);
    }

    // The four rows pair dark and light text with dark and pale fills. The text colour gives way
    // only when both are dark or both are light.
    void keepsTextReadableOnHighlights_data()
    {
        QTest::addColumn<QColor>("text");
        QTest::addColumn<QColor>("fill");
        QTest::addColumn<QColor>("expected");

        QTest::newRow("dark text on a pale fill stays") << QColor(0xFF1A1A1A) << QColor(0xFFFFF9C4)
                                                        << QColor(0xFF1A1A1A);
        QTest::newRow("dark text on a dark fill turns white") << QColor(0xFF1A1A1A) << QColor(0xFF1A2B4C)
                                                              << QColor(Qt::white);
        // fromRgba is needed because QColor built from a plain RGB value ignores the alpha, and
        // this near-black has an alpha of 0xDD.
        QTest::newRow("light text on a pale fill turns near-black")
            << QColor(0xFFE6E1E5) << QColor(0xFFFFF9C4) << QColor::fromRgba(0xDD000000);
        QTest::newRow("light text on a dark fill stays") << QColor(0xFFE6E1E5) << QColor(0xFF1A2B4C)
                                                         << QColor(0xFFE6E1E5);
    }

    void keepsTextReadableOnHighlights()
    {
        QFETCH(QColor, text);
        QFETCH(QColor, fill);
        QFETCH(QColor, expected);
        QCOMPARE(verse_text::textColorOn(text, fill).name(QColor::HexArgb), expected.name(QColor::HexArgb));
    }

    // Paragraph mode: verses run on after one blank, a leading line break
    // stays, numbers are small, bold, raised and never highlighted, the
    // marker only stands before verses with references.
    void laysOutAParagraph()
    {
        VerseRun run;
        run.setWidth(600);
        run.setFontSize(20);
        run.setTextColor(QColor(0xFF1A1A1A));
        run.setBookId(3);
        run.setChapter(u"119"_s);
        run.setTitle(u"Bagian 1"_s);
        // 4279905100 is 0xFF1A2B4C. The fill is dark under dark text, so the text colour has to
        // switch, which the format checks below rely on.
        run.setHighlights({highlight(3, u"119"_s, {u"2"_s}, u"4279905100"_s)});  // 0xFF1A2B4C, dark
        run.setSelectedVerses({u"2"_s});
        // Each verse covers one case: the first has a blank reference and so no marker, the second
        // a real one, the third its own line break, the last its own leading blank.
        run.setVerses({verse(1, u"Berbahagialah"_s, {}, false, u"  "_s), verse(2, u"orang"_s, {}, false, u"Mzm 1:1"_s),
                       verse(3, u"\nyang"_s), verse(12, u" hidup"_s)});

        // The marker takes one character, U+FFFC. A blank is added before verse 2, which has none
        // of its own; verses 3 and 12 keep what they bring and get no second one; verse 1 gets
        // nothing.
        QCOMPARE(run.plainText(), u"Bagian 1\n1Berbahagialah 2\uFFFCorang\n3yang 12hidup"_s);
        // The numbers are places in the list, not verse numbers: verse 12 is index 3. The title
        // belongs to no verse and has -1.
        QCOMPARE(describe(run),
                 u"title:-1 number:0 content:0 leading:1 number:1 marker:1 content:1 leading:2 number:2 content:2 "
                 "leading:3 number:3 content:3"_s);
        QVERIFY(run.implicitHeight() > 0);

        const auto* title = findRange(run, VerseRun::Part::Title, -1);
        const QTextCharFormat titleFormat = formatAt(run.document(), title->start);
        QVERIFY(titleFormat.font().bold());
        // With a font size of 20 the title comes out at 19 pixels, the verse numbers at 12 and the
        // verse text at the full 20.
        QCOMPARE(titleFormat.font().pixelSize(), 19);
        QCOMPARE(titleFormat.font().family(), app_fonts::bodyFamily());

        // The number of the highlighted verse: in the text colour at 80 %, no fill.
        const auto* number = findRange(run, VerseRun::Part::Number, 1);
        const QTextCharFormat numberFormat = formatAt(run.document(), number->start);
        QVERIFY(numberFormat.font().bold());
        QCOMPARE(numberFormat.font().pixelSize(), 12);
        QCOMPARE(numberFormat.foreground().color().rgb(), QColor(0xFF1A1A1A).rgb());
        // 80 % of 255 is 204. The colour is compared without its alpha on the line before, so the
        // two checks do not mix.
        QCOMPARE(numberFormat.foreground().color().alpha(), 204);
        QVERIFY(numberFormat.baselineOffset() > 0);
        QCOMPARE(numberFormat.background().style(), Qt::NoBrush);
        // Two-digit numbers: the gap follows the last digit only.
        const auto* twelve = findRange(run, VerseRun::Part::Number, 3);
        // Letter spacing is added after a character. On every digit it would pull "12" apart, so
        // only the "2" carries the gap to the text.
        QCOMPARE(twelve->end - twelve->start, 2);
        QCOMPARE(formatAt(run.document(), twelve->start).fontLetterSpacing(), 0.0);
        QCOMPARE(formatAt(run.document(), twelve->start + 1).fontLetterSpacing(), VerseRun::numberGap);

        // The highlighted verse's text: on the fill, switched to the readable colour, selected.
        for (const auto part : {VerseRun::Part::Leading, VerseRun::Part::Content}) {
            // The leading blank is checked along with the content: the fill starts with the blank
            // before the verse and then pauses at its number.
            const auto* range = findRange(run, part, 1);
            const QTextCharFormat format = formatAt(run.document(), range->start);
            QCOMPARE(format.background().color(), QColor(0xFF1A2B4C));
            QCOMPARE(format.foreground().color(), status_colors::onFill(QColor(0xFF1A2B4C)));
            QVERIFY(format.boolProperty(VerseRun::SelectedProperty));
            QCOMPARE(format.font().family(), u"Merriweather"_s);
            QCOMPARE(format.font().pixelSize(), 20);
        }
        // Verse 1 is neither highlighted nor selected, so it shows that fill, colour switch and
        // selection mark stay with verse 2.
        const QTextCharFormat plain = formatAt(run.document(), findRange(run, VerseRun::Part::Content, 0)->start);
        QCOMPARE(plain.background().style(), Qt::NoBrush);
        QCOMPARE(plain.foreground().color(), QColor(0xFF1A1A1A));
        QVERIFY(!plain.boolProperty(VerseRun::SelectedProperty));

        const auto* marker = findRange(run, VerseRun::Part::Marker, 1);
        QCOMPARE(formatAt(run.document(), marker->start).objectType(), VerseRun::markerObjectType);

        // Taps: the text toggles its verse, the number does not, the marker opens the references.
        QCOMPARE(run.verseIndexAt(pointOf(run, findRange(run, VerseRun::Part::Content, 2)->start + 1)), 2);
        // The blank before a verse belongs to the verse that follows it: the one before "12"
        // answers with index 3, not 2.
        QCOMPARE(run.verseIndexAt(pointOf(run, findRange(run, VerseRun::Part::Leading, 3)->start)), 3);
        QCOMPARE(run.verseIndexAt(pointOf(run, findRange(run, VerseRun::Part::Number, 2)->start)), -1);
        QCOMPARE(run.verseIndexAt(pointOf(run, title->start + 2)), -1);
        // The marker answers to one question only: it has no verse index, so a tap on it cannot
        // also toggle the verse.
        QCOMPARE(run.verseIndexAt(pointOf(run, marker->start)), -1);
        QCOMPARE(run.markerIndexAt(pointOf(run, marker->start)), 1);
        QCOMPARE(run.markerIndexAt(pointOf(run, findRange(run, VerseRun::Part::Content, 1)->start)), -1);
    }

    // List mode: the verse's heading as the title, no leading blank added,
    // the whole item a tap target except the marker.
    void laysOutAListVerse()
    {
        VerseRun run;
        run.setWidth(500);
        run.setListMode(true);
        // The run is given no title of its own; the heading comes from the verse, trimmed from "
        // Taurat " to "Taurat".
        run.setVerses({verse(9, u"Dengan apakah"_s, u" Taurat "_s, false, u"Ams 4:1"_s)});
        QCOMPARE(run.plainText(), u"Taurat\n9\uFFFCDengan apakah"_s);
        QCOMPARE(describe(run), u"title:-1 number:0 marker:0 content:0"_s);
        QCOMPARE(run.textOrigin(), QPointF(20, 6));
        // The point lies outside the text, which starts at (20, 6), and still counts for the
        // verse. In paragraph mode the number was no target; here it is one too.
        QCOMPARE(run.verseIndexAt(QPointF(2, 2)), 0);
        QCOMPARE(run.verseIndexAt(pointOf(run, findRange(run, VerseRun::Part::Number, 0)->start)), 0);
        QCOMPARE(run.verseIndexAt(pointOf(run, findRange(run, VerseRun::Part::Marker, 0)->start)), -1);
        QCOMPARE(run.markerIndexAt(pointOf(run, findRange(run, VerseRun::Part::Marker, 0)->start)), 0);
    }

    // A run out of its list's view keeps its text laid out but draws
    // nothing; it draws as soon as it comes into view.
    void drawsOnceInView()
    {
        // Draws into a real window and counts dark pixels, since the document alone cannot tell
        // whether anything was painted.
        QQuickWindow window;
        window.resize(500, 160);
        window.setColor(Qt::white);
        VerseRun run(window.contentItem());
        run.setWidth(500);
        run.setTextColor(Qt::black);
        run.setInView(false);
        run.setVerses({verse(1, u"Firman Tuhan adalah pelita bagi kakiku"_s)});
        run.setHeight(run.implicitHeight());
        // The height has to be known while the run is out of view, so that a list can place its
        // items without drawing them.
        QVERIFY(run.implicitHeight() > 0);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Each call grabs a new picture of the window. On the white ground only pixels darker than
        // mid-grey count as ink, so the pale edges of smoothed letters are ignored.
        const auto inkedPixels = [&window] {
            const QImage shot = window.grabWindow();
            int inked = 0;
            for (int y = 0; y < shot.height(); ++y) {
                for (int x = 0; x < shot.width(); ++x)
                    inked += qGray(shot.pixel(x, y)) < 128 ? 1 : 0;
            }
            return inked;
        };
        QCOMPARE(inkedPixels(), 0);
        // The run remembers that a drawing is still owed; coming into view settles it, as the last
        // check shows.
        QVERIFY(run.paintPending());

        run.setInView(true);
        QVERIFY(inkedPixels() > 0);
        QVERIFY(!run.paintPending());
    }

    // Server text is plain text: markup shows as written.
    void keepsServerTextPlain()
    {
        // Read as HTML, the tags would vanish, &amp; would become a single sign and the image
        // would turn into an object in the text.
        VerseRun run;
        run.setWidth(400);
        run.setVerses({verse(1, u"<b>Tuhan</b> &amp; <img src=\"http://x/y.png\">"_s)});
        QCOMPARE(run.plainText(), u"1<b>Tuhan</b> &amp; <img src=\"http://x/y.png\">"_s);
        // One range for the number and one for the content: the markup created no part of its own.
        QCOMPARE(run.ranges().size(), 2);
    }

    // A tap on a verse reports its number; on the marker the verse itself.
    void reportsTaps()
    {
        // Sends real press and release events to the item, so this covers the mouse handling on
        // top of the index lookups tested above.
        VerseRun run;
        run.setWidth(500);
        run.setVerses({verse(7, u"Firman"_s, {}, false, u"Yoh 1:1"_s)});
        QSignalSpy tapped(&run, &VerseRun::verseTapped);
        QSignalSpy references(&run, &VerseRun::referenceTapped);
        const QPointF onText = pointOf(run, findRange(run, VerseRun::Part::Content, 0)->start + 2);
        const QPointF onMarker = pointOf(run, findRange(run, VerseRun::Part::Marker, 0)->start);
        for (const QPointF& at : {onText, onMarker}) {
            QMouseEvent press(QEvent::MouseButtonPress, at, at, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&run, &press);
            // On release the button that changed is the left one, but none is held any more, hence
            // NoButton for the held buttons.
            QMouseEvent release(QEvent::MouseButtonRelease, at, at, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
            QCoreApplication::sendEvent(&run, &release);
        }
        // Two taps give one signal of each kind, so neither place sets off both.
        QCOMPARE(tapped.size(), 1);
        // The signal carries the verse's label "7", not its index in the list, which would be 0.
        QCOMPARE(tapped.first().first().toString(), u"7"_s);
        QCOMPARE(references.size(), 1);
        QCOMPARE(references.first().first().value<ScriptureVerse>().referenceText(), u"Yoh 1:1"_s);
    }
};

// The layouts need fonts and one test opens a window, so this runs with a GUI application and not
// with the guiless main.
QTEST_MAIN(VerseTextTest)
#include "tst_verse_text.moc"
