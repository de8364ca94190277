// The splash page builds its optional-update dialog only when the update is
// offered: none exists before; then it opens with the version, and closing
// it lets the start go on.
#include "session_fixture.h"
#include "test_platform.h"
#include "core/navigation/app_routes.h"
#include "features/auth/presentation/auth_layer_backend.h"
#include "features/auth/presentation/screens/splash_screen.h"
#include "main/app_root.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QSignalSpy>
#include <QTest>

namespace {
// Answers the version check with an update that is optional and not forced, the one case in which
// the page has to offer a dialog and still let the start continue.
class OptionalUpdateBackend : public AuthLayerBackend
{
public:
    using AuthLayerBackend::AuthLayerBackend;
    QCoro::Task<std::optional<AppVersionStatus>> checkVersion() override
    {
        co_return AppVersionStatus{.forced = false, .optional = true, .latestVersion = "1.2.0"};
    }
};

// The QML engine may add a suffix to the class name of a type written in QML, so the search
// compares the start of the name only. It covers all descendants and gives null while no dialog
// exists.
QObject* updateDialog(QQuickItem* page)
{
    for (auto* object : page->findChildren<QObject*>()) {
        if (QString::fromLatin1(object->metaObject()->className()).startsWith(QLatin1String("OptionalUpdateDialog")))
            return object;
    }
    return nullptr;
}
} // namespace

class SplashDialogTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void updateDialogIsBuiltWhenOfferedAndLetsTheStartGoOn()
    {
        FakeApiServer server;
        QVERIFY(server.start());
        SessionFixture::useApi(server.baseUrl() + QStringLiteral("/api/v1"));
        TestPlatform platform;
        // Set before the state is built from the container, so no other backend can be read first.
        platform.container->overrideWith(auth_backend::authBackendProvider,
                                         [](ProviderContainer& container) -> std::shared_ptr<AuthBackend> {
                                             return std::make_shared<OptionalUpdateBackend>(container);
                                         });
        const PageId pageId = platform.navigator.startWith(Route(routes::splash));
        SplashScreenState state(*platform.container, platform.navigator, platform.notices);
        state.setPageId(pageId);

        // Declared after the state, so the engine and the page are destroyed before the object
        // their bindings read.
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QQmlComponent component(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/SplashScreen.qml")));
        QVERIFY2(component.isReady(), qPrintable(component.errorString()));
        std::unique_ptr<QObject> object(
            component.createWithInitialProperties({{QStringLiteral("screenState"), QVariant::fromValue(&state)}}));
        auto* page = qobject_cast<QQuickItem*>(object.get());
        QVERIFY2(page, qPrintable(component.errorString()));
        QQuickWindow window;
        window.resize(900, 700);
        page->setParentItem(window.contentItem());
        page->setSize(QSizeF(900, 700));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The page is on screen but initState() has not run, so nothing has been offered yet.
        QVERIFY(!updateDialog(page));

        // The spy must listen before initState(), or an early signal would be missed.
        QSignalSpy requested(&state, &SplashScreenState::optionalUpdateRequested);
        state.initState();
        // Moves the test clock past the splash's minimum time instead of waiting for it.
        platform.clock->advance(SplashScreenState::minimumDuration);
        QTRY_COMPARE(requested.size(), 1);
        QObject* dialog = nullptr;
        // Each retry searches again, and the null check guards the property read until the dialog
        // exists.
        QTRY_VERIFY((dialog = updateDialog(page)) && dialog->property("opened").toBool());
        QCOMPARE(dialog->property("latestVersion").toString(), QStringLiteral("1.2.0"));
        // While the dialog is open the start must hold: no navigation yet.
        QVERIFY(platform.navigator.operations.isEmpty());

        // Escape closes it ("Nanti"); the start goes on to the login.
        QTest::keyClick(&window, Qt::Key_Escape);
        // Exactly one navigation, so closing the dialog does not start the app twice.
        QTRY_COMPARE(platform.navigator.operations.size(), 1);
        QCOMPARE(platform.navigator.operations.first().route.name, routes::login);
    }
};

QTEST_MAIN(SplashDialogTest)
#include "tst_splash_dialog.moc"
