// Every route of the app, built through its real factory over the test
// platform and the fake server, shown in the root view in a real window
// (offscreen) at a wide, a medium and a compact width. Any QML warning, a
// polish-time one included, and any console line fail the route.
#include "console_capture.h"
#include "qml_window.h"
#include "session_fixture.h"

#include "core/layout/app_destinations.h"
#include "core/layout/master_detail_layout.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/page_stack_view.h"
#include "core/navigation/route_table.h"
#include "core/widgets/version_gate.h"
#include "features/admin/presentation/admin_routes.h"
#include "features/admin/presentation/screens/admin_user_management_screen.h"
#include "features/alkitab/presentation/screens/note_editor_args.h"
#include "features/group/presentation/screens/reading_detail_args.h"
#include "features/group/presentation/recap/group_recap_screen.h"
#include "features/auth/presentation/auth_routes.h"
#include "features/group/presentation/screens/reading_detail_screen.h"
#include "features/menu_bacaan/presentation/screens/tambah_kata_pengantar_args.h"
#include "features/tutorial/presentation/tutorial_routes.h"
#include "main/app_root.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTest>

namespace {

// Arguments a page is shown with; routes not named here open without any.
QVariantMap sampleArguments(const QString& route)
{
    static const QHash<QString, QVariantMap> samples{
        {routes::registerScreen, routes::to(RegisterArgs{QStringLiteral("081234567890")}).arguments},
        {routes::setPassword,
         routes::to(SetPasswordArgs{SessionFixture::token, QStringLiteral("Budi"), QStringLiteral("62812")}).arguments},
        {routes::dashboard, routes::to(DashboardArgs{QStringLiteral("Budi"), QStringLiteral("62812")}).arguments},
        {routes::joinCodeDetail, routes::to(JoinCodeDetailArgs{QStringLiteral("ABCD1234")}).arguments},
        {routes::groupDetail, routes::to(GroupDetailArgs{QStringLiteral("7"), false}).arguments},
        {routes::joinCodeShare, routes::to(JoinCodeShareArgs{QStringLiteral("7"), QStringLiteral("Grup Baca Pagi")}).arguments},
        {routes::invitationDetailBlank,
         routes::to(InvitationDetailBlankArgs{QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("Budi"),
                                              QStringLiteral("Grup Baca Pagi"), QStringLiteral("Membaca Injil.")})
             .arguments},
        {routes::groupSettings,
         routes::to(GroupSettingsArgs{QStringLiteral("7"), true, true, {}, QStringLiteral("ABCD1234")}).arguments},
        {routes::memberStatistics,
         routes::to(MemberStatisticsArgs{QStringLiteral("7"), QStringLiteral("4"), QStringLiteral("Rina"), std::nullopt}).arguments},
        {routes::addMember, routes::to(AddMemberArgs{QStringLiteral("7")}).arguments},
        {group_recap::routeName, routes::to(GroupRecapArgs{QStringLiteral("7")}).arguments},
        {routes::khatam, routes::to(KhatamArgs{QStringLiteral("Grup Baca Pagi"), QStringLiteral("Mazmur 24:1-6"), 2}).arguments},
        {routes::noteEditor,
         routes::to(NoteEditorArgs{43, QStringLiteral("3"), {QStringLiteral("16"), QStringLiteral("17")},
                                   QStringLiteral("Yohanes 3:16-17"), QStringLiteral("16. Karena begitu besar"), {}, false})
             .arguments},
        {routes::readingDetail, routes::to(ReadingDetailArgs{ReadingItem::create({{"id", 31}, {"day", 4}, {"menu_text", "Yohanes 3:1-6"}, {"has_prologue", true}, {"prologue_text", "<b>Renungan</b>"}, {"start_id", 1}, {"end_id", 6}}), " : Minggu, 4 Januari 2026", "Hari ke-4", "7", false, "🌿", false}).arguments},
        {auth_routes::otp, routes::to(OtpArgs{QStringLiteral("62812")}).arguments},
        {auth_routes::waVerify,
         routes::to(WaVerifyArgs{QStringLiteral("62812"),
                                 WaVerifyInfo{QStringLiteral("pending"), WaVerifyPurpose::Register,
                                              QStringLiteral("6281100001111"), QStringLiteral("*TVL* verifikasi"),
                                              QStringLiteral("https://wa.me/6281100001111")},
                                 true})
             .arguments},
        {auth_routes::createPassword,
         routes::to(CreatePasswordArgs{QStringLiteral("62812"), WaVerifyPurpose::ResetPassword}).arguments},
        {auth_routes::changePassword, routes::to(ChangePasswordArgs{QStringLiteral("62812")}).arguments},
        {version_gate::updateRequiredRoute,
         routes::to(UpdateRequiredArgs{AppVersionStatus{true, false, QStringLiteral("2.0.0")}}).arguments},
        {routes::deviceActivity,
         routes::to(DeviceActivityArgs{QStringLiteral("Perangkat & Riwayat"), QStringLiteral("/user/devices")}).arguments},
        {MasterDetailLayoutState::detailRoute, routes::to(MasterDetailPageArgs{7, nullptr}).arguments},
        {routes::verificationOtpFlow,
         routes::to(VerificationOtpFlowArgs{QStringLiteral("62812"), QStringLiteral("Budi"), VerificationOtpFlowArgs::phoneUpdate}).arguments},
        {routes::ubahMenuBacaan,
         routes::to(UbahMenuBacaanArgs{QVariantMap{{QStringLiteral("id"), 12}, {QStringLiteral("day"), 2},
                                                   {QStringLiteral("menu_text"), QStringLiteral("Kejadian 1:1 - 10")}}})
             .arguments},
        {routes::prologBacaan,
         routes::to(PrologBacaanArgs{QVariantMap{{QStringLiteral("id"), 12}, {QStringLiteral("day"), 2}}, true}).arguments},
        {routes::tambahKataPengantar,
         routes::to(TambahKataPengantarArgs{QVariantMap{{QStringLiteral("id"), 3}, {QStringLiteral("days_before"), 7},
                                                        {QStringLiteral("title"), QStringLiteral("Salam")},
                                                        {QStringLiteral("content"), QStringLiteral("<b>Halo</b>")}}})
             .arguments},
        {admin_routes::adminEditUser,
         routes::to(AdminEditUserArgs{QJsonObject{{QStringLiteral("id"), 42}, {QStringLiteral("name"), QStringLiteral("Sari")},
                                                  {QStringLiteral("role"), QStringLiteral("member")}},
                                      QStringLiteral("1"), nullptr})
             .arguments},
        {tutorial_routes::pdf, routes::to(TutorialPdfArgs{QStringLiteral("/nonexistent/tutorials/pdf.pdf")}).arguments},
        {tutorial_routes::video, routes::to(TutorialVideoArgs{QStringLiteral("/nonexistent/tutorials/video.mp4")}).arguments},
        {routes::feedbackDetail, routes::to(FeedbackDetailArgs{7, false}).arguments},
        {routes::feedbackImage, routes::to(FeedbackImageArgs{QStringLiteral("http://127.0.0.1:1/shot.png")}).arguments},
    };
    return samples.value(route);
}

QStringList appRouteNames()
{
    TestPlatform platform;
    AppRoot app(platform.services);
    return app.container().read(route_table::routeTableProvider).names();
}

} // namespace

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
