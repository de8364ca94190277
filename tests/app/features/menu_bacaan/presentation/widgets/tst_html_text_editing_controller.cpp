/*
 * Checks that the editing controller keeps one style entry per UTF-16 unit of its text while the
 * text, the selection and the formatting change. Most cases start from stored HTML, apply an edit
 * or a toggle, and compare the result through describe(), which folds the per-unit styles into
 * runs. Toggles and colours work on the current selection, so setSelection() has to come before
 * them. The signal counts show which calls notify listeners and which leave them alone.
 */
#include "features/menu_bacaan/presentation/widgets/html_text_editing_controller.h"

#include <QSignalSpy>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "text{flags}" per maximal run of the controller's styles.
QString describe(const HtmlTextEditingController& c)
{
    // A length mismatch comes back as a message, so the comparison fails with both sizes shown and
    // the loop below does not index past the styles.
    if (c.styles().size() != c.text().size())
        return u"<%1 styles for %2 units>"_s.arg(c.styles().size()).arg(c.text().size());
    QString out;
    for (qsizetype i = 0; i < c.text().size(); ++i) {
        out += c.text()[i];
        if (i + 1 == c.text().size() || c.styles()[i + 1] != c.styles()[i]) {
            const CharStyle& s = c.styles()[i];
            out += u'{';
            if (s.bold) out += u'b';
            if (s.italic) out += u'i';
            if (s.underline) out += u'u';
            // The alpha byte is masked off, so two colours that differ in alpha alone look the
            // same here, as they do in the six-digit HTML form.
            if (s.color) out += u"#%1"_s.arg(*s.color & 0xFFFFFF, 6, 16, QLatin1Char('0')).toUpper();
            out += u'}';
        }
    }
    return out;
}

// "ab" red bold, "cd" plain, "ef" italic.
const QString kFixture = u"<b><span style=\"color:#FF0000\">ab</span></b>cd<i>ef</i>"_s;

} // namespace

class HtmlTextEditingControllerTest : public QObject
{
    Q_OBJECT
private slots:
    void startsFromTheStoredHtmlOrEmpty()
    {
        HtmlTextEditingController empty;
        QCOMPARE(empty.text(), QString());
        QVERIFY(empty.styles().isEmpty());
        QCOMPARE(empty.toHtml(), QString());

        HtmlTextEditingController fromEmpty(u""_s);
        QVERIFY(fromEmpty.text().isEmpty() && fromEmpty.styles().isEmpty());

        HtmlTextEditingController stored(kFixture);
        QCOMPARE(describe(stored), u"ab{b#FF0000}cd{}ef{i}"_s);
        // The previous text is already filled in after construction, which gives the first edit
        // something to be compared with.
        QCOMPARE(stored.previousText(), u"abcdef"_s);
        // The fixture is in the writer's own form, with bold outside the colour span, so it comes
        // back character for character.
        QCOMPARE(stored.toHtml(), kFixture);
    }

    void stylesFollowEdits_data()
    {
        QTest::addColumn<QString>("newText");
        QTest::addColumn<int>("caret");
        QTest::addColumn<QString>("expected");
        // Inserted text takes the style of the unit before it. At position 0 there is none, so X
        // stays plain instead of picking up the red bold of a.
        QTest::newRow("typed at the very start: plain") << u"Xabcdef"_s << 1 << u"X{}ab{b#FF0000}cd{}ef{i}"_s;
        QTest::newRow("typed after a red bold character") << u"abXcdef"_s << 3 << u"abX{b#FF0000}cd{}ef{i}"_s;
        QTest::newRow("typed at the end") << u"abcdefX"_s << 7 << u"ab{b#FF0000}cd{}efX{i}"_s;
        // "cde" selected, "12345" pasted: 1-3 keep c, d, e; 4-5 copy e.
        QTest::newRow("paste five over three") << u"ab12345f"_s << 7 << u"ab{b#FF0000}12{}345f{i}"_s;
        // "bcd" selected, "X" typed: X keeps the style of b.
        QTest::newRow("type one over a selection") << u"aXef"_s << 2 << u"aX{b#FF0000}ef{i}"_s;
        QTest::newRow("delete a selection") << u"aef"_s << 1 << u"a{b#FF0000}ef{i}"_s;
        // The caret at 3 tells that d was removed: a, b and c keep their entries and the italic
        // ones for e and f move down by one.
        QTest::newRow("backspace") << u"abcef"_s << 3 << u"ab{b#FF0000}c{}ef{i}"_s;
        QTest::newRow("replace one character with one") << u"abcdXf"_s << 5 << u"ab{b#FF0000}cd{}Xf{i}"_s;
        QTest::newRow("everything deleted") << u""_s << 0 << u""_s;
    }
    void stylesFollowEdits()
    {
        QFETCH(QString, newText);
        QFETCH(int, caret);
        QFETCH(QString, expected);
        HtmlTextEditingController c(kFixture);
        // The arguments are the new text and both ends of the selection. Equal ends mean a
        // collapsed caret, which marks where the edit ended.
        c.setValue(newText, caret, caret);
        QCOMPARE(describe(c), expected);
        QCOMPARE(c.previousText(), newText);
    }

    void stylesMatchTheTextBeforeAnyListenerRuns()
    {
        HtmlTextEditingController c(kFixture);
        QList<qsizetype> seen;
        // Each notification records the difference between style count and text length. Three
        // zeros therefore prove two things: the sizes agreed each time, while growing, shrinking
        // and replacing, and each call notified exactly once.
        connect(&c, &HtmlTextEditingController::changed, this,
                [&] { seen << c.styles().size() - c.text().size(); });
        c.setValue(u"abcdefgh"_s, 8, 8);
        c.setValue(u"a"_s, 1, 1);
        c.setText(u"a fresh text"_s);
        QCOMPARE(seen, (QList<qsizetype>{0, 0, 0}));
    }

    void textSetFromCodeGoesThroughTheSameRule()
    {
        // Without a selection the insertion point is the start: new units are
        // plain and the old styles move to the end.
        HtmlTextEditingController c(u"<b>ab</b>"_s);
        c.setText(u"xyzab"_s);
        QCOMPARE(describe(c), u"xyz{}ab{b}"_s);
        QCOMPARE(c.selectionStart(), -1);
    }

    void selectionChangeAloneKeepsStyles()
    {
        HtmlTextEditingController c(kFixture);
        QSignalSpy spy(&c, &HtmlTextEditingController::changed);
        c.setSelection(1, 4);
        // Moving the selection notifies through the same signal as an edit, so a listener cannot
        // take changed to mean that the text is different.
        QCOMPARE(spy.count(), 1);
        QCOMPARE(describe(c), u"ab{b#FF0000}cd{}ef{i}"_s);
    }

    void togglesActOnTheSelection_data()
    {
        QTest::addColumn<int>("base");
        QTest::addColumn<int>("extent");
        QTest::addColumn<QString>("html");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<int>("notifications");
        // Bold is removed when the whole selection has it and set on all of it otherwise. The end
        // is exclusive: 0 to 2 covers a and b, while 1 to 3 in the next row covers b and c, which
        // are mixed and so both become bold.
        QTest::newRow("all bold: made plain weight") << 0 << 2 << u"<b>ab</b>c"_s << u"abc{}"_s << 1;
        QTest::newRow("mixed: made all bold") << 1 << 3 << u"<b>ab</b>c"_s << u"abc{b}"_s << 1;
        QTest::newRow("backwards selection") << 3 << 1 << u"<b>ab</b>c"_s << u"abc{b}"_s << 1;
        QTest::newRow("plain: made bold") << 2 << 3 << u"<b>ab</b>c"_s << u"abc{b}"_s << 1;
        QTest::newRow("collapsed cursor: nothing") << 1 << 1 << u"<b>ab</b>c"_s << u"ab{b}c{}"_s << 0;
        QTest::newRow("no selection: nothing") << -1 << -1 << u"<b>ab</b>c"_s << u"ab{b}c{}"_s << 0;
        QTest::newRow("one end negative: nothing") << -1 << 2 << u"<b>ab</b>c"_s << u"ab{b}c{}"_s << 0;
        // The range 2 to 9 is cut to the text length of 3, so c alone changes and no style entries
        // are added.
        QTest::newRow("past the end: existing entries only") << 2 << 9 << u"<b>ab</b>c"_s << u"abc{b}"_s << 1;
    }
    void togglesActOnTheSelection()
    {
        QFETCH(int, base);
        QFETCH(int, extent);
        QFETCH(QString, html);
        QFETCH(QString, expected);
        QFETCH(int, notifications);
        HtmlTextEditingController c(html);
        c.setSelection(base, extent);
        // Created after setSelection(), whose own notification would otherwise be counted with
        // that of the toggle.
        QSignalSpy spy(&c, &HtmlTextEditingController::changed);
        c.toggleBold();
        QCOMPARE(describe(c), expected);
        QCOMPARE(spy.count(), notifications);
    }

    void eachToggleHasItsOwnFlag()
    {
        HtmlTextEditingController c(u"<b>abc</b>"_s);
        c.setSelection(0, 2);
        c.toggleItalic();
        c.setSelection(1, 3);
        c.toggleUnderline();
        // Italic went to units 0 and 1, underline to 1 and 2, and bold was there from the start,
        // so b carries all three. Three different styles make three runs, and the HTML reopens
        // bold for each.
        QCOMPARE(describe(c), u"a{bi}b{biu}c{bu}"_s);
        QCOMPARE(c.toHtml(), u"<b><i>a</i></b><b><i><u>b</u></i></b><b><u>c</u></b>"_s);
    }

    void colourIsSetAndRemovedOnTheSelection()
    {
        HtmlTextEditingController c(u"abcd"_s);
        QSignalSpy spy(&c, &HtmlTextEditingController::changed);
        c.setSelection(1, 3);
        c.changeColor(QColor::fromRgba(0xFF1A2B4C));
        QCOMPARE(describe(c), u"a{}bc{#1A2B4C}d{}"_s);
        c.setSelection(2, 4);
        // An empty colour removes the colour. The range 2 to 4 clears c and leaves d as it was, so
        // b is the one coloured unit left.
        c.changeColor(std::nullopt);
        QCOMPARE(describe(c), u"a{}b{#1A2B4C}cd{}"_s);
        QCOMPARE(c.toHtml(), u"a<span style=\"color:#1A2B4C\">b</span>cd"_s);
        c.setSelection(2, 2);
        // Taken after the selection change, which itself notifies, so that the comparison isolates
        // changeColor() on a collapsed selection.
        const int before = spy.count();
        c.changeColor(QColor::fromRgba(0xFFFF0000));
        QCOMPARE(spy.count(), before);
        QCOMPARE(describe(c), u"a{}b{#1A2B4C}cd{}"_s);
    }

    void renderingShowsRunsWithReadableColours()
    {
        using Run = HtmlTextEditingController::StyledRun;
        HtmlTextEditingController empty;
        // An empty text gives one empty run rather than an empty list.
        QCOMPARE(empty.buildTextSpan(QColor::fromRgba(0xFFFFFFFF)), QList<Run>{Run{}});

        HtmlTextEditingController c(u"<b>a</b><span style=\"color:#1A2B4C\"><u>b</u>c</span><i>d</i>"_s);
        const QList<Run> onDark = c.buildTextSpan(QColor::fromRgba(0xFF121212));
        // On the dark background #1A2B4C is drawn as this lighter blue, while runs without a
        // colour keep it empty. On white, below, the stored colour is used as it is.
        const QColor lightened = QColor::fromRgba(0xFF587DC6);
        QCOMPARE(onDark, (QList<Run>{Run{u"a"_s, true, false, false, {}},
                                     Run{u"b"_s, false, false, true, lightened},
                                     Run{u"c"_s, false, false, false, lightened},
                                     Run{u"d"_s, false, true, false, {}}}));
        const QList<Run> onLight = c.buildTextSpan(QColor::fromRgba(0xFFFFFFFF));
        QCOMPARE(onLight[1].color, std::optional<QColor>(QColor::fromRgba(0xFF1A2B4C)));
        // The adjustment is for display alone: the HTML still holds the original colour after
        // rendering on both backgrounds.
        QVERIFY(c.toHtml().contains(u"color:#1A2B4C"_s));
    }
};

QTEST_GUILESS_MAIN(HtmlTextEditingControllerTest)
#include "tst_html_text_editing_controller.moc"
