// The sidebar preference, the app's shortcuts and its scroll behaviour.
#include "core/layout/app_shortcuts.h"
#include "core/layout/desktop_scroll_behavior.h"
#include "core/layout/nav_rail_expanded_provider.h"
#include "test_platform.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickView>
#include <QQuickStyle>
#include <QSignalSpy>
#include <QTest>

namespace {
// Runs a task to its end without a waiting loop. The lambda is a coroutine that starts at once,
// owns the task through its by-value parameter and writes the answer through the reference;
// flushing the queue lets a suspended task resume. A task that has still not finished reads as
// false.
bool runBool(QCoro::Task<bool> task)
{
    std::optional<bool> result;
    [](QCoro::Task<bool> t, std::optional<bool>& out) -> QCoro::Task<> { out = co_await std::move(t); }(std::move(task),
                                                                                                     result);
    flushQueuedCalls();
    return result.value_or(false);
}
} // namespace

class LayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void savedSidebarFlag_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("true") << QVariant(true) << true;
        QTest::newRow("false") << QVariant(false) << false;
        QTest::newRow("true as settings text") << QVariant(QStringLiteral("true")) << true;
        QTest::newRow("other text") << QVariant(QStringLiteral("yes")) << false;
        QTest::newRow("nothing stored") << QVariant() << false;
    }
    void savedSidebarFlag()
    {
        QFETCH(QVariant, stored);
        QFETCH(bool, expected);
        MemoryPreferenceStore preferences;
        // The invalid variant stands for a missing key, so nothing is written and the loader meets
        // an empty store.
        if (stored.isValid())
            preferences.setValue(QStringLiteral("nav_rail_expanded"), stored);
        QCOMPARE(runBool(nav_rail_expanded_provider::loadSavedNavRailExpanded(preferences)), expected);
    }

    void sidebarFlagChangesAtOnceAndIsStored()
    {
        TestPlatform platform;
        QCOMPARE(platform.container->read(nav_rail_expanded_provider::navRailExpandedProvider).value(), false);

        // A second platform is needed because the first has already read the provider, and an
        // override is accepted only before the first read.
        TestPlatform saved;
        saved.container->override(nav_rail_expanded_provider::initialNavRailExpandedProvider, std::make_shared<bool>(true));
        auto& notifier = saved.container->read(nav_rail_expanded_provider::navRailExpandedProvider);
        QVERIFY(notifier.value());
        QSignalSpy changed(&notifier, &NavRailExpandedNotifier::valueChanged);
        // The returned task is held but not awaited. The checks below therefore prove that value,
        // signal and stored flag have all changed by the time the call returns, with no event loop
        // in between.
        auto toggled = notifier.toggle();
        QVERIFY(!notifier.value());
        QCOMPARE(changed.count(), 1);
        QCOMPARE(saved.preferences->values.value(QStringLiteral("nav_rail_expanded")), QVariant(false));
        auto set = notifier.set(true);
        QCOMPARE(saved.preferences->values.value(QStringLiteral("nav_rail_expanded")), QVariant(true));
    }

    // Control+F raises the search intent (again while held), Escape the
    // dismiss intent, from any page inside the wrapper.
    void shortcutsRaiseTheirIntents()
    {
        QQuickView view;
        view.engine()->addImportPath(QStringLiteral("qrc:/qt/qml"));
        view.setInitialProperties({});
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/AppShortcuts.qml")));
        QCOMPARE(view.status(), QQuickView::Ready);
        view.resize(300, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.rootObject()->forceActiveFocus();
        const int typeId = qmlTypeId("Tavelin", 1, 0, "AppShortcutsBus");
        // The bus is fetched from the view's own engine, so the spies listen to the very instance
        // that the QML shortcuts use.
        auto* bus = view.engine()->singletonInstance<AppShortcutsBus*>(typeId);
        QVERIFY(bus);
        QSignalSpy search(bus, &AppShortcutsBus::searchRequested);
        QSignalSpy dismiss(bus, &AppShortcutsBus::dismissRequested);

        QTest::keyClick(&view, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(search.count(), 1);
        // A press without a release keeps the key down, and the next event is built by hand
        // because its last argument marks it as an auto-repeat.
        QTest::sendKeyEvent(QTest::Press, &view, Qt::Key_F, QString(), Qt::ControlModifier);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_F, Qt::ControlModifier, QStringLiteral("f"), true);
        QCoreApplication::sendEvent(&view, &repeat);
        QVERIFY2(search.count() >= 2, qPrintable(QString::number(search.count())));
        // The count is remembered here so that the last check is relative: F without Control must
        // add nothing, whatever the repeat added.
        const int afterRepeat = search.count();
        QTest::keyClick(&view, Qt::Key_Escape);
        QCOMPARE(dismiss.count(), 1);
        QTest::keyClick(&view, Qt::Key_F);
        QCOMPARE(search.count(), afterRepeat);
    }

    void scrollAreasScrollByDragging()
    {
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\nItem { Flickable { objectName: 'f'; interactive: false } }", QUrl());
        // The pointer owns the whole tree, so the flickable found below it stays valid until the
        // test ends.
        std::unique_ptr<QObject> root(component.create());
        auto* flickable = root->findChild<QQuickItem*>(QStringLiteral("f"));
        DesktopScrollBehavior behavior;
        QVERIFY(behavior.dragToScroll());
        QCOMPARE(behavior.dragDevices(), (QStringList{"touch", "mouse", "trackpad", "stylus"}));
        // The flickable starts with interactive set to false, so the true read afterwards can only
        // come from apply.
        QVERIFY(behavior.apply(flickable));
        QCOMPARE(flickable->property("interactive"), QVariant(true));
        // A plain Item is not a scroll area and is refused, as is a null item. Both give false
        // instead of failing, so a caller can pass whatever it found.
        QVERIFY(!behavior.apply(qobject_cast<QQuickItem*>(root.get())));
        QVERIFY(!behavior.apply(nullptr));
    }
};

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
