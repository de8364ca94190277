// The root view is built with the theme already attached: from its first
// evaluation its colours are those of the start theme, and nothing moves to
// them afterwards. It does not wait for the background steps.
#include "main/app_main.h"
#include "main/app_startup.h"
#include "core/config/app_env.h"
#include "core/navigation/page_stack_view.h"
#include "fake_api_server.h"
#include "core/theme/app_theme.h"
#include "test_platform.h"

#include <QQuickItem>
#include <QScopeGuard>
#include <QQuickStyle>
#include <QQuickView>
#include <QTest>

class RootViewTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        AppEnv::reset();
        AppEnv::loadFromText("API_BASE_URL=http://127.0.0.1:9/api/v1");
    }

    void rootViewStartsInTheStartTheme_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QColor>("surface");
        QTest::newRow("dark") << int(ThemeMode::Dark) << AppTheme::dark().scheme.surface;
        QTest::newRow("light") << int(ThemeMode::Light) << AppTheme::light().scheme.surface;
    }

    void rootViewStartsInTheStartTheme()
    {
        QFETCH(int, mode);
        QFETCH(QColor, surface);
        TestPlatform platform;
        QObject owner;
        QQuickView view;
        auto steps = app_main::defaultSteps(view, platform.services, owner);
        steps.runApp(ThemeMode(mode), false);

        auto* root = qobject_cast<QQuickItem*>(view.rootObject());
        QVERIFY(root);
        auto* background = root->property("background").value<QQuickItem*>();
        QVERIFY(background);
        // The surface fades only on a change of theme, never into the first one.
        QCOMPARE(background->property("color").value<QColor>(), surface);
        QTest::qWait(50);
        QCOMPARE(background->property("color").value<QColor>(), surface);
        view.setSource(QUrl());
    }

    // The tutorial manifest is fetched in the background: a server that
    // never answers it does not hold back the first page.
    void firstPageShowsWhileTheTutorialManifestIsWithheld()
    {
        FakeApiServer server;
        QVERIFY(server.start());
        server.on("GET", "/tutorials", [](const RecordedRequest&) { return FakeResponse::withheld(); });
        AppEnv::reset();
        AppEnv::loadFromText("API_BASE_URL=" + server.baseUrl().toUtf8());
        auto restoreEnv = qScopeGuard([] {
            AppEnv::reset();
            AppEnv::loadFromText("API_BASE_URL=http://127.0.0.1:9/api/v1");
        });

        TestPlatform platform;
        QObject owner;
        QQuickView view;
        auto steps = app_main::defaultSteps(view, platform.services, owner);
        steps.loadEnvironment = {};
        auto starting = app_startup::run(std::move(steps));
        QTRY_COMPARE(server.withheldCount(), 1);
        QTRY_VERIFY(view.rootObject());
        auto* pages = view.rootObject()->findChild<PageStackView*>();
        QVERIFY(pages);
        QTRY_VERIFY(pages->currentItem());
        QCOMPARE(server.countOf("GET", "/tutorials"), 1);
        view.setSource(QUrl());
    }
};

QTEST_MAIN(RootViewTest)
#include "tst_root_view.moc"
