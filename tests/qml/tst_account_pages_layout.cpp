// The WhatsApp verification, password creation and password change pages
// offscreen with their real states: every view and step at a compact, a
// medium and a wide width in both themes, without any QML warning; the
// views shown are the ones the state selects. Screenshots are written when
// TAVELIN_SHOT_DIR names a folder.
#include "fake_api_server.h"
#include "session_fixture.h"
#include "task_runner.h"
#include "test_platform.h"

#include "core/theme/app_theme_object.h"
#include "features/auth/data/services/auth_token_storage.h"
#include "features/auth/presentation/screens/change_password_screen.h"
#include "features/auth/presentation/screens/create_password_screen.h"
#include "features/auth/presentation/screens/wa_verify_screen.h"
#include "main/app_root.h"

#include <QDir>
#include <QJsonObject>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

using namespace std::chrono_literals;

namespace {

const QString phone = QStringLiteral("6281234567890");

// A request as the page would receive it from the server. The purpose is not set and keeps the
// default of WaVerifyInfo.
WaVerifyInfo pendingRequest()
{
    WaVerifyInfo info;
    info.status = QStringLiteral("pending");
    info.systemNumber = QStringLiteral("6281100009999");
    info.messageText = QStringLiteral("*TVL* Verifikasi nomor saya. Kode: *7890*");
    info.waUrl = QStringLiteral("https://wa.me/6281100009999");
    return info;
}

// A name that is not found counts as hidden, so a check for "not visible" also passes when the
// item was never created. isVisible takes the parents into account, so an item in a hidden view is
// hidden too.
bool visibleNamed(QQuickItem* root, const char* name)
{
    auto* item = root->findChild<QQuickItem*>(QString::fromLatin1(name));
    return item && item->isVisible();
}

} // namespace

// Builds each page directly from its QML file and a state object made by the test, without the
// app's navigation, so a view can be reached by preparing the state alone.
class AccountPagesLayoutTest : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QQuickStyle::setStyle(QStringLiteral("Material")); }

    // Crosses 9 views with 3 widths and 2 themes, 54 rows in all. The tag, such as
    // "wa-waiting-400-dark", also becomes the screenshot's file name, so it must stay unique and
    // usable as one.
    void everyViewShowsWithoutWarnings_data()
    {
        QTest::addColumn<QString>("view");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("dark");
        const QStringList views{"wa-instructions", "wa-waiting",     "wa-waiting-offline-hint", "wa-not-registered",
                                "wa-expired",      "create-password", "create-password-saving", "change-current",
                                "change-new"};
        for (const QString& view : views) {
            for (const int width : {400, 900, 1300}) {
                for (const bool dark : {false, true}) {
                    const QString tag = QStringLiteral("%1-%2-%3").arg(view).arg(width).arg(dark ? "dark" : "light");
                    QTest::newRow(qPrintable(tag)) << view << width << dark;
                }
            }
        }
    }

    // Runs in three parts: the fake server and platform are set up, the branch for the view's
    // prefix brings a state to the wanted point and stores a predicate in shows, and the common
    // end puts the page in a window and waits for that predicate. A new view needs a row above, a
    // branch that sets state, file and shows, and nothing more.
    void everyViewShowsWithoutWarnings()
    {
        QFETCH(QString, view);
        QFETCH(int, width);
        QFETCH(bool, dark);

        FakeApiServer server;
        server.start();
        // The API address is set from the running server before the platform and app are made.
        SessionFixture::useApi(server.baseUrl() + QStringLiteral("/api/v1"));
        QString status = QStringLiteral("pending");
        // The handler holds status by reference and reads it at each request, so the branches
        // below choose the answer by assigning it before the state starts checking. The value
        // "fail" is a signal within this test for a 500 reply and is never sent as a status.
        server.on("GET", "/api/v1/auth/wa-verify/status", [&status](const RecordedRequest&) {
            if (status == QLatin1String("fail"))
                return FakeResponse::json(500, QJsonObject{});
            return FakeResponse::json(200, QJsonObject{{"data", QJsonObject{{"status", status}}}});
        });
        // The reply is held back until releaseWithheld at the end, which keeps the page in its
        // saving view while it is looked at and photographed.
        server.on("POST", "/api/v1/auth/wa-verify/complete",
                  [](const RecordedRequest&) { return FakeResponse::withheld(FakeResponse::json(500, QJsonObject{})); });
        server.onJson("POST", "/api/v1/user/password/verify", 200, QJsonObject{});

        TestPlatform platform;
        // Stored before AppRoot is built, so the token is there from the app's first read.
        platform.secureStore->entries.insert(AuthTokenStorage::tokenKey, QStringLiteral("layout-token"));
        AppRoot app(platform.services);
        QQmlEngine engine;
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
        QList<QQmlError> warnings;
        // The warnings go to the list through the connection below instead of the error output, so
        // that they can fail the test at its end.
        engine.setOutputWarningsToStandardError(false);
        connect(&engine, &QQmlEngine::warnings, this, [&](const QList<QQmlError>& list) { warnings << list; });

        // The state in the view asked for.
        std::unique_ptr<ScreenState> state;
        QString file;
        // Each branch sets it; it runs after the branch has ended, so the lambdas capture their
        // values by copy.
        std::function<bool(QQuickItem*)> shows;
        if (view.startsWith(QLatin1String("wa-"))) {
            file = QStringLiteral("WaVerifyScreen");
            // False for the instructions view alone: the other four start as a page the user has
            // come back to.
            const bool resumed = view != QLatin1String("wa-instructions");
            // Must be decided before initState, which may ask the server at once. The plain
            // waiting view keeps "pending".
            if (view == QLatin1String("wa-not-registered"))
                status = QStringLiteral("not_registered");
            else if (view == QLatin1String("wa-expired"))
                status = QStringLiteral("expired");
            else if (view == QLatin1String("wa-waiting-offline-hint"))
                status = QStringLiteral("fail");
            auto* wa = new WaVerifyScreenState(*platform.container, platform.navigator, *app.notices(), phone,
                                               pendingRequest(), resumed);
            state.reset(wa);
            wa->initState();
            // Waits out the first status check, so the view is settled before the page is made; if
            // no check was started it passes at once.
            QTRY_VERIFY(!wa->checking());
            if (view == QLatin1String("wa-waiting-offline-hint")) {
                // The fake clock is moved 121 seconds on and the app resumed, so a wait of over
                // two minutes takes no real time. The hint and the end of the check are then
                // awaited separately, and the 500 replies leave the state offline.
                platform.clock->setNow(platform.clock->now().addSecs(121));
                platform.lifecycle->resume();
                QTRY_VERIFY(wa->longWaitHintShown());
                QTRY_VERIFY(!wa->checking());
                QVERIFY(wa->offline());
            }
            // The two ending statuses, not registered and expired, share endView.
            const char* shown = !resumed ? "instructionsView" : (view.contains(QLatin1String("waiting")) ? "waitingView" : "endView");
            // The comparisons work both ways: the offline line and the long-wait hint must show in
            // the hint view and must be hidden in the other four.
            shows = [shown, view](QQuickItem* item) {
                return visibleNamed(item, shown) &&
                       visibleNamed(item, "offlineLine") == view.endsWith(QLatin1String("hint")) &&
                       visibleNamed(item, "longWaitHint") == view.endsWith(QLatin1String("hint"));
            };
        } else if (view.startsWith(QLatin1String("create-"))) {
            file = QStringLiteral("CreatePasswordScreen");
            auto* create = new CreatePasswordScreenState(*platform.container, platform.navigator, *app.notices(),
                                                         phone, WaVerifyPurpose::Register);
            state.reset(create);
            // Saving and error are opposite cases of one page. Equal passwords start a request
            // that stays open, while the other case runs a save with "12345" and no confirmation
            // to its end and expects the error label.
            if (view.endsWith(QLatin1String("saving"))) {
                create->setPassword(QStringLiteral("rahasia"));
                create->setConfirmation(QStringLiteral("rahasia"));
                // Started without waiting for its end, as the withheld reply would keep it from
                // finishing; the test waits for saving instead.
                create->submit();
                QTRY_VERIFY(create->saving());
            } else {
                create->setPassword(QStringLiteral("12345"));
                // Run to completion here, so the outcome is in the state before the page is built.
                runTask(create->save());
            }
            const bool saving = view.endsWith(QLatin1String("saving"));
            shows = [saving](QQuickItem* item) { return visibleNamed(item, "errorLabel") != saving; };
        } else {
            file = QStringLiteral("ChangePasswordScreen");
            auto* change = new ChangePasswordScreenState(*platform.container, platform.navigator, *app.notices(), phone);
            state.reset(change);
            // The new-password step is reached by verifying the current password, which the fake
            // server accepts with a 200. Without this the state stays on the current-password
            // step.
            if (view == QLatin1String("change-new")) {
                change->setCurrentPassword(QStringLiteral("lama123"));
                runTask(change->verifyCurrentPassword());
                QVERIFY(change->currentVerified());
            }
            const char* step = view == QLatin1String("change-new") ? "newStep" : "currentStep";
            shows = [step](QQuickItem* item) { return visibleNamed(item, step); };
        }

        QQuickWindow window;
        window.resize(width, 800);
        QQmlComponent page(&engine, QUrl(QStringLiteral("qrc:/qt/qml/Tavelin/%1.qml").arg(file)));
        QVERIFY2(page.isReady(), qPrintable(page.errorString()));
        // The state is passed as an initial property so that the page's bindings find it on their
        // first evaluation; set afterwards, they would first run without it and could warn. The
        // page is declared after the state and is therefore destroyed first.
        std::unique_ptr<QObject> object(page.createWithInitialProperties(
            {{QStringLiteral("screenState"), QVariant::fromValue(static_cast<QObject*>(state.get()))}}));
        auto* item = qobject_cast<QQuickItem*>(object.get());
        QVERIFY2(item, qPrintable(page.errorString()));
        // The module's types exist once a page of it was made.
        app.attachTheme(engine);
        auto* theme = engine.singletonInstance<AppThemeObject*>(qmlTypeId("Tavelin", 1, 0, "Theme"));
        QVERIFY(theme);
        // 2 selects dark and 1 light. It is set before the window is shown, so the first frame
        // already has the wanted theme.
        theme->setMode(dark ? 2 : 1);
        item->setParentItem(window.contentItem());
        item->setSize(QSizeF(width, 800));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QTRY_VERIFY(shows(item));

        // Grabbed in each run, even when no screenshot is kept: it forces a rendered frame and so
        // brings out warnings that loading alone would not.
        const QImage shot = window.grabWindow();
        QVERIFY(!shot.isNull());
        if (const QString dir = qEnvironmentVariable("TAVELIN_SHOT_DIR"); !dir.isEmpty())
            shot.save(QDir(dir).filePath(QString::fromLatin1(QTest::currentDataTag()) + QStringLiteral(".png")));

        QStringList texts;
        for (const auto& warning : warnings)
            texts << warning.toString();
        // Checked last, so warnings from creation, layout, the theme change and drawing are all
        // included.
        QVERIFY2(warnings.isEmpty(), qPrintable(texts.join('\n')));
        // Lets the held reply go while the app, the state and the page still exist.
        server.releaseWithheld();
        theme->setMode(0);
    }
};

QTEST_MAIN(AccountPagesLayoutTest)
#include "tst_account_pages_layout.moc"
