/*
 * Checks the prologue reader and writer as a pair: which markup parse() accepts, the exact form
 * write() produces, and that each undoes the other. Models are built with runs() and mostly
 * compared through describe(), which folds per-unit styles into maximal runs. The tables first pin
 * down each direction alone, then chain them from model to HTML and back, and from HTML to model
 * and back. The last test repeats the chain over random models.
 */
#include "features/menu_bacaan/presentation/widgets/prologue_html.h"

#include <QRandomGenerator>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb kRed = 0xFFFF0000;
constexpr QRgb kNavy = 0xFF1A2B4C;

CharStyle st(const char* flags, std::optional<QRgb> color = std::nullopt)
{
    // Letters may come in any order and others are ignored; an empty string gives a style with no
    // flags, to which a colour can still be added.
    const QByteArray f(flags);
    return CharStyle{f.contains('b'), f.contains('i'), f.contains('u'), color};
}

// A styled text from runs of (text, style).
StyledText runs(std::initializer_list<std::pair<QString, CharStyle>> parts)
{
    StyledText t;
    for (const auto& [text, style] : parts) {
        t.text += text;
        // Styles are stored per UTF-16 unit, so the style is repeated size() times and an emoji
        // made of a surrogate pair gets two entries.
        t.styles.append(QList<CharStyle>(text.size(), style));
    }
    return t;
}

// "text{flags}" per maximal run, flags b/i/u and #AARRGGBB, for readable diffs.
QString describe(const StyledText& t)
{
    // Returning a message on a length mismatch keeps the loop from reading past the styles and
    // shows both sizes in the failed comparison.
    if (t.styles.size() != t.text.size())
        return u"<%1 styles for %2 units>"_s.arg(t.styles.size()).arg(t.text.size());
    QString out;
    for (qsizetype i = 0; i < t.text.size(); ++i) {
        out += t.text[i];
        if (i + 1 == t.text.size() || t.styles[i + 1] != t.styles[i]) {
            const CharStyle& s = t.styles[i];
            out += u'{';
            if (s.bold) out += u'b';
            if (s.italic) out += u'i';
            if (s.underline) out += u'u';
            // All eight digits are printed, alpha included, so red reads #FFFF0000 here although
            // the HTML form has six digits.
            if (s.color) out += u"#%1"_s.arg(*s.color, 8, 16, QLatin1Char('0')).toUpper();
            out += u'}';
        }
    }
    return out;
}

} // namespace

class PrologueHtmlTest : public QObject
{
    Q_OBJECT
private slots:
    void readsTheFormattingSubset_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << u""_s << u""_s;
        QTest::newRow("plain text") << u"Hari ini"_s << u"Hari ini{}"_s;
        QTest::newRow("tag names in any case")
            << u"<B>a</b><Strong>b</STRONG><EM>c</em><I>d</I><U>e</u>"_s << u"ab{b}cd{i}e{u}"_s;
        QTest::newRow("blanks trimmed inside brackets") << u"< b >x< /b >y"_s << u"x{b}y{}"_s;
        // Blanks are trimmed at the ends of the tag content but not after the slash, so "/ b"
        // closes nothing and y stays bold.
        QTest::newRow("blank after the slash: ignored") << u"<b>x</ b>y"_s << u"xy{b}"_s;
        QTest::newRow("tag content across a newline") << u"<b\n>x"_s << u"x{b}"_s;
        QTest::newRow("overlapping tags") << u"<i>a<u>b</i>c</u>d"_s << u"a{i}b{iu}c{u}d{}"_s;
        // The second <b> changes nothing and the first </b> already ends bold, so b comes out
        // plain.
        QTest::newRow("flags are not counters") << u"<b><b>a</b>b</b>"_s << u"a{b}b{}"_s;
        QTest::newRow("spaced colour, lower-case digits")
            << u"<span style=\"color : #1a2b4c\">x</span>y"_s << u"x{#FF1A2B4C}y{}"_s;
        QTest::newRow("colour without #") << u"<span style=\"color:1a2b4c\">x"_s << u"x{#FF1A2B4C}"_s;
        QTest::newRow("more than six digits: the first six")
            << u"<span style=\"color:#1A2B4C99\">x"_s << u"x{#FF1A2B4C}"_s;
        // The colour is found wherever "color:" appears in the tag, and so also inside
        // "background-color:".
        QTest::newRow("background-color is read as the text colour")
            << u"<span style=\"background-color:#00FF00\">x</span>"_s << u"x{#FF00FF00}"_s;
        // A colour that cannot be read as hex still opens a level holding the current colour. The
        // inner </span> removes that level, which leaves c red, and the outer one makes d plain.
        QTest::newRow("colour name repeats the colour in force")
            << u"<span style=\"color:#FF0000\">a<span style=\"color:red\">b</span>c</span>d"_s
            << u"abc{#FFFF0000}d{}"_s;
        QTest::newRow("three digits repeat the colour in force")
            << u"<span style=\"color:#abc\">x</span>"_s << u"x{}"_s;
        QTest::newRow("upper-case COLOR does not match")
            << u"<SPAN STYLE=\"COLOR:#FF0000\">x</SPAN>"_s << u"x{}"_s;
        // The plain span opens a level as well. Without it, its </span> would end the outer red
        // and b would be plain.
        QTest::newRow("colourless span inside a coloured one")
            << u"<span style=\"color:#FF0000\"><span>a</span>b</span>c"_s << u"ab{#FFFF0000}c{}"_s;
        QTest::newRow("nested colours restore the outer one")
            << u"<span style=\"color:#FF0000\">a<span style=\"color:#1A2B4C\">b</span>c</span>"_s
            << u"a{#FFFF0000}b{#FF1A2B4C}c{#FFFF0000}"_s;
        QTest::newRow("closing span with an empty stack") << u"</span>a"_s << u"a{}"_s;
        QTest::newRow("extra closing span") << u"<span style=\"color:#FF0000\">a</span></span>b"_s
                                            << u"a{#FFFF0000}b{}"_s;
        // The opening tag is dropped as unknown, so its </span> meets an empty stack and has no
        // effect.
        QTest::newRow("tab after span is not a span")
            << u"<span\tstyle=\"color:#FF0000\">x</span>"_s << u"x{}"_s;
        QTest::newRow("br yields nothing") << u"a<br>b<br/>c<BR />d"_s << u"abcd{}"_s;
        QTest::newRow("newline stays a newline") << u"a\n<b>b\n</b>"_s << u"a\n{}b\n{b}"_s;
        QTest::newRow("other tags dropped") << u"<p>x</p><div class=\"a\">y</div><img src=\"http://h/i\">"_s
                                           << u"xy{}"_s;
        QTest::newRow("self-closing b is no tag") << u"<b/>x"_s << u"x{}"_s;
        QTest::newRow("empty brackets dropped") << u"<>a< >b"_s << u"ab{}"_s;
        // The content runs from the first < to the first >, giving "a <b", which is no known tag.
        // The inner <b> is swallowed with it and x stays plain.
        QTest::newRow("first > ends the tag") << u"<a <b>x"_s << u"x{}"_s;
        QTest::newRow("< without a later > is text") << u"a < b"_s << u"a < b{}"_s;
        QTest::newRow("lone < after a tag") << u"<b>x</b> 1 <2"_s << u"x{b} 1 <2{}"_s;
        QTest::newRow("other entities stay characters") << u"&gt; &nbsp; &quot; &LT; &lt &#60;"_s
                                                       << u"&gt; &nbsp; &quot; &LT; &lt &#60;{}"_s;
        QTest::newRow("&lt; and &amp; decode") << u"a &lt; b &amp; c"_s << u"a < b & c{}"_s;
        // Decoding is a single pass: "&amp;lt;" becomes "&lt;" and the result is not decoded again
        // into <.
        QTest::newRow("decoding is one level") << u"&amp;lt; &amp;amp;"_s << u"&lt; &amp;{}"_s;
        QTest::newRow("decoded < is never a tag") << u"&lt;b>x"_s << u"<b>x{}"_s;
        QTest::newRow("decoded characters take the style") << u"<i>&lt;</i>"_s << u"<{i}"_s;
    }
    void readsTheFormattingSubset()
    {
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QCOMPARE(describe(prologue_html::parse(html)), expected);
    }

    void writesCanonicalRuns_data()
    {
        QTest::addColumn<StyledText>("model");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << StyledText{} << u""_s;
        // A lone & and > need no escape, and "&gt;" stays as typed because the reader does not
        // decode it.
        QTest::newRow("all plain: the text itself") << runs({{u"a & b\n> c &gt;"_s, st("")}})
                                                    << u"a & b\n> c &gt;"_s;
        QTest::newRow("each run closes before the next")
            << runs({{u"a"_s, st("b")}, {u"b"_s, st("b", kRed)}})
            << u"<b>a</b><b><span style=\"color:#FF0000\">b</span></b>"_s;
        QTest::newRow("open b i u span, close in reverse")
            << runs({{u"x"_s, st("biu", kNavy)}})
            << u"<b><i><u><span style=\"color:#1A2B4C\">x</span></u></i></b>"_s;
        // The reader gives such a colour full alpha, so a half-transparent one would not come back
        // equal. The round-trip models below use opaque colours.
        QTest::newRow("alpha is not written") << runs({{u"x"_s, st("", 0x801A2B4C)}})
                                              << u"<span style=\"color:#1A2B4C\">x</span>"_s;
        // One style for three units: a is bold, and b and c, which have no entry, are written
        // without tags.
        QTest::newRow("missing styles count as plain")
            << StyledText{u"abc"_s, {st("b")}} << u"<b>a</b>bc"_s;
        QTest::newRow("< is written as &lt;") << runs({{u"a < b"_s, st("b")}}) << u"<b>a &lt; b</b>"_s;
        QTest::newRow("lone plain <") << runs({{u"1 <2"_s, st("")}}) << u"1 &lt;2"_s;
        // The & is escaped just where the reader would otherwise decode it, in front of "lt;" or
        // "amp;". The ones before "gt;" and at the end stay bare.
        QTest::newRow("& before lt; or amp;") << runs({{u"&lt; &amp; &gt; &"_s, st("")}})
                                            << u"&amp;lt; &amp;amp; &gt; &"_s;
    }
    void writesCanonicalRuns()
    {
        QFETCH(StyledText, model);
        QFETCH(QString, expected);
        QCOMPARE(prologue_html::write(model.text, model.styles), expected);
    }

    // A bold "a < b" used to come back as a bold "a ": the writer's own
    // "</b>" supplied the ">" of a bogus tag.
    void anyTextReadsBackAsWritten_data()
    {
        QTest::addColumn<StyledText>("model");
        QTest::newRow("bold a < b") << runs({{u"a < b"_s, st("b")}});
        QTest::newRow("text that spells a tag") << runs({{u"<b>x</b> <img src=x>"_s, st("")}});
        QTest::newRow("escape forms as text") << runs({{u"&lt;"_s, st("i")}, {u"&amp;&&amp;lt;"_s, st("")}});
        // The style change puts tags between the & and "lt;". The two parts must read back as four
        // characters and not join into <.
        QTest::newRow("& split from lt; by a style change") << runs({{u"&"_s, st("b")}, {u"lt;"_s, st("")}});
        QTest::newRow("newlines and colours")
            << runs({{u"Hari 1\n"_s, st("b", kNavy)}, {u"\n"_s, st("")}, {u"Kasih <3"_s, st("u", kRed)}});
        QTest::newRow("emoji and surrogates") << runs({{u"🕊️ damai"_s, st("i", kRed)}});
        // The emoji is two units with different styles, so tags land between its halves, and both
        // halves must return in order with their own style.
        QTest::newRow("style change inside a surrogate pair")
            << StyledText{u"🔥"_s, {st("b"), st("")}};
    }
    void anyTextReadsBackAsWritten()
    {
        QFETCH(StyledText, model);
        const QString html = prologue_html::write(model.text, model.styles);
        QCOMPARE(describe(prologue_html::parse(html)), describe(model));
    }

    void writerOutputIsStable_data()
    {
        QTest::addColumn<QString>("html");
        QTest::newRow("plain") << u"a & b &gt; c\nd"_s;
        QTest::newRow("bold") << u"<b>x</b>"_s;
        QTest::newRow("all four") << u"<b><i><u><span style=\"color:#1A2B4C\">x</span></u></i></b>y"_s;
        QTest::newRow("adjacent runs") << u"<b>a</b><b><span style=\"color:#FF0000\">b</span></b><i>c</i>"_s;
        QTest::newRow("escapes") << u"<u>&lt;&amp;lt;</u>&amp;amp;"_s;
    }
    void writerOutputIsStable()
    {
        QFETCH(QString, html);
        const StyledText model = prologue_html::parse(html);
        // Starting from HTML already in the writer's form, reading and writing must reproduce it
        // exactly, so saving an unedited prologue changes nothing.
        QCOMPARE(prologue_html::write(model.text, model.styles), html);
    }

    void storedNonCanonicalFormsSettleAfterOneWrite_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("written");
        QTest::newRow("strong and em") << u"<strong>a</strong><em>b</em>"_s << u"<b>a</b><i>b</i>"_s;
        QTest::newRow("spaced lower-case colour")
            << u"<span style=\"color : #1a2b4c\">x</span>"_s << u"<span style=\"color:#1A2B4C\">x</span>"_s;
        QTest::newRow("unknown tags vanish") << u"<p>a<br>b</p>"_s << u"ab"_s;
        QTest::newRow("lone < is protected") << u"1 < 2"_s << u"1 &lt; 2"_s;
        // Here & is followed by a blank, so no entity could form and the writer leaves it bare.
        QTest::newRow("&amp; becomes the & it shows") << u"Tom &amp; Jerry"_s << u"Tom & Jerry"_s;
    }
    void storedNonCanonicalFormsSettleAfterOneWrite()
    {
        QFETCH(QString, stored);
        QFETCH(QString, written);
        const StyledText model = prologue_html::parse(stored);
        QCOMPARE(prologue_html::write(model.text, model.styles), written);
        // The written form differs from the stored one in markup alone: reading it again must give
        // the same text and styles.
        const StyledText again = prologue_html::parse(written);
        QCOMPARE(describe(again), describe(model));
    }

    void randomModelsSurviveARoundTrip()
    {
        // The fixed seed produces the same models on each run, so a failing round can be repeated.
        QRandomGenerator random(20240805);
        // The characters can form tags such as <b> and the entities "&lt;" and "&amp;". The emoji
        // adds two separate units to the pool, so lone or swapped surrogate halves occur as well.
        const QString alphabet = u"ab <>&;ltmp/\n\"=#🔥"_s;
        const QList<std::optional<QRgb>> colors{std::nullopt, kRed, kNavy};
        for (int round = 0; round < 3000; ++round) {
            StyledText model;
            // The bound is exclusive, giving 0 to 11 units, so empty models are covered too.
            const int length = random.bounded(12);
            for (int i = 0; i < length; ++i) {
                model.text += alphabet[random.bounded(alphabet.size())];
                // One draw from 0 to 7 supplies the three flags; 5, for example, sets bold and
                // underline but not italic.
                const int bits = random.bounded(8);
                model.styles.append(CharStyle{bool(bits & 1), bool(bits & 2), bool(bits & 4),
                                              colors[random.bounded(colors.size())]});
            }
            const QString html = prologue_html::write(model.text, model.styles);
            const StyledText back = prologue_html::parse(html);
            // Compares the models themselves, not their descriptions; describe() serves here to
            // show the model, the HTML and the result when they differ.
            QVERIFY2(back == model, qPrintable(u"%1 -> %2 -> %3"_s.arg(describe(model), html, describe(back))));
            // Writing the model that was read back must give the same HTML, so repeated saves do
            // not add further escapes.
            QCOMPARE(prologue_html::write(back.text, back.styles), html);
        }
    }
};

QTEST_GUILESS_MAIN(PrologueHtmlTest)
#include "tst_prologue_html.moc"
