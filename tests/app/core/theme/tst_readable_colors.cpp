/*
 * Fixes how text colours are chosen against a background, using tables of ARGB inputs and exact
 * results. onFill picks white or soft black from a fill's luminance, contrastRatio measures two
 * colours, and readableOn keeps a foreground or replaces it depending on that ratio.
 * readableTextColor instead shifts the lightness of the given colour, and readableHtmlColors
 * applies this to colour declarations inside HTML text. The rows share no state, so they can be
 * added or reordered freely.
 */
#include "core/theme/readable_html_styles.h"
#include "core/theme/status_colors.h"

#include <QTest>

using namespace Qt::StringLiterals;

namespace {
// fromRgba() keeps the alpha byte, which constructing a QColor directly from a QRgb would drop.
// The rows about alpha depend on it.
QColor argb(QRgb value) { return QColor::fromRgba(value); }
constexpr QRgb kWhite = 0xFFFFFFFF;
// Alpha 0xDD is 221 of 255, about 87 percent.
constexpr QRgb kBlack87 = 0xDD000000;
constexpr QRgb kDarkSurface = 0xFF121212;
} // namespace

class ReadableColorsTest : public QObject
{
    Q_OBJECT
private slots:
    void onFillPicksWhiteOnDarkFillsAndSoftBlackOnLightOnes_data()
    {
        QTest::addColumn<QRgb>("fill");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("brand navy") << QRgb(0xFF1A2B4C) << kWhite;
        QTest::newRow("brand gold") << QRgb(0xFFD4AF37) << kBlack87;
        QTest::newRow("black") << QRgb(0xFF000000) << kWhite;
        QTest::newRow("white") << kWhite << kBlack87;
        // (L + 0.05)^2 = 0.15 lies between these two greys.
        QTest::newRow("grey 0x9D, dark") << QRgb(0xFF9D9D9D) << kWhite;
        // 0x9D has a luminance of about 0.337, giving 0.387 squared = 0.1499. 0x9E has about
        // 0.342, giving 0.1536. One step of grey therefore flips the answer.
        QTest::newRow("grey 0x9E, light") << QRgb(0xFF9E9E9E) << kBlack87;
        // The RGB part is that of the navy row. With alpha 0x10 the fill would look almost clear,
        // yet the answer must stay white.
        QTest::newRow("alpha is ignored") << QRgb(0x101A2B4C) << kWhite;
    }
    void onFillPicksWhiteOnDarkFillsAndSoftBlackOnLightOnes()
    {
        QFETCH(QRgb, fill);
        QFETCH(QRgb, expected);
        QCOMPARE(status_colors::onFill(argb(fill)).rgba(), expected);
    }

    void contrastRatioFollowsRelativeLuminance_data()
    {
        QTest::addColumn<QRgb>("a");
        QTest::addColumn<QRgb>("b");
        QTest::addColumn<double>("expected");
        // (1 + 0.05) / (0 + 0.05) = 21, the largest ratio possible. Equal colours give 1, the
        // smallest.
        QTest::newRow("black on white") << QRgb(0xFF000000) << kWhite << 21.0;
        QTest::newRow("same colour") << QRgb(0xFF1A2B4C) << QRgb(0xFF1A2B4C) << 1.0;
        QTest::newRow("order does not matter") << kWhite << QRgb(0xFF000000) << 21.0;
        QTest::newRow("navy on white") << QRgb(0xFF1A2B4C) << kWhite << 14.0578;
        QTest::newRow("grey 0x77 on white") << QRgb(0xFF777777) << kWhite << 4.4781;
        // This grey and the one before it lie on either side of 4.5, and readableOn is tested with
        // the same pair.
        QTest::newRow("grey 0x76 on white") << QRgb(0xFF767676) << kWhite << 4.5422;
        // Below the 0.03928 knee a channel is linear.
        QTest::newRow("near-black linear range") << QRgb(0xFF0A0A0A) << QRgb(0xFF000000) << 1.0607;
    }
    void contrastRatioFollowsRelativeLuminance()
    {
        QFETCH(QRgb, a);
        QFETCH(QRgb, b);
        QFETCH(double, expected);
        // The table is rounded to four decimals, hence the tolerance. For the near-black row, 10 /
        // 255 / 12.92 = 0.00304 and 0.05304 / 0.05 = 1.0607.
        QVERIFY2(qAbs(status_colors::contrastRatio(argb(a), argb(b)) - expected) < 1e-3,
                 qPrintable(QString::number(status_colors::contrastRatio(argb(a), argb(b)))));
    }

    void readableOnKeepsTheForegroundFromContrast4_5()
    {
        QCOMPARE(status_colors::readableOn(argb(0xFF767676), argb(kWhite)).rgba(), QRgb(0xFF767676));
        QCOMPARE(status_colors::readableOn(argb(0xFF777777), argb(kWhite)).rgba(), kBlack87);
        // A colour on itself has contrast 1, and the navy fill is dark, so the replacement is
        // white. The replacements here match what onFill gives for the same background.
        QCOMPARE(status_colors::readableOn(argb(0xFF1A2B4C), argb(0xFF1A2B4C)).rgba(), kWhite);
    }

    void readableTextColorMovesLightnessUntilReadable_data()
    {
        QTest::addColumn<QRgb>("color");
        QTest::addColumn<QRgb>("surface");
        QTest::addColumn<QRgb>("expected");
        QTest::newRow("navy on white: kept") << QRgb(0xFF1A2B4C) << kWhite << QRgb(0xFF1A2B4C);
        // Hue and saturation stay and lightness alone moves: from 0.20 to about 0.56, with the
        // saturation at 0.49 in both colours.
        QTest::newRow("navy on dark: lightened") << QRgb(0xFF1A2B4C) << kDarkSurface << QRgb(0xFF587DC6);
        QTest::newRow("alpha survives the walk") << QRgb(0x801A2B4C) << kDarkSurface << QRgb(0x80587DC6);
        QTest::newRow("purple on dark, contrast 2.7: lightened")
            << QRgb(0xFF9C27B0) << QRgb(0xFF1C1B1F) << QRgb(0xFFCA61DC);
        QTest::newRow("red on dark, contrast 5.1: kept") << QRgb(0xFFF44336) << kDarkSurface << QRgb(0xFFF44336);
        // On a light surface the walk goes the other way, here from lightness 0.62 down to about
        // 0.25.
        QTest::newRow("yellow on white, contrast 1.2: darkened")
            << QRgb(0xFFFFEB3B) << kWhite << QRgb(0xFF827500);
        // Black has no saturation, so raising its lightness passes through pure greys.
        QTest::newRow("black on dark: grey, no hue appears") << QRgb(0xFF000000) << kDarkSurface << QRgb(0xFF858585);
        // Luminance 0.43 is still a dark surface; white cannot get lighter.
        QTest::newRow("white on light grey 'dark' surface: onFill")
            << kWhite << QRgb(0xFFB0B0B0) << kBlack87;
        // Lightness 0.97 is close to the upper end, and even pure white reaches just 1.05 / 0.484
        // = 2.17 on this surface. The walk runs out, and the surface's own onFill colour is taken.
        QTest::newRow("near-white reaches lightness 1 at once: onFill")
            << QRgb(0xFFF8F8F8) << QRgb(0xFFB0B0B0) << kBlack87;
    }
    void readableTextColorMovesLightnessUntilReadable()
    {
        QFETCH(QRgb, color);
        QFETCH(QRgb, surface);
        QFETCH(QRgb, expected);
        QCOMPARE(readable_html_styles::readableTextColor(argb(color), argb(surface)).rgba(), expected);
    }

    void readableHtmlColorsRewritesOnlyTextColours_data()
    {
        QTest::addColumn<QString>("html");
        QTest::addColumn<QRgb>("surface");
        QTest::addColumn<QString>("expected");
        // Red on white has a contrast of 1.05 / 0.2626, about 4.0. It is kept, so this path is
        // more lenient with a given colour than readableOn with its 4.5.
        QTest::newRow("readable colour keeps its spelling")
            << u"<span style=\"color : #ff0000\">x</span>"_s << kWhite
            << u"<span style=\"color : #ff0000\">x</span>"_s;
        // Only the six digits are replaced. The blanks around the colon stay, and lower-case
        // digits turn upper-case just where a colour is really rewritten.
        QTest::newRow("unreadable colour, blanks kept, upper-case digits")
            << u"<span style=\"color : #1a2b4c\">x</span>"_s << kDarkSurface
            << u"<span style=\"color : #587DC6\">x</span>"_s;
        // Each declaration is judged on its own: the navy changes while the red, at 5.1, stays.
        QTest::newRow("several declarations")
            << u"<span style=\"color:#1A2B4C\">a</span><span style=\"color:#F44336\">b</span>"_s << kDarkSurface
            << u"<span style=\"color:#587DC6\">a</span><span style=\"color:#F44336\">b</span>"_s;
        QTest::newRow("background-color untouched")
            << u"<span style=\"background-color:#1A2B4C\">x</span>"_s << kDarkSurface
            << u"<span style=\"background-color:#1A2B4C\">x</span>"_s;
        // The characters before the property name decide whether it is a text colour. A hyphen,
        // letter or underscore makes it part of a longer name.
        QTest::newRow("after a letter or underscore untouched")
            << u"xcolor:#1A2B4C _color:#1A2B4C"_s << kDarkSurface << u"xcolor:#1A2B4C _color:#1A2B4C"_s;
        QTest::newRow("after a semicolon rewritten")
            << u"font-weight:700;color:#1A2B4C"_s << kDarkSurface << u"font-weight:700;color:#587DC6"_s;
        QTest::newRow("three digits untouched") << u"color:#123"_s << kDarkSurface << u"color:#123"_s;
        QTest::newRow("rgb() untouched") << u"color: rgb(26,43,76)"_s << kDarkSurface << u"color: rgb(26,43,76)"_s;
        // The first six digits alone would match the navy. Rewriting them would leave the last two
        // dangling behind a new colour, so a longer run of digits is skipped as a whole.
        QTest::newRow("eight digits untouched") << u"color:#1A2B4CFF"_s << kDarkSurface << u"color:#1A2B4CFF"_s;
        QTest::newRow("upper-case property name untouched") << u"COLOR:#1A2B4C"_s << kDarkSurface << u"COLOR:#1A2B4C"_s;
        QTest::newRow("no declaration") << u"a & b"_s << kDarkSurface << u"a & b"_s;
    }
    void readableHtmlColorsRewritesOnlyTextColours()
    {
        QFETCH(QString, html);
        QFETCH(QRgb, surface);
        QFETCH(QString, expected);
        QCOMPARE(readable_html_styles::readableHtmlColors(html, argb(surface)), expected);
    }
};

QTEST_GUILESS_MAIN(ReadableColorsTest)
#include "tst_readable_colors.moc"
