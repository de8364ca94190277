// Every route of the app, built through its real factory over the test
// platform and the fake server, shown in the root view in a real window
// (offscreen) at a wide, a medium and a compact width. Any QML warning, a
// polish-time one included, and any console line fail the route.
#include "console_capture.h"
#include "qml_window.h"
#include "route_samples.h"
#include "session_fixture.h"

#include "core/layout/app_destinations.h"
#include "core/navigation/page_stack_view.h"
#include "features/group/presentation/screens/reading_detail_screen.h"
#include "main/app_root.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

using route_samples::appRouteNames;
using route_samples::sampleArguments;

class RoutesTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void everyDestinationHasARoute()
    {
        const QStringList names = appRouteNames();
        for (const auto& destination : app_destinations::appDestinations())
            QVERIFY2(names.contains(destination.builder().name), qPrintable(destination.builder().name));
    }

    void everyRouteShowsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("route");
        QTest::addColumn<int>("width");
        const QStringList names = appRouteNames();
        QVERIFY(names.size() > 20);
        for (const QString& name : names) {
            for (int width : {1300, 900, 400})
                QTest::addRow("%s at %d", qPrintable(name), width) << name << width;
        }
    }

    void everyRouteShowsWithoutWarnings()
    {
        QFETCH(QString, route);
        QFETCH(int, width);

        SessionFixture session;
        // The reading detail reports its opening and says so on the console;
        // a report still under way when the row's server goes fails there.
        session.server.onJson("POST", QStringLiteral("/api/v1/readings/opens"), 201, QJsonObject{{"message", "ok"}});
        AppRoot app(session.platform.services);
        ConsoleCapture console;
        MessageRecorder recorder;

        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQuickWindow window;
        window.resize(width, 800);
        QQmlComponent root(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/Main.qml")));
        QVERIFY2(root.isReady(), qPrintable(root.errorString()));
        std::unique_ptr<QObject> object(
            root.createWithInitialProperties({{QStringLiteral("app"), QVariant::fromValue(&app)}}));
        auto* rootItem = qobject_cast<QQuickItem*>(object.get());
        QVERIFY2(rootItem, qPrintable(root.errorString()));
        app.attachTheme(engine);
        rootItem->setParentItem(window.contentItem());
        rootItem->setSize(QSizeF(width, 800));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        app.navigator()->replaceAll(Route(route, sampleArguments(route)));
        auto* view = rootItem->findChild<PageStackView*>();
        QVERIFY(view);
        QTRY_VERIFY(!view->busy());
        QVERIFY2(view->currentItem(), qPrintable(console.lines.join('\n')));
        // A frame: polish, layout and render.
        QVERIFY(!window.grabWindow().isNull());
        QCoreApplication::processEvents();
        QVERIFY(!window.grabWindow().isNull());

        // A page in the app's frame hands the frame its navigator; without
        // it the rail and the drawer go nowhere and show the wrong role.
        if (auto* frame = qvariant_cast<QObject*>(view->currentItem()->property("shellState")))
            QVERIFY2(qvariant_cast<QObject*>(frame->property("navigator")), "the frame has no navigator");

        QVERIFY2(recorder.messages.isEmpty(), qPrintable(recorder.joined()));
        QStringList lines = console.lines;
        lines.removeIf([](const QString& line) {
            return line.startsWith(reading_detail_screen::savedLine) || line.startsWith(reading_detail_screen::failedLine);
        });
        QVERIFY2(lines.isEmpty(), qPrintable(lines.join('\n')));
    }
};

QTEST_MAIN(RoutesTest)
#include "tst_routes.moc"
