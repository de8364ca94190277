// The reader's fold layouts as numbers: which layout a posture chooses, the
// book posture's panel, hinge gap or divider around the reader, the tabletop
// split at the hinge, and the font-size slider's value and label.
#include "core/layout/reader_fold_layout.h"

#include <QTest>

using namespace reader_fold;

// Qt Test calls the private slots by name and runs each test once per row of the slot with the
// same name plus _data. A QFETCH must therefore match its addColumn in both name and type.
class ReaderFoldLayoutTest : public QObject
{
    Q_OBJECT

private slots:
    void choosesTheLayout_data()
    {
        QTest::addColumn<FoldPosture>("posture");
        QTest::addColumn<bool>("bounds");
        QTest::addColumn<bool>("cover");
        QTest::addColumn<Kind>("kind");

        // Flat has hinge bounds here and still gives none, so bounds alone don't open a fold
        // layout.
        QTest::newRow("flat") << FoldPosture::flat << true << false << Kind::none;
        QTest::newRow("vertical hinge: book") << FoldPosture::halfOpenVerticalHinge << true << false << Kind::book;
        QTest::newRow("vertical hinge on a cover screen") << FoldPosture::halfOpenVerticalHinge << true << true
                                                          << Kind::none;
        QTest::newRow("horizontal hinge: tabletop") << FoldPosture::halfOpenHorizontalHinge << true << false
                                                    << Kind::tabletop;
        // The cover flag turns off the book layout but not the tabletop one, so this row and the
        // vertical one above differ on purpose.
        QTest::newRow("tabletop also on a cover screen") << FoldPosture::halfOpenHorizontalHinge << true << true
                                                         << Kind::tabletop;
        QTest::newRow("horizontal hinge without bounds") << FoldPosture::halfOpenHorizontalHinge << false << false
                                                         << Kind::none;
    }

    void choosesTheLayout()
    {
        QFETCH(FoldPosture, posture);
        QFETCH(bool, bounds);
        QFETCH(bool, cover);
        QFETCH(Kind, kind);
        FoldState fold{posture, std::nullopt};
        // The horizontal-hinge rows get this same tall, narrow rectangle. The choice is tested on
        // whether bounds exist, not on their shape.
        if (bounds)
            fold.hingeBounds = QRectF(500, 0, 20, 800);
        QCOMPARE(choose(fold, cover), kind);
    }

    void laysOutTheBookPosture_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("hingeLeft");  // negative: no hinge
        QTest::addColumn<double>("origin");     // negative: not measured
        QTest::addColumn<double>("panel");      // 0: no panel
        QTest::addColumn<double>("between");
        QTest::addColumn<double>("readerX");
        QTest::addColumn<double>("readerWidth");

        // The window is 1000 wide; the hinge 20 wide.
        QTest::newRow("hinge 300 in: the panel ends at the hinge") << 1000.0 << 300.0 << 0.0 << 300.0 << 20.0
                                                                   << 320.0 << 680.0;
        // A panel of 120 is too narrow to keep, yet the reader still has to clear the hinge: it
        // starts at 120 + 20 = 140 and keeps 1000 - 140 = 860.
        QTest::newRow("hinge 120 in: no panel, the reader right of the hinge")
            << 1000.0 << 120.0 << 0.0 << 0.0 << 0.0 << 140.0 << 860.0;
        // Hinge bounds are in window coordinates and the result is in body coordinates, so the
        // origin is subtracted: 380 - 80 = 300. The reader then starts at 320 and is 920 - 320 =
        // 600 wide.
        QTest::newRow("measured origin behind a rail") << 920.0 << 380.0 << 80.0 << 300.0 << 20.0 << 320.0
                                                       << 600.0;
        // Without an origin the body is taken to touch the window's right edge: 1000 - 920 = 80,
        // which gives the same numbers as the measured row.
        QTest::newRow("unmeasured: the body ends at the window's edge") << 920.0 << 380.0 << -1.0 << 300.0 << 20.0
                                                                        << 320.0 << 600.0;
        // The panel is 0.4 * 700 = 280 and the divider 1, leaving 700 - 281 = 419 for the reader.
        QTest::newRow("hinge past the body on 700: 0.4 of the width and a divider")
            << 700.0 << 690.0 << 0.0 << 280.0 << 1.0 << 281.0 << 419.0;
        // 0.4 * 560 = 224 would leave 560 - 224 - 1 = 335 for the reader, under 360, so both panel
        // and divider go.
        QTest::newRow("on 560 the panel would leave less than 360: the reader alone")
            << 560.0 << 550.0 << 0.0 << 0.0 << 0.0 << 0.0 << 560.0;
        // 0.4 * 1000 = 400 is cut to 360.
        QTest::newRow("the panel at most 360") << 1000.0 << 990.0 << 0.0 << 360.0 << 1.0 << 361.0 << 639.0;
        // In body coordinates the hinge spans -150 to -130, so neither a panel nor a gap is left
        // and the reader fills the body.
        QTest::newRow("a hinge left of the body: the gap clamps to 0") << 800.0 << 50.0 << 200.0 << 0.0 << 0.0
                                                                       << 0.0 << 800.0;
        QTest::newRow("no hinge bounds") << 700.0 << -1.0 << 0.0 << 280.0 << 1.0 << 281.0 << 419.0;
    }

    void laysOutTheBookPosture()
    {
        QFETCH(double, width);
        QFETCH(double, hingeLeft);
        QFETCH(double, origin);
        QFETCH(double, panel);
        QFETCH(double, between);
        QFETCH(double, readerX);
        QFETCH(double, readerWidth);
        std::optional<QRectF> hinge;
        if (hingeLeft >= 0)
            hinge = QRectF(hingeLeft, 0, 20, 900);
        std::optional<double> originX;
        if (origin >= 0)
            originX = origin;
        // The body is 600 high in a window 1000 wide. The hinge's own height of 900 must not show
        // in the results.
        const BookLayout layout = book(width, 600, hinge, originX, 1000);
        QCOMPARE(layout.panel.has_value(), panel > 0);
        if (layout.panel)
            QCOMPARE(*layout.panel, QRectF(0, 0, panel, 600));
        // The hinge gap and the drawn line share this field: 20 wide at a real hinge, 1 wide
        // otherwise.
        QCOMPARE(layout.divider.has_value(), between > 0);
        if (layout.divider)
            QCOMPARE(*layout.divider, QRectF(panel, 0, between, 600));
        QCOMPARE(layout.reader, QRectF(readerX, 0, readerWidth, 600));
    }

    void laysOutTheTabletopPosture_data()
    {
        QTest::addColumn<double>("origin");  // negative: not measured
        QTest::addColumn<double>("hingeTop");
        QTest::addColumn<QRectF>("reader");
        QTest::addColumn<QRectF>("controls");

        // The body is 800 × 700, the window 900 high, the hinge 30 high.
        QTest::newRow("the text ends at the hinge, the controls below it")
            << 100.0 << 450.0 << QRectF(0, 0, 800, 350) << QRectF(0, 380, 800, 320);
        // The top is taken as 900 - 700 = 200, so the text gets 450 - 200 = 250 and the controls
        // start 30 lower.
        QTest::newRow("unmeasured: the body ends at the window's bottom")
            << -1.0 << 450.0 << QRectF(0, 0, 800, 250) << QRectF(0, 280, 800, 420);
        // The hinge top clamps from -50 to 0 but keeps its full height of 30, so the controls
        // start at 30 and not at 0.
        QTest::newRow("a hinge above the body") << 100.0 << 50.0 << QRectF(0, 0, 800, 0) << QRectF(0, 30, 800, 670);
        // The hinge top, 880 - 100 = 780, clamps to the body's 700, and the controls keep an empty
        // rectangle at the bottom edge.
        QTest::newRow("a hinge below the body") << 100.0 << 880.0 << QRectF(0, 0, 800, 700) << QRectF(0, 700, 800, 0);
    }

    void laysOutTheTabletopPosture()
    {
        QFETCH(double, origin);
        QFETCH(double, hingeTop);
        QFETCH(QRectF, reader);
        QFETCH(QRectF, controls);
        std::optional<double> originY;
        if (origin >= 0)
            originY = origin;
        const TabletopLayout layout = tabletop(800, 700, QRectF(0, hingeTop, 1000, 30), originY, 900);
        QCOMPARE(layout.reader, reader);
        QCOMPARE(layout.controls, controls);
    }

    void clampsTheSliderAndLabelsTheStoredSize_data()
    {
        QTest::addColumn<double>("stored");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("label");

        // The slider's handle is held to its range while the label keeps showing the stored size,
        // so the two may differ.
        QTest::newRow("a stored 40 stands at 32") << 40.0 << 32.0 << QStringLiteral("40 px");
        QTest::newRow("below the range") << 8.0 << 12.0 << QStringLiteral("8 px");
        QTest::newRow("inside, rounded label") << 17.6 << 17.6 << QStringLiteral("18 px");
    }

    void clampsTheSliderAndLabelsTheStoredSize()
    {
        QFETCH(double, stored);
        QFETCH(double, value);
        QFETCH(QString, label);
        QCOMPARE(sliderValue(stored), value);
        QCOMPARE(sliderLabel(stored), label);
    }
};

// The layout functions work on plain numbers, so a core application without a GUI is enough.
QTEST_GUILESS_MAIN(ReaderFoldLayoutTest)
#include "tst_reader_fold_layout.moc"
