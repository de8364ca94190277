/*
 * Gives window tests a ready argument map for a route name and the list of names to try it on.
 * Each sample is built as the route's typed argument struct and turned into a map by routes::to,
 * so a page gets its arguments in the shape that function produces. The two functions share no
 * state: a test can walk the names from appRouteNames and hand each one to sampleArguments, which
 * answers with an empty map for a name it has no sample for. The names are read from a real
 * AppRoot made for the call, so they follow the app's own route table and not a second list kept
 * here.
 */
#pragma once

// The arguments each route of the app is shown with in the window tests
// (every route, the keyboard walk); routes not named here open without any.
#include "session_fixture.h"

#include "core/layout/master_detail_layout.h"
#include "core/navigation/app_routes.h"
#include "core/widgets/version_gate.h"
#include "features/admin/presentation/admin_routes.h"
#include "features/admin/presentation/screens/admin_user_management_screen.h"
#include "features/alkitab/presentation/screens/note_editor_args.h"
#include "features/auth/presentation/auth_routes.h"
#include "features/group/presentation/recap/group_recap_screen.h"
#include "features/group/presentation/screens/reading_detail_args.h"
#include "features/group/presentation/screens/reading_detail_screen.h"
#include "features/menu_bacaan/presentation/screens/tambah_kata_pengantar_args.h"
#include "features/tutorial/presentation/tutorial_routes.h"
#include "main/app_root.h"
#include "core/navigation/route_table.h"
#include "test_platform.h"

#include <QHash>
#include <QStringList>
#include <QVariantMap>

namespace route_samples {

// Looks the name up in a fixed table and returns a copy of the map, so a test may change its
// arguments without touching those of a later call. For routes::addMember it returns the map that
// routes::to makes of AddMemberArgs with group "7".
inline QVariantMap sampleArguments(const QString& route)
{
    // Built on the first call and kept for the rest of the run. Just the arguments of each built
    // route are stored, so nothing ties the key to the struct beside it: a new entry must pair
    // them by hand. The group samples share the id "7", so a test that serves one group under that
    // id can answer for them. The two tutorial samples name files under /nonexistent, so their
    // pages open with no file to read.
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
    // For a missing key QHash::value gives a default-constructed map and adds nothing to the
    // table, so an unlisted route needs no entry here.
    return samples.value(route);
}

// Every route name of the app's route table.
inline QStringList appRouteNames()
{
    // Declared before the app, which is built on its services, so that it is destroyed after the
    // app. Swapping the two would leave the app with dead services while it is torn down.
    TestPlatform platform;
    AppRoot app(platform.services);
    // The names are read through the provider container with no window or QML engine made here.
    // The list is returned by value, so it outlives the app and platform that end with this call;
    // each call builds both again, so a caller that needs the names often should keep the list.
    return app.container().read(route_table::routeTableProvider).names();
}

} // namespace route_samples
