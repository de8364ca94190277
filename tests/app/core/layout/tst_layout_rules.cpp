// Window classes, page placement, grid columns, fold states and the
// list-and-detail decisions and selection.
#include "core/layout/breakpoints.h"
#include "core/layout/constrained_content.h"
#include "core/layout/fold_state.h"
#include "core/layout/master_detail_layout.h"
#include "core/layout/tablet_page.h"
#include "core/platform/platform_services.h"
#include "test_platform.h"

#include <QSignalSpy>
#include <QTest>

namespace {

// Stands in for the platform's display features and gives the same list for whichever window is
// asked about. The list is public: writing to it directly changes what is read without telling
// listeners, while set also announces the change.
class GivenDisplayFeatures final : public DisplayFeatures
{
public:
    QList<DisplayFeature> featuresFor(const QWindow*) const override { return features; }
    void set(QList<DisplayFeature> list)
    {
        // The list is replaced before the signal goes out, because a listener reads it back
        // through featuresFor while handling the signal.
        features = std::move(list);
        emit changed();
    }
    QList<DisplayFeature> features;
};

DisplayFeature feature(DisplayFeature::Type type, DisplayFeature::State state, QRectF bounds)
{
    return {type, state, bounds};
}

// Its left edge at 500 and its width of 20 are the numbers behind the split cases below. At 800
// high it is taller than wide, which makes it a vertical hinge.
const QRectF verticalHinge{500, 0, 20, 800};

// A list-and-detail layout on a navigator whose first page is the list.
struct MasterDetailFixture
{
    // The navigator gets its list page before the state is attached, so a pushed detail is always
    // the second page. Results of closed details are collected in order, an invalid variant
    // meaning a close without a result.
    MasterDetailFixture()
    {
        navigator.startWith(Route(QStringLiteral("GroupListScreen")));
        state.setNavigator(&navigator);
        state.setPlatformServices(&services);
        QObject::connect(&state, &MasterDetailLayoutState::detailClosed, &state,
                         [this](const QVariant& result) { closed << result; });
    }

    // The state holds plain pointers to the services and the navigator. Declaring those two first
    // means they are destroyed after it, so the pointers stay valid for its whole life.
    PlatformServices services;
    RecordingNavigator navigator;
    MasterDetailLayoutState state;
    QVariantList closed;
};

} // namespace

class LayoutRulesTest : public QObject
{
    Q_OBJECT
private slots:
    // The rows sit on both sides of each limit: compact below 600, medium from 600, expanded from
    // 840. A cover screen is narrower than 400, and a tablet begins where compact ends.
    void windowClassesByWidth_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("cover");
        QTest::addColumn<bool>("tablet");
        QTest::newRow("399") << 399.0 << int(WindowSize::compact) << true << false;
        QTest::newRow("400") << 400.0 << int(WindowSize::compact) << false << false;
        QTest::newRow("599") << 599.0 << int(WindowSize::compact) << false << false;
        // The width is compared as a real number. Rounding 599.5 to 600 first would wrongly make
        // this window medium.
        QTest::newRow("599.5") << 599.5 << int(WindowSize::compact) << false << false;
        QTest::newRow("600") << 600.0 << int(WindowSize::medium) << false << true;
        QTest::newRow("839") << 839.0 << int(WindowSize::medium) << false << true;
        QTest::newRow("840") << 840.0 << int(WindowSize::expanded) << false << true;
        QTest::newRow("1300") << 1300.0 << int(WindowSize::expanded) << false << true;
    }
    void windowClassesByWidth()
    {
        QFETCH(qreal, width);
        QFETCH(int, size);
        QFETCH(bool, cover);
        QFETCH(bool, tablet);
        QCOMPARE(int(breakpoints::windowSizeOf(width)), size);
        QCOMPARE(breakpoints::isCoverScreen(width), cover);
        QCOMPARE(tablet_page::isTablet(width), tablet);
    }

    // Without a given padding a compact window gets 16 and a wider one 24. The page width decides
    // the limit: 480 for a form, 760 for content, 1080 for wide. On a compact window the body
    // takes the full width and maxWidth is 0.
    void pageBodyPlacement_data()
    {
        using Kind = TabletPageLayout::Kind;
        QTest::addColumn<qreal>("window");
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<qreal>("padding");  // negative: default
        QTest::addColumn<int>("kind");
        QTest::addColumn<qreal>("expectedPadding");
        QTest::addColumn<qreal>("maxWidth");
        QTest::newRow("form, compact: full width, 16") << 500.0 << int(PageWidth::form) << -1.0 << int(Kind::fullWidth) << 16.0 << 0.0;
        QTest::newRow("form at 700: card up to 480") << 700.0 << int(PageWidth::form) << -1.0 << int(Kind::card) << 24.0 << 480.0;
        QTest::newRow("content at 900: 760 at the top") << 900.0 << int(PageWidth::content) << -1.0 << int(Kind::limited) << 24.0 << 760.0;
        QTest::newRow("wide at 1300: 1080") << 1300.0 << int(PageWidth::wide) << -1.0 << int(Kind::limited) << 24.0 << 1080.0;
        QTest::newRow("given padding wins") << 900.0 << int(PageWidth::content) << 8.0 << int(Kind::limited) << 8.0 << 760.0;
        // Zero is a real padding, not a request for the default. That is why the column uses a
        // negative number for the default and the call below turns it into an empty optional.
        QTest::newRow("given zero padding, compact") << 400.0 << int(PageWidth::wide) << 0.0 << int(Kind::fullWidth) << 0.0 << 0.0;
    }
    void pageBodyPlacement()
    {
        QFETCH(qreal, window);
        QFETCH(int, pageWidth);
        QFETCH(qreal, padding);
        QFETCH(int, kind);
        QFETCH(qreal, expectedPadding);
        QFETCH(qreal, maxWidth);
        const auto layout = tablet_page::layoutFor(window, PageWidth(pageWidth),
                                                   padding < 0 ? std::nullopt : std::optional<qreal>(padding));
        QCOMPARE(int(layout.kind), kind);
        QCOMPARE(layout.padding, expectedPadding);
        QCOMPARE(layout.maxWidth, maxWidth);
    }

    // Tiles share what is left after gaps of 12 between them, so three columns lose 24 and two
    // lose 12. For example, 600 in two columns gives (600 - 12) / 2 = 294. Two columns begin at
    // 600, three at the given wide minimum.
    void gridColumnsAndTiles_data()
    {
        QTest::addColumn<qreal>("width");
        QTest::addColumn<qreal>("wideMinWidth");
        QTest::addColumn<int>("columns");
        QTest::addColumn<qreal>("tile");
        QTest::newRow("1000 of 1000: three") << 1000.0 << 1000.0 << 3 << (1000.0 - 24) / 3;
        QTest::newRow("999 of 1000: two") << 999.0 << 1000.0 << 2 << (999.0 - 12) / 2;
        QTest::newRow("600: two") << 600.0 << 1000.0 << 2 << 294.0;
        QTest::newRow("599: one, full width") << 599.0 << 1000.0 << 1 << 599.0;
        QTest::newRow("infinite: never three") << 5000.0 << responsive_grid::noWideColumns << 2 << (5000.0 - 12) / 2;
        // With a wide minimum of 400, a width of 500 gets three columns although it is below the
        // limit for two. Testing the limit of 600 first would give one.
        QTest::newRow("three is tested first") << 500.0 << 400.0 << 3 << (500.0 - 24) / 3;
    }
    void gridColumnsAndTiles()
    {
        QFETCH(qreal, width);
        QFETCH(qreal, wideMinWidth);
        QFETCH(int, columns);
        QFETCH(qreal, tile);
        QCOMPARE(responsive_grid::columnsFor(width, wideMinWidth), columns);
        QCOMPARE(responsive_grid::tileWidth(width, columns), tile);
    }

    // The child takes the smaller of the available width and its maximum. An infinite maximum
    // therefore means no limit, and the 500 available are used whole.
    void constrainedWidth()
    {
        QCOMPARE(constrained_content::childWidth(1200, 760), 760.0);
        QCOMPARE(constrained_content::childWidth(500, 760), 500.0);
        QCOMPARE(constrained_content::childWidth(500, std::numeric_limits<qreal>::infinity()), 500.0);
    }

    // Cutouts are skipped and the first remaining feature decides alone. Its type, fold or hinge,
    // makes no difference; a half-open one is vertical when its height is at least its width. A
    // flat one gives the flat posture yet still reports its bounds.
    void foldStateFromFeatures_data()
    {
        using T = DisplayFeature::Type;
        using S = DisplayFeature::State;
        QTest::addColumn<QList<DisplayFeature>>("features");
        QTest::addColumn<int>("posture");
        QTest::addColumn<QRectF>("bounds");  // null: none
        const QRectF wide{0, 400, 800, 20};
        QTest::newRow("none") << QList<DisplayFeature>{} << int(FoldPosture::flat) << QRectF();
        QTest::newRow("cutouts only") << QList<DisplayFeature>{feature(T::cutout, S::unknown, {0, 0, 50, 30})}
                                      << int(FoldPosture::flat) << QRectF();
        QTest::newRow("half-open, taller than wide")
            << QList<DisplayFeature>{feature(T::hinge, S::halfOpened, verticalHinge)}
            << int(FoldPosture::halfOpenVerticalHinge) << verticalHinge;
        QTest::newRow("half-open, wider than tall")
            << QList<DisplayFeature>{feature(T::fold, S::halfOpened, wide)} << int(FoldPosture::halfOpenHorizontalHinge)
            << wide;
        QTest::newRow("square counts as vertical")
            << QList<DisplayFeature>{feature(T::fold, S::halfOpened, {0, 0, 10, 10})}
            << int(FoldPosture::halfOpenVerticalHinge) << QRectF(0, 0, 10, 10);
        QTest::newRow("flat fold keeps its bounds")
            << QList<DisplayFeature>{feature(T::fold, S::flat, verticalHinge)} << int(FoldPosture::flat) << verticalHinge;
        // The cutout is ignored even though it claims to be half-open. The hinge, 20 by 800, is
        // then first and gives a vertical posture; the flat fold after it is not looked at.
        QTest::newRow("cutout skipped, first other decides")
            << QList<DisplayFeature>{feature(T::cutout, S::halfOpened, {0, 0, 50, 30}),
                                     feature(T::hinge, S::halfOpened, verticalHinge),
                                     feature(T::fold, S::flat, wide)}
            << int(FoldPosture::halfOpenVerticalHinge) << verticalHinge;
    }
    void foldStateFromFeatures()
    {
        QFETCH(QList<DisplayFeature>, features);
        QFETCH(int, posture);
        QFETCH(QRectF, bounds);
        const FoldState state = FoldState::fromFeatures(features);
        QCOMPARE(int(state.posture), posture);
        // A null rectangle in the row means that no bounds are expected, so presence is compared
        // first and the optional is opened only when it holds a value.
        QCOMPARE(state.hingeBounds.has_value(), !bounds.isNull());
        if (state.hingeBounds)
            QCOMPARE(*state.hingeBounds, bounds);
    }

    void foldStateOfAPlatformWithoutFeaturesIsFlat()
    {
        PlatformServices services;
        // No feature service has been provided at this point. The next comparison covers a service
        // that exists but reports an empty list; both must equal a default fold state.
        QCOMPARE(FoldState::of(services, nullptr), FoldState{});
        auto features = std::make_shared<GivenDisplayFeatures>();
        services.provide<DisplayFeatures>(features);
        QCOMPARE(FoldState::of(services, nullptr), FoldState{});
        // The list is written directly, without the changed signal. That is enough here because
        // the fold state is computed anew from the service at each call.
        features->features = {feature(DisplayFeature::Type::hinge, DisplayFeature::State::halfOpened, verticalHinge)};
        QCOMPARE(FoldState::of(services, nullptr).posture, FoldPosture::halfOpenVerticalHinge);
    }

    // The outside width is screen less available, never below 0. A vertical hinge is tried first:
    // the room for the list is the available width less 420 and less the hinge's own width, and a
    // split needs at least 200 of it. The list then ends at the hinge's left edge, measured from
    // the body's origin and clamped between 200 and the room. Without a split, 781 or more gives
    // two panes with a list of 360 and a gap of 1.
    void paneDecisions_data()
    {
        QTest::addColumn<qreal>("available");
        QTest::addColumn<qreal>("screen");
        QTest::addColumn<QRectF>("hinge");  // null: none
        QTest::addColumn<qreal>("origin");  // negative: not measured
        QTest::addColumn<bool>("twoPane");
        QTest::addColumn<bool>("split");
        QTest::addColumn<qreal>("listWidth");
        QTest::addColumn<qreal>("gap");
        QTest::addColumn<qreal>("outside");
        QTest::newRow("780: one pane") << 780.0 << 860.0 << QRectF() << -1.0 << false << false << 0.0 << 0.0 << 80.0;
        QTest::newRow("781: list 360 and divider") << 781.0 << 861.0 << QRectF() << -1.0 << true << false << 360.0 << 1.0 << 80.0;
        QTest::newRow("wider than the window: outside 0") << 900.0 << 800.0 << QRectF() << -1.0 << true << false << 360.0 << 1.0 << 0.0;
        // room = 1000 - 420 - 20 = 560; origin = 1000 - 1000 = 0; list = 500 - 0
        QTest::newRow("hinge split at the hinge") << 1000.0 << 1000.0 << verticalHinge << -1.0 << true << true << 500.0 << 20.0 << 0.0;
        // origin measured at 400: list = 100, clamped up to 200
        QTest::newRow("hinge split clamped to 200") << 1000.0 << 1000.0 << verticalHinge << 400.0 << true << true << 200.0 << 20.0 << 0.0;
        // room = 700 - 440 = 260; list = 500 - 0 clamped down to 260
        QTest::newRow("hinge split clamped to room") << 700.0 << 700.0 << verticalHinge << -1.0 << true << true << 260.0 << 20.0 << 0.0;
        // room = 639 - 440 = 199 < 200: no split, and 639 < 781
        QTest::newRow("room 199: one pane") << 639.0 << 639.0 << verticalHinge << -1.0 << false << false << 0.0 << 0.0 << 0.0;
        // room = 640 - 440 = 200: split
        QTest::newRow("room 200: split") << 640.0 << 640.0 << verticalHinge << -1.0 << true << true << 200.0 << 20.0 << 0.0;
        // a narrow hinge rect that leaves no room: the 781 rule
        QTest::newRow("no room, 781 rule") << 800.0 << 800.0 << QRectF(500, 0, 300, 800) << -1.0 << true << false << 360.0 << 1.0 << 0.0;
        // unmeasured origin is screen - available: 1200 - 1000 = 200; list = 500 - 200 = 300
        QTest::newRow("unmeasured origin") << 1000.0 << 1200.0 << verticalHinge << -1.0 << true << true << 300.0 << 20.0 << 200.0;
    }
    void paneDecisions()
    {
        QFETCH(qreal, available);
        QFETCH(qreal, screen);
        QFETCH(QRectF, hinge);
        QFETCH(qreal, origin);
        QFETCH(bool, twoPane);
        QFETCH(bool, split);
        QFETCH(qreal, listWidth);
        QFETCH(qreal, gap);
        QFETCH(qreal, outside);
        // Both marker values of the table become empty optionals here. A hinge at a real position
        // and a measured origin of 0 must stay distinct from "none" and "not measured".
        const auto decision = master_detail::decide(
            {available, screen, hinge.isNull() ? std::nullopt : std::optional<QRectF>(hinge),
             origin < 0 ? std::nullopt : std::optional<qreal>(origin)});
        QCOMPARE(decision.twoPane, twoPane);
        QCOMPARE(decision.hingeSplit, split);
        QCOMPARE(decision.listWidth, listWidth);
        QCOMPARE(decision.gapWidth, gap);
        QCOMPARE(decision.outsideWidth, outside);
    }

    // A flat fold also carries bounds, so having a rectangle is not enough and the posture must be
    // tested. Only the half-open vertical case hands its rectangle on as the split.
    void onlyAVerticalHalfOpenHingeSplits()
    {
        QVERIFY(!master_detail::splittingHinge({FoldPosture::flat, verticalHinge}));
        QVERIFY(!master_detail::splittingHinge({FoldPosture::halfOpenHorizontalHinge, QRectF(0, 400, 800, 20)}));
        QCOMPARE(master_detail::splittingHinge({FoldPosture::halfOpenVerticalHinge, verticalHinge}), verticalHinge);
    }

    // The arguments are whether the pushed page is active, the window width, and the outside
    // width. 861 - 80 = 781 just reaches the two-pane limit, 860 - 80 = 780 misses it, and an
    // inactive page is not widened at any width.
    void widenedNeedsAnActivePushedPage()
    {
        QVERIFY(master_detail::widened(true, 861, 80));
        QVERIFY(!master_detail::widened(true, 860, 80));
        QVERIFY(!master_detail::widened(false, 2000, 0));
    }

    // The silent setter stores a selection without a signal, which lets the test show that the
    // later signal comes from clear alone. Clearing an empty controller stays quiet, so two clears
    // in a row notify once.
    void controllerClearNotifiesOnlyWithASelection()
    {
        MasterDetailController controller;
        QSignalSpy changed(&controller, &MasterDetailController::valueChanged);
        controller.clear();
        QCOMPARE(changed.count(), 0);
        controller.setValueSilently(QStringLiteral("g1"));
        QCOMPARE(changed.count(), 0);
        controller.clear();
        QCOMPARE(changed.count(), 1);
        QVERIFY(!controller.hasValue());
        controller.clear();
        QCOMPARE(changed.count(), 1);
    }

    // On a narrow layout a selection pushes the detail; the page's result
    // reaches the owner when the user closes it.
    void narrowSelectionPushesTheDetail()
    {
        MasterDetailFixture f;
        MasterDetailController controller;
        f.state.setController(&controller);
        // 780 is the widest layout that still has one pane, one short of the limit.
        f.state.layout(780, 780);
        QVERIFY(!f.state.twoPane());

        f.state.select(QStringLiteral("g1"));
        QCOMPARE(f.navigator.kinds(), QStringList{QStringLiteral("push")});
        QCOMPARE(f.navigator.operations.last().route.name, MasterDetailLayoutState::detailRoute);
        QCOMPARE(f.navigator.operations.last().route.arguments.value(QStringLiteral("item")), QVariant(QStringLiteral("g1")));
        QCOMPARE(f.navigator.operations.last().transition, Transition::Standard);
        QCOMPARE(controller.value(), QVariant(QStringLiteral("g1")));
        QVERIFY(f.state.hasPushedDetail());

        // Closing the page completes the result that the layout awaits, but the waiting code
        // resumes through the queue. Without the flush the owner would not have heard of the close
        // yet.
        f.navigator.pop(QStringLiteral("left"));
        flushQueuedCalls();
        QCOMPARE(f.closed, QVariantList{QStringLiteral("left")});
        QVERIFY(!f.state.hasPushedDetail());
        // Closing the detail does not clear the selection, so the item is still known to the
        // layout afterwards.
        QCOMPARE(f.state.selected(), QVariant(QStringLiteral("g1")));
    }

    void wideSelectionShowsBesideTheList()
    {
        MasterDetailFixture f;
        // 781 is the narrowest width with two panes. The detail then sits in its own pane, so
        // selecting must not touch the navigator at all.
        f.state.layout(781, 861);
        QVERIFY(f.state.twoPane());
        QCOMPARE(f.state.listWidth(), 360.0);
        f.state.select(QStringLiteral("g2"));
        QVERIFY(f.navigator.operations.isEmpty());
        QCOMPARE(f.state.selected(), QVariant(QStringLiteral("g2")));
    }

    // Widening the window while a detail page is pushed removes that page
    // after the frame; the detail pane shows the same item and the owner
    // hears of the close with no result.
    void wideningRemovesThePushedDetail()
    {
        MasterDetailFixture f;
        f.state.layout(700, 780);
        f.state.select(QStringLiteral("g1"));
        // The id is kept so that the checks can follow this very page, even after it is no longer
        // the current one.
        const PageId pushed = f.navigator.currentPage();

        // The layout below the pushed page is laid out again, wider.
        f.state.layout(900, 980);
        // The outside width was 780 - 700 = 80 in the first layout, so the window now counts as
        // 980 - 80 = 900, well past 781.
        QVERIFY(f.state.twoPane());
        QVERIFY(f.navigator.contains(pushed));  // not before the end of the frame
        flushQueuedCalls();
        QVERIFY(!f.navigator.contains(pushed));
        QCOMPARE(f.navigator.kinds().last(), QStringLiteral("remove"));
        flushQueuedCalls();  // the page's awaited result resumes through the queue
        QCOMPARE(f.closed.size(), 1);
        QVERIFY(!f.closed.first().isValid());
        // The selection outlives the removed page; it is what the detail pane now shows.
        QCOMPARE(f.state.selected(), QVariant(QStringLiteral("g1")));
        QCOMPARE(f.navigator.depth(), 1);
    }

    // The widened rule looks at the window less the last outside width: a
    // wider window whose layout is still narrow (a sidebar took the room)
    // keeps the page.
    void widenedWindowWithTheSameNarrowLayoutKeepsThePage()
    {
        MasterDetailFixture f;
        f.state.layout(500, 780);  // 280 outside
        f.state.select(QStringLiteral("g1"));
        // The outside width used is the one left by the previous call. This call then records 1000
        // - 500 = 500, which is the number the next one subtracts.
        f.state.layout(500, 1000);  // 1000 - 280 = 720 < 781
        flushQueuedCalls();
        QVERIFY(f.state.hasPushedDetail());
        f.state.layout(600, 1100);  // 1100 - 500 = 600 < 781 as well
        flushQueuedCalls();
        QVERIFY(f.state.hasPushedDetail());
        // The layout itself is still only 600 wide and has one pane. The page goes because of the
        // window rule alone, so the flag is checked apart from twoPane.
        f.state.layout(600, 1300);  // 1300 - 500 = 800: widened
        QVERIFY(f.state.widenedFlag());
        flushQueuedCalls();
        QVERIFY(!f.state.hasPushedDetail());
    }

    // A pushed page that is no longer on top stays; a page above it is
    // not touched.
    void aCoveredPushedDetailStays()
    {
        MasterDetailFixture f;
        f.state.layout(700, 700);
        f.state.select(QStringLiteral("g1"));
        auto above = f.navigator.push(Route(QStringLiteral("ReadingDetailScreen")));
        // With no outside width, 900 is wide enough to remove a detail page. It stays because
        // another page covers it: the stack keeps the list, the detail and the page above, which
        // makes 3.
        f.state.layout(900, 900);
        flushQueuedCalls();
        QVERIFY(f.state.hasPushedDetail());
        QCOMPARE(f.navigator.depth(), 3);
    }

    void controllerDrivesTheSelection()
    {
        MasterDetailFixture f;
        MasterDetailController controller;
        // The value is set before the controller is attached and without a signal, so the layout
        // can only have it by reading the controller when it is attached.
        controller.setValueSilently(QStringLiteral("start"));
        f.state.setController(&controller);
        QCOMPARE(f.state.selected(), QVariant(QStringLiteral("start")));  // taken at creation

        f.state.layout(900, 900);
        QSignalSpy selected(&f.state, &MasterDetailLayoutState::selectedChanged);
        // A clear on the controller reaches the layout as one change. The second clear finds
        // nothing to remove and must not be announced again.
        controller.clear();
        QCOMPARE(selected.count(), 1);
        QVERIFY(!f.state.hasSelection());  // the placeholder shows
        controller.clear();
        QCOMPARE(selected.count(), 1);

        // Another controller gets the layout's selection and is followed.
        f.state.select(QStringLiteral("g3"));
        MasterDetailController other;
        // The new controller is empty, so here the selection flows from the layout to it, the
        // opposite direction from the first attachment. The old connection has to be dropped at
        // the same moment, or clearing the old controller would empty the layout.
        f.state.setController(&other);
        QCOMPARE(other.value(), QVariant(QStringLiteral("g3")));
        controller.clear();  // the old one is no longer heard
        QCOMPARE(f.state.selected(), QVariant(QStringLiteral("g3")));
        other.clear();
        QVERIFY(!f.state.hasSelection());
    }

    // With a vertical hinge the view measures its origin; the measured
    // origin moves the split, and a change of the features lays out again.
    void hingeSplitFollowsTheMeasuredOrigin()
    {
        MasterDetailFixture f;
        // The test keeps its own share of the service so that it can change the features after
        // handing it over.
        auto features = std::make_shared<GivenDisplayFeatures>();
        f.services.provide<DisplayFeatures>(features);
        QSignalSpy wanted(&f.state, &MasterDetailLayoutState::bodyOriginWanted);

        f.state.layout(1000, 1000);
        QVERIFY(!f.state.hingeSplit());
        // The view is not asked to measure anything while there is no hinge to split at.
        QCOMPARE(wanted.count(), 0);

        features->set({feature(DisplayFeature::Type::hinge, DisplayFeature::State::halfOpened, verticalHinge)});
        QVERIFY(f.state.hingeSplit());
        // The origin is not measured yet and counts as 1000 - 1000 = 0, so the list reaches the
        // hinge's left edge at 500. The change arrived through the signal alone, with no new call
        // to layout.
        QCOMPARE(f.state.listWidth(), 500.0);
        QVERIFY(wanted.count() >= 1);

        f.state.setBodyOrigin(100);
        // The hinge's left edge is 500 in window terms, and the body starts at 100, so the list is
        // 500 - 100 = 400. That lies between 200 and the room of 560, so no clamping applies.
        QCOMPARE(f.state.listWidth(), 400.0);
        QCOMPARE(f.state.gapWidth(), 20.0);

        features->set({});
        QVERIFY(!f.state.hingeSplit());
        // Without the hinge the ordinary rule is back: 1000 is at least 781, so the list has its
        // fixed 360.
        QCOMPARE(f.state.listWidth(), 360.0);
    }

    void aDisposedLayoutDropsLateResults()
    {
        MasterDetailFixture f;
        f.state.layout(700, 700);
        f.state.select(QStringLiteral("g1"));
        // The layout is disposed while it still awaits the page's result. The pop then completes
        // that result, and the resumed code must notice the disposal and report nothing.
        f.state.dispose();
        f.navigator.pop(QStringLiteral("late"));
        flushQueuedCalls();
        QVERIFY(f.closed.isEmpty());
    }
};

QTEST_GUILESS_MAIN(LayoutRulesTest)
#include "tst_layout_rules.moc"
