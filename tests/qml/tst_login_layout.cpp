// The login page offscreen with its real state: the compact layout below 600
// logical pixels and the form card above, no QML warnings, and a notice
// shown in the window's notice host after Enter submits the empty form.
#include "core/config/app_env.h"
#include "main/app_root.h"
#include "test_platform.h"

#include "features/auth/presentation/screens/login_screen.h"

#include <QDir>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

// Runs the login page once narrow and once wide in a bare window, with no navigation shell around
// it. Each run builds the platform, the app and a QML engine, gives a hand-made screen state to
// the page and the app's notice area to the host, and lays both over the same window. The empty
// form is then submitted by key, and the notice that comes back is read from the app object that
// the state was built with.
class LoginLayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    void layoutByWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::newRow("compact 420") << 420 << false;
        QTest::newRow("wide 900") << 900 << true;
    }

    void layoutByWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);

        // The app reads its environment file before any page exists.
        AppEnv::loadFromText("API_BASE_URL=http://127.0.0.1:9/api/v1\n");
        TestPlatform platform;
        AppRoot app(platform.services);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        // The list is declared before the page is created, so warnings raised while it loads are
        // caught too. They go here instead of to the error stream and are printed if the last
        // check fails.
        QList<QQmlError> warnings;
        engine.setOutputWarningsToStandardError(false);
        connect(&engine, &QQmlEngine::warnings, this, [&](const QList<QQmlError>& list) { warnings << list; });

        // Declared before the page object, so it is destroyed after it: the page holds a plain
        // pointer to this state.
        LoginScreenState state(*platform.container, platform.navigator, *app.notices());
        QQuickWindow window;
        window.resize(width, 720);

        QQmlComponent page(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/LoginScreen.qml")));
        QVERIFY2(page.isReady(), qPrintable(page.errorString()));
        std::unique_ptr<QObject> object(page.createWithInitialProperties(
            {{QStringLiteral("screenState"), QVariant::fromValue(static_cast<QObject*>(&state))}}));
        auto* item = qobject_cast<QQuickItem*>(object.get());
        QVERIFY(item);
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(width, 720));

        QQmlComponent host(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/NoticeHost.qml")));
        std::unique_ptr<QObject> hostObject(host.createWithInitialProperties(
            {{QStringLiteral("noticeArea"), QVariant::fromValue(static_cast<QObject*>(app.notices()))}}));
        auto* hostItem = qobject_cast<QQuickItem*>(hostObject.get());
        QVERIFY(hostItem);
        hostItem->setParentItem(window.contentItem());
        hostItem->setSize(QSizeF(width, 720));

        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(item->property("wide").toBool(), wide);

        // Enter in a field submits, here with both fields empty.
        auto* passwordField = item->findChild<QQuickItem*>(QStringLiteral("passwordField"));
        QVERIFY(passwordField);
        // Key events go to the window's focus item, so the field needs the focus before Return is
        // sent.
        passwordField->forceActiveFocus();
        QTest::keyClick(&window, Qt::Key_Return);
        QTRY_VERIFY(app.notices()->showing());
        QCOMPARE(app.notices()->text(), login_screen::fillAllFieldsText);
        QTest::qWait(50);

        const QImage shot = window.grabWindow();
        QVERIFY(!shot.isNull());
        // The file name holds the width, so the two rows do not overwrite each other's picture.
        const QString dir = QDir::temp().filePath(QStringLiteral("tavelin-shots"));
        QDir().mkpath(dir);
        shot.save(dir + QStringLiteral("/login-offscreen-%1.png").arg(width));

        QStringList texts;
        for (const auto& warning : warnings)
            texts << warning.toString();
        // Checked last, so warnings from loading, submitting and drawing all count.
        QVERIFY2(warnings.isEmpty(), qPrintable(texts.join('\n')));
    }
};

QTEST_MAIN(LoginLayoutTest)
#include "tst_login_layout.moc"
