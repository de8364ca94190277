// A route's page shown inside another page: its state is made over the
// window's navigator, rebuilt for another route value, and unmounted when
// the pane drops it, when the route changes and when the hosting page closes.
#include "core/navigation/qml_navigator.h"
#include "core/navigation/route_pane.h"
#include "core/navigation/route_table.h"
#include "core/navigation/screen_state.h"
#include "test_platform.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTest>

namespace {

// Copies the route's id while it is being built, so a test can tell which route value a state was
// made for. It has no Q_OBJECT, which is why state() uses dynamic_cast and not qobject_cast.
class PaneState : public ScreenState
{
public:
    explicit PaneState(const PageContext& context)
        : ScreenState(context.container, context.navigator, context.notices),
          groupId(context.route.arguments.value(QStringLiteral("id")).toString())
    {
    }
    QString groupId;
};

// Wraps the route in a QVariant, the form setRoute takes. An empty id gives an empty argument map,
// not an "id" key with an empty text.
QVariant paneRoute(const QString& name, const QString& id = {})
{
    return QVariant::fromValue(Route(name, id.isEmpty() ? QVariantMap() : QVariantMap{{QStringLiteral("id"), id}}));
}

struct Fixture
{
    Fixture()
    {
        const QUrl placeholder = route_table::moduleComponent(QStringLiteral("PlaceholderPage"));
        routes.add(QStringLiteral("Host"), {placeholder, {}, {}});
        routes.add(QStringLiteral("Plain"), {placeholder, {}, {}});
        routes.add(QStringLiteral("Pane"), {placeholder, [this](const PageContext& context) {
                                                // Counts the states made, so the tests can tell a
                                                // page that was kept from one that was built again
                                                // with the same content.
                                                ++made;
                                                return new PaneState(context);
                                            }, {}});
        navigator.setEnvironment(platform.container.get(), &platform.notices, &routes);
        // Host is opened before any route reaches the pane, so the state has a current page to
        // belong to.
        navigator.replaceAll(Route(QStringLiteral("Host")));
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import Tavelin\nRoutePane { width: 300; height: 200 }", QUrl());
        pane.reset(qobject_cast<RoutePane*>(component.create()));
        if (!pane)
            qWarning() << component.errorString();
        pane->setNavigatorObject(&navigator);
    }

    // Null both when the pane has no state and when the state is of another type.
    PaneState* state() const { return dynamic_cast<PaneState*>(pane->screenState()); }

    TestPlatform platform;
    RouteTable routes;
    QmlNavigator navigator;
    QQmlEngine engine;
    // Declared after the navigator and the engine, so it is destroyed before them.
    std::unique_ptr<RoutePane> pane;
    int made = 0;
};

} // namespace

class RoutePaneTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void aRouteValueBuildsItsPageAndState()
    {
        Fixture f;
        f.pane->setRoute(paneRoute(QStringLiteral("Pane"), QStringLiteral("1")));
        QPointer<PaneState> first = f.state();
        QVERIFY(first);
        QCOMPARE(first->groupId, QStringLiteral("1"));
        QVERIFY(first->mounted());
        // The pane stands in no page here, so its state takes the id of the navigator's current
        // page. The pane opens no page of its own.
        QCOMPARE(first->pageId(), f.navigator.currentPage());
        QVERIFY(f.pane->pageItem());
        QCOMPARE(f.pane->pageItem()->parentItem(), f.pane.get());
        QCOMPARE(f.pane->pageItem()->size(), QSizeF(300, 200));
        QCOMPARE(f.pane->pageItem()->property("routeName").toString(), QStringLiteral("Pane"));

        // The same value keeps the page; another builds a fresh one.
        f.pane->setRoute(paneRoute(QStringLiteral("Pane"), QStringLiteral("1")));
        // Each paneRoute call makes a new QVariant, so the routes must be compared by value: an
        // equal one leaves the count at 1, and id "2" raises it to 2.
        QCOMPARE(f.made, 1);
        f.pane->setRoute(paneRoute(QStringLiteral("Pane"), QStringLiteral("2")));
        QCOMPARE(f.made, 2);
        QCOMPARE(f.state()->groupId, QStringLiteral("2"));
        QVERIFY(f.state()->mounted());
        QTRY_VERIFY(!first);  // disposed, then released with its page
        // The page follows later size changes too, not just the size the pane had when the page
        // was made.
        f.pane->setSize(QSizeF(500, 400));
        QCOMPARE(f.pane->pageItem()->size(), QSizeF(500, 400));
    }

    void droppingTheRouteUnmountsItsState()
    {
        Fixture f;
        f.pane->setRoute(paneRoute(QStringLiteral("Pane"), QStringLiteral("1")));
        QPointer<PaneState> state = f.state();
        // Attached after the first route is set, so the count covers the drop alone and one signal
        // is expected.
        QSignalSpy changes(f.pane.get(), &RoutePane::screenStateChanged);
        f.pane->setRoute(QVariant());
        // The state may already be deleted or may still await deletion; either will do, but one
        // that still exists must be unmounted.
        QVERIFY(!state.isNull() ? !state->mounted() : true);
        QCOMPARE(f.pane->screenState(), nullptr);
        QCOMPARE(f.pane->pageItem(), nullptr);
        QCOMPARE(changes.count(), 1);
    }

    void aRouteWithoutFactoryShowsItsPageAlone()
    {
        Fixture f;
        // A route without a factory still gets its page and its arguments; only the state is
        // missing, and the counter stays at 0.
        f.pane->setRoute(paneRoute(QStringLiteral("Plain"), QStringLiteral("7")));
        QVERIFY(f.pane->pageItem());
        QCOMPARE(f.pane->screenState(), nullptr);
        QCOMPARE(f.pane->pageItem()->property("routeArguments").toMap().value(QStringLiteral("id")).toString(),
                 QStringLiteral("7"));
        QCOMPARE(f.made, 0);
    }

    void theHostingPageClosingUnmountsTheState()
    {
        Fixture f;
        f.pane->setRoute(paneRoute(QStringLiteral("Pane"), QStringLiteral("1")));
        QPointer<PaneState> state = f.state();
        f.navigator.open(QStringLiteral("Plain"));  // another page above: still mounted
        QVERIFY(state->mounted());
        // This closes Host, the page the pane belongs to. The pane itself still exists and keeps
        // its route, so the unmounting comes from the navigator's change and not from the pane
        // being destroyed.
        f.navigator.replaceAll(Route(QStringLiteral("Plain")));
        QVERIFY(state->mounted() == false);
    }

    // A pane made inside a page below the top one (a list page whose detail
    // pane appears while the detail pushed above it is still open) belongs to
    // the page it stands in: the pushed page closing leaves it mounted.
    void aPaneBelongsToThePageItStandsInNotToTheTopOne()
    {
        Fixture f;
        const PageId host = f.navigator.currentPage();
        QQuickItem hostItem;
        // The pane learns its page from the pageId property of an item it stands in, so a bare
        // item carrying that property is enough to act as the page.
        hostItem.setProperty("pageId", double(host));
        // Done before the route is set, so the host can already be found when the state is made.
        f.pane->setParentItem(&hostItem);
        f.navigator.open(QStringLiteral("Plain"));
        const PageId above = f.navigator.currentPage();

        f.pane->setRoute(paneRoute(QStringLiteral("Pane"), QStringLiteral("1")));
        QPointer<PaneState> state = f.state();
        QVERIFY(state);
        QCOMPARE(f.pane->hostPage(), host);
        // Had the pane taken the current page as its host, the state would belong to the page
        // closed here and would be unmounted.
        f.navigator.removePage(above);
        QVERIFY(state->mounted());
        // hostItem is a later local than the fixture and is destroyed first, so the pane is taken
        // out of it beforehand.
        f.pane->setParentItem(nullptr);
    }

    void thePaneGoingAwayUnmountsTheState()
    {
        Fixture f;
        f.pane->setRoute(paneRoute(QStringLiteral("Pane"), QStringLiteral("1")));
        QPointer<PaneState> state = f.state();
        bool unmounted = false;
        // Noted through the signal because the state is gone once reset() returns and can no
        // longer be asked. A state deleted without being unmounted first would leave the flag
        // false.
        QObject::connect(state.data(), &ScreenState::mountedChanged, [&] { unmounted = !state->mounted(); });
        f.pane.reset();
        QVERIFY(unmounted);
        // No event loop runs in between, so destroying the pane has to delete the state directly
        // and not leave it for later.
        QVERIFY(state.isNull());
    }
};

QTEST_MAIN(RoutePaneTest)
#include "tst_route_pane.moc"
