// The QML view of the navigation stack mirrors every operation of the
// navigator, keeps the pages below the top alive, and drops closed pages.
#include "console_capture.h"
#include "core/layout/master_detail_layout.h"
#include "core/navigation/page_stack_view.h"
#include "core/navigation/qml_navigator.h"
#include "core/navigation/route_table.h"
#include "core/navigation/screen_state.h"
#include "test_platform.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

namespace {
// Holds what a push completes with. An empty result means the push is still waiting, while an
// engaged one holding an invalid QVariant means it ended with no value, so the tests compare
// against std::optional<QVariant>(QVariant()) and not against nullopt.
struct PushProbe
{
    std::optional<QVariant> result;
    // Callers drop the returned task: a QCoro task starts at once and keeps running without its
    // handle, so the push has been issued by the time run() returns. The coroutine writes through
    // this when it resumes, so the probe has to outlive the wait.
    QCoro::Task<> run(Navigator& navigator, Route route) { result = co_await navigator.push(std::move(route)); }
};

class PageState : public ScreenState
{
public:
    using ScreenState::ScreenState;
};

// A view over a navigator whose routes all show the placeholder page;
// "WithState" pages also get a screen state.
struct Fixture
{
    // Sets up the navigator and the view but does not join them. Each test calls setNavigator
    // itself, which lets some of them open pages before there is a view to show them.
    Fixture()
    {
        routes.add(QStringLiteral("A"), {route_table::moduleComponent(QStringLiteral("PlaceholderPage")), {}, {}});
        routes.add(QStringLiteral("B"), {route_table::moduleComponent(QStringLiteral("PlaceholderPage")), {}, {}});
        routes.add(QStringLiteral("WithState"),
                   {route_table::moduleComponent(QStringLiteral("PlaceholderPage")), [this](const PageContext& context) {
                        // The state is created without a parent; the page it is made for becomes
                        // its parent later, and that decides how long it lives. lastState only
                        // watches it and turns null once it is deleted.
                        lastState = new PageState(context.container, context.navigator, context.notices);
                        return lastState.data();
                    }, {}});
        // The table is passed by address, so a route added after this call is still found;
        // pageTakesWhatItRequires relies on that for its Custom route.
        navigator.setEnvironment(platform.container.get(), &platform.notices, &routes);
        // Has to come before the component below, or its "import Tavelin" would not resolve.
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine);
        component.setData("import Tavelin\nPageStackView { width: 400; height: 300 }", QUrl());
        view.reset(qobject_cast<PageStackView*>(component.create()));
        if (!view)
            qWarning() << component.errorString();
    }

    // Null when no page could be made for the route, which is how a refused page is recognised
    // below.
    QQuickItem* top() const { return view->currentItem(); }

    // Member order matters because destruction runs backwards: the view goes before the engine
    // that created it and the navigator it follows, and the navigator goes before the table and
    // platform it points to.
    TestPlatform platform;
    RouteTable routes;
    QmlNavigator navigator;
    QQmlEngine engine;
    std::unique_ptr<PageStackView> view;
    QPointer<PageState> lastState;
};
} // namespace

class PageStackViewTest : public QObject
{
    Q_OBJECT
private slots:
    // Qt Quick Controls takes its style once, before the first QML that imports it is loaded.
    // initTestCase runs ahead of every test function and so ahead of any Fixture.
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void pagesOpenedBeforeTheViewShowAtOnce()
    {
        Fixture f;
        f.navigator.replaceAll(Route(QStringLiteral("A")));
        f.navigator.open(QStringLiteral("B"), {{QStringLiteral("code"), QStringLiteral("ABCD1234")}});
        // Both pages are already on the stack, so the view has to build its items from the
        // navigator's present content and cannot wait for change signals.
        f.view->setNavigator(&f.navigator);
        QCOMPARE(f.view->stackItems().size(), 2);
        QCOMPARE(f.top()->property("routeName").toString(), QStringLiteral("B"));
        QCOMPARE(f.top()->property("routeArguments").toMap().value(QStringLiteral("code")).toString(),
                 QStringLiteral("ABCD1234"));
        QVERIFY(f.top()->isVisible());
        // stackItems() runs from the bottom up: first() is A, covered by B and therefore hidden,
        // and no slide is needed to get there.
        QVERIFY(!f.view->stackItems().first()->isVisible());
    }

    void pushSlidesInAndPopGivesTheResultBack()
    {
        Fixture f;
        f.view->setNavigator(&f.navigator);
        f.navigator.replaceAll(Route(QStringLiteral("A")));
        // QPointer and not a plain pointer, since the tests ask later whether the item has been
        // deleted.
        QPointer<QQuickItem> first = f.top();

        PushProbe probe;
        // No event loop turn is needed between the push and the next line: the new item is already
        // the current one when run() returns, even though its slide has only begun.
        probe.run(f.navigator, Route(QStringLiteral("B")));
        QPointer<QQuickItem> second = f.top();
        QVERIFY(second != first);
        QVERIFY(f.view->busy());
        QVERIFY(first->isVisible());  // still seen under the incoming page
        QTRY_VERIFY(!f.view->busy());
        QVERIFY(!first->isVisible());
        QVERIFY(second->isVisible());
        // The resting values after the slide. An animation that stopped short would leave the page
        // shifted or partly transparent although busy() is already false.
        QCOMPARE(second->opacity(), 1.0);
        QCOMPARE(second->x(), 0.0);

        // The value given here is what co_await returns in PushProbe::run, taking result from
        // empty to "done". It is read after the flush, so the test does not depend on the
        // coroutine resuming inside popWith.
        f.navigator.popWith(QStringLiteral("done"));
        flushQueuedCalls();
        QCOMPARE(probe.result, std::optional<QVariant>(QStringLiteral("done")));
        QCOMPARE(f.top(), first.data());
        QVERIFY(first->isVisible());
        QTRY_VERIFY(second.isNull());  // dropped once it has slid out
    }

    void replaceWithoutTransitionDropsTheOldPageAtOnce()
    {
        Fixture f;
        f.view->setNavigator(&f.navigator);
        f.navigator.replaceAll(Route(QStringLiteral("A")));
        PushProbe probe;
        probe.run(f.navigator, Route(QStringLiteral("B")));
        QPointer<QQuickItem> replaced = f.top();
        // Lets the slide of the push finish first, so that the busy() check after replace speaks
        // of the replacement alone.
        QTRY_VERIFY(!f.view->busy());

        f.navigator.replace(Route(QStringLiteral("A")), Transition::None);
        flushQueuedCalls();
        QVERIFY(!f.view->busy());
        QVERIFY(!replaced->isVisible());
        // Objects released with deleteLater() go away when their DeferredDelete event is handled.
        // Sending those events by hand, with no waiting, shows that the replaced page was already
        // scheduled for deletion and was not held back for an animation.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(replaced.isNull());
        // The push of the replaced page still completes, with an invalid QVariant. Were it left
        // waiting, result would be nullopt and the comparison would fail.
        QCOMPARE(probe.result, std::optional<QVariant>(QVariant()));
        QCOMPARE(f.view->stackItems().size(), 2);
        QCOMPARE(f.top()->property("routeName").toString(), QStringLiteral("A"));
    }

    // Removing a page below the top keeps the other pages' items (and so
    // their state) and completes the removed page's result with none.
    void removingAPageKeepsTheOthers()
    {
        Fixture f;
        f.view->setNavigator(&f.navigator);
        f.navigator.replaceAll(Route(QStringLiteral("A")));
        PushProbe middle;
        middle.run(f.navigator, Route(QStringLiteral("B")));
        // The id has to be taken while B is on top, because currentPage() moves on to the next
        // page as soon as one is opened.
        const PageId middleId = f.navigator.currentPage();
        QPointer<QQuickItem> middleItem = f.top();
        f.navigator.open(QStringLiteral("A"));
        QPointer<QQuickItem> topItem = f.top();
        QTRY_VERIFY(!f.view->busy());

        // The stack goes from A, B, A to A, A. The top item is compared by pointer below, so a
        // view that rebuilt the upper page, and lost its state, would fail even though the route
        // shown is the same.
        f.navigator.removePage(middleId);
        flushQueuedCalls();
        QCOMPARE(middle.result, std::optional<QVariant>(QVariant()));
        QCOMPARE(f.top(), topItem.data());
        QVERIFY(topItem->isVisible());
        QCOMPARE(f.view->stackItems().size(), 2);
        QTRY_VERIFY(middleItem.isNull());

        // Removing the active page shows the one below without animation.
        f.navigator.removePage(f.navigator.currentPage());
        // Checked right after the call with no waiting in between, so a transition that had merely
        // started would be caught. The stack is down from two pages to one.
        QVERIFY(!f.view->busy());
        QCOMPARE(f.view->stackItems().size(), 1);
        QVERIFY(f.top()->isVisible());
    }

    void replaceAllLeavesOnePage()
    {
        Fixture f;
        f.view->setNavigator(&f.navigator);
        f.navigator.replaceAll(Route(QStringLiteral("A")));
        // Neither open is waited for, so the following replaceAll meets a stack of three whose
        // last page may still be sliding in.
        f.navigator.open(QStringLiteral("B"));
        f.navigator.open(QStringLiteral("B"));
        QList<QPointer<QQuickItem>> old;
        for (auto* item : f.view->stackItems())
            old << item;

        f.navigator.replaceAll(Route(QStringLiteral("A")));
        // The old items leave the list during the call itself, while their deletion may come
        // later, which is why that part is waited for.
        QCOMPARE(f.view->stackItems().size(), 1);
        QCOMPARE(f.navigator.depth(), 1);
        QTRY_VERIFY(std::all_of(old.begin(), old.end(), [](const auto& item) { return item.isNull(); }));
        QVERIFY(f.top()->isVisible());
    }

    void pageStateLivesAndDiesWithItsPage()
    {
        Fixture f;
        f.view->setNavigator(&f.navigator);
        f.navigator.replaceAll(Route(QStringLiteral("A")));
        f.navigator.open(QStringLiteral("WithState"));
        // The factory runs inside open(), so the state exists as soon as that call returns.
        QVERIFY(f.lastState);
        QCOMPARE(f.lastState->pageId(), f.navigator.currentPage());
        // Being a child of the page item ties the state to it: deleting the item deletes the
        // state, with no separate clean-up.
        QCOMPARE(f.lastState->parent(), f.top());
        QVERIFY(f.lastState->mounted());
        QPointer<PageState> state = f.lastState;

        f.navigator.pop();
        // The state is unmounted during pop() but not yet deleted, so work still holding it can
        // look at mounted(). The deletion follows once the event loop runs.
        QVERIFY(!state->mounted());  // running work stops at its next check
        QTRY_VERIFY(state.isNull());
    }

    void backIsRefusedOnBlockedAndSinglePages()
    {
        Fixture f;
        f.view->setNavigator(&f.navigator);
        f.navigator.replaceAll(Route(QStringLiteral("A")));
        QVERIFY(!f.navigator.canGoBack());
        // With a depth of 1 there is nothing to go back to, so back() returns false and the last
        // page stays.
        QVERIFY(!f.navigator.back());

        f.navigator.open(QStringLiteral("B"));
        QVERIFY(f.navigator.canGoBack());
        // The block is set for one page by its id and affects both the question (canGoBack) and
        // the act (back). A refused back leaves the depth at 2 and the page active; lifting the
        // block lets the same call bring it to 1.
        f.navigator.setPageBackBlocked(f.navigator.currentPage(), true);
        QVERIFY(!f.navigator.canGoBack());
        QVERIFY(!f.navigator.back());
        QCOMPARE(f.navigator.depth(), 2);
        QVERIFY(f.navigator.isPageActive(f.navigator.currentPage()));

        f.navigator.setPageBackBlocked(f.navigator.currentPage(), false);
        QVERIFY(f.navigator.back());
        QCOMPARE(f.navigator.depth(), 1);
    }

    // A page takes its values as required properties; one it does not get,
    // or of the wrong type, leaves no page and says why on the console.
    void pageTakesWhatItRequires_data()
    {
        // body goes between the braces of an Item, route picks whose state factory the page gets,
        // shown says whether a page results, and console is a text to be found in the output. An
        // empty console means that nothing at all may be logged.
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("route");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("console");

        QTest::newRow("state, page id and navigator given")
            << QByteArray("required property QtObject screenState; required property int pageId; "
                          "required property QmlNavigator navigator")
            << "WithState" << true << "";
        // "Typed" is not in the fixture's table; it tells the test to register the page through
        // its argument struct. The QML type starts in lower case because it is a value type.
        QTest::newRow("typed arguments given")
            << QByteArray("required property masterDetailPageArgs args; "
                          "readonly property var shownItem: args.item")
            << "Typed" << true << "";
        // Route A has no state factory, so nothing fills the required property and the page cannot
        // be created.
        QTest::newRow("a state the route does not make")
            << QByteArray("required property QtObject screenState") << "A" << false
            << "Required property screenState was not initialized";
        // Here a state does exist, but it is a PageState and cannot be assigned to a
        // LoginScreenState property.
        QTest::newRow("a state of another type")
            << QByteArray("required property LoginScreenState screenState") << "WithState" << false
            << "[Navigator] cannot show Custom";
        QTest::newRow("a value the view does not give")
            << QByteArray("required property string title") << "A" << false
            << "Required property title was not initialized";
    }

    void pageTakesWhatItRequires()
    {
        QFETCH(QByteArray, body);
        QFETCH(QString, route);
        QFETCH(bool, shown);
        QFETCH(QString, console);

        // Declared before the fixture so that the page's file is still on disk for as long as the
        // view and its engine exist.
        QTemporaryDir dir;
        QFile file(dir.filePath(QStringLiteral("Custom.qml")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("import QtQuick\nimport Tavelin\nItem { " + body + " }\n");
        // Closing writes out the buffered text; the engine opens the file by its URL and would
        // otherwise find it empty or cut short.
        file.close();
        const QUrl url = QUrl::fromLocalFile(file.fileName());

        Fixture f;
        const RouteDefinition* definition = f.routes.find(route);
        // The typed add takes no name: the struct brings its own route, so the test opens
        // detailRoute in that case and "Custom" in the others. The definition looked up above is
        // used in the second branch alone.
        if (route == "Typed")
            f.routes.add<MasterDetailPageArgs>(url);
        else
            f.routes.add(QStringLiteral("Custom"), {url, definition->createState, {}});
        const QString name = route == "Typed" ? MasterDetailLayoutState::detailRoute : QStringLiteral("Custom");
        f.view->setNavigator(&f.navigator);
        // Started after the setup and just before the page is created, so the captured lines come
        // from showing this page.
        ConsoleCapture lines;
        // The arguments are sent in every row. A page that does not ask for them must still be
        // shown without a message, as the first row checks.
        f.navigator.replaceAll(Route(name, routes::to(MasterDetailPageArgs{7, nullptr}).arguments));

        QCOMPARE(f.top() != nullptr, shown);
        if (console.isEmpty())
            QVERIFY2(lines.lines.isEmpty(), qPrintable(lines.lines.join('\n')));
        else
            QVERIFY2(lines.contains(console), qPrintable(lines.lines.join('\n')));
        // The 7 has travelled from the struct into the route's argument map, back into a struct
        // for the page, and through args.item into the page's own property.
        if (route == "Typed")
            QCOMPARE(f.top()->property("shownItem"), QVariant(7));
        if (route == "WithState" && shown)
            QCOMPARE(f.top()->property("screenState").value<QObject*>(), f.lastState.data());
        if (route == "WithState" && !shown)
            QTRY_VERIFY(!f.lastState);  // the state went with the page
    }

    void unknownRouteShowsThePlaceholderWithItsName()
    {
        Fixture f;
        f.view->setNavigator(&f.navigator);
        f.navigator.replaceAll(Route(QStringLiteral("NoSuchScreen")));
        // Nothing is registered under this name, yet a page appears and the stack does not stay
        // empty.
        QVERIFY(f.top());
        QCOMPARE(f.top()->property("routeName").toString(), QStringLiteral("NoSuchScreen"));
    }

    // A page pushed while a focused popup is open (a dialog that opens a
    // page and closes) gets the keyboard once the popup has closed, so that
    // Escape and its keys reach it; a page pushed with no popup keeps it.
    void aPageOpenedFromAClosingPopupGetsTheKeyboard()
    {
        Fixture f;
        QQuickWindow window;
        window.resize(400, 300);
        // The app's stack sits inside a focus scope (its shortcuts).
        QQmlComponent scopeComponent(&f.engine);
        scopeComponent.setData("import QtQuick\nFocusScope { width: 400; height: 300; focus: true }", QUrl());
        std::unique_ptr<QQuickItem> scope(qobject_cast<QQuickItem*>(scopeComponent.create()));
        QVERIFY(scope);
        scope->setParentItem(window.contentItem());
        f.view->setParentItem(scope.get());
        // Active focus needs an unbroken chain: the scope is focused in the window, the view in
        // the scope and the page in the view. Without this call the chain would end at the scope.
        f.view->setFocus(true);
        f.navigator.replaceAll(Route(QStringLiteral("A")));
        f.view->setNavigator(&f.navigator);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Activation is up to the window system and arrives later, and no item has active focus
        // until then, hence the waiting check that follows.
        window.requestActivate();
        QTRY_VERIFY(f.top()->hasActiveFocus());

        QQmlComponent popupComponent(&f.engine);
        popupComponent.setData("import QtQuick.Controls\n"
                               "Popup { focus: true; modal: true; width: 100; height: 100\n"
                               "        Button { focus: true; text: 'x' } }",
                               QUrl());
        std::unique_ptr<QObject> popup(popupComponent.create());
        QVERIFY2(popup, qPrintable(popupComponent.errorString()));
        // A popup made from C++ has no visual parent and so no window to open in; the content item
        // supplies both.
        popup->setProperty("parent", QVariant::fromValue(window.contentItem()));
        QMetaObject::invokeMethod(popup.get(), "open");
        // opened turns true after the enter transition, so the popup surely holds the keyboard
        // before the page is pushed.
        QTRY_VERIFY(popup->property("opened").toBool());
        QVERIFY(!f.top()->hasActiveFocus());

        // The order is the point of this case: B arrives while the popup has the focus and cannot
        // take it yet, so the view has to hand it over after the close.
        f.navigator.open(QStringLiteral("B"));
        QMetaObject::invokeMethod(popup.get(), "close");
        QTRY_VERIFY(!popup->property("visible").toBool());
        QTRY_VERIFY(!f.view->busy());
        QCOMPARE(f.top()->property("routeName").toString(), QStringLiteral("B"));
        QTRY_VERIFY(f.top()->hasActiveFocus());

        f.navigator.open(QStringLiteral("A"));
        QTRY_VERIFY(!f.view->busy());
        QTRY_VERIFY(f.top()->hasActiveFocus());

        // A focused control of the page that goes away (a bar's close
        // button) leaves the keyboard with the page, not with nobody.
        QQmlComponent buttonComponent(&f.engine);
        buttonComponent.setData("import QtQuick.Controls\nButton { text: 'x' }", QUrl());
        auto* button = qobject_cast<QQuickItem*>(buttonComponent.create());
        QVERIFY(button);
        button->setParentItem(f.top());
        button->forceActiveFocus();
        QVERIFY(button->hasActiveFocus());
        // create() leaves ownership with the caller and setParentItem sets only the visual parent,
        // so the button is deleted here by hand while it holds the focus.
        delete button;
        QTRY_VERIFY(f.top()->hasActiveFocus());
        popup.reset();
        // The view belongs to the fixture and outlives both the scope and the window, which are
        // destroyed first as later locals. The visual links are undone beforehand so that no item
        // is left inside a parent that is going away.
        f.view->setParentItem(nullptr);
        scope->setParentItem(nullptr);
    }
};

QTEST_MAIN(PageStackViewTest)
#include "tst_page_stack_view.moc"
