#pragma once

#include "route_arguments.h"

#include <QMetaType>
#include <QString>

#include <functional>
#include <optional>

// Route names of the app's pages (the screens' own names) and one argument
// struct per route. A page is opened with its struct:
// `navigator.push(routes::to(JoinCodeDetailArgs{.code = code}))`;
// main/app_route_registrations.cpp maps each route to its page.
namespace routes {
inline const QString splash = QStringLiteral("SplashScreen");
inline const QString login = QStringLiteral("LoginScreen");
inline const QString registerScreen = QStringLiteral("RegisterScreen");
inline const QString setPassword = QStringLiteral("SetPasswordScreen");
inline const QString dashboard = QStringLiteral("DashboardScreen");
inline const QString joinCodeDetail = QStringLiteral("JoinCodeDetailScreen");
inline const QString joinGroup = QStringLiteral("JoinGroupScreen");
inline const QString invitationDetailBlank = QStringLiteral("InvitationDetailBlankScreen");
inline const QString groupList = QStringLiteral("GroupListScreen");
inline const QString groupDetail = QStringLiteral("GroupDetailScreen");
inline const QString memberStatistics = QStringLiteral("MemberStatisticsScreen");
inline const QString readingDetail = QStringLiteral("ReadingDetailScreen");
inline const QString alkitab = QStringLiteral("AlkitabScreen");
inline const QString menuBacaan = QStringLiteral("MenuBacaanPage");
inline const QString adminUserManagement = QStringLiteral("AdminUserManagementScreen");
inline const QString systemParameter = QStringLiteral("SystemParameterScreen");
inline const QString neverLoggedIn = QStringLiteral("NeverLoggedInScreen");
inline const QString profile = QStringLiteral("ProfileScreen");
inline const QString feedbackList = QStringLiteral("FeedbackListScreen");
} // namespace routes

namespace route_arguments {
// Puts an optional text in only when it is there.
inline void insertIfGiven(QVariantMap& arguments, const QString& key, const std::optional<QString>& value)
{
    if (value)
        arguments.insert(key, *value);
}
inline std::optional<QString> optionalText(const QVariantMap& arguments, const QString& key)
{
    const auto it = arguments.constFind(key);
    return it == arguments.constEnd() ? std::nullopt : std::optional<QString>(it->toString());
}
} // namespace route_arguments

#define TAVELIN_ROUTE_WITHOUT_ARGUMENTS(Args, name)                                                        \
    struct Args : NoRouteArguments<Args>                                                                   \
    {                                                                                                      \
        static const QString& routeName() { return name; }                                                 \
        bool operator==(const Args&) const = default;                                                      \
    }

TAVELIN_ROUTE_WITHOUT_ARGUMENTS(SplashArgs, routes::splash);
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(LoginArgs, routes::login);
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(JoinGroupArgs, routes::joinGroup);
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(GroupListArgs, routes::groupList);
// MemberStatisticsScreen(groupId, userId, name, profilePicture): one
// member's reading statistics in a group.
struct MemberStatisticsArgs
{
    static const QString& routeName() { return routes::memberStatistics; }
    QString groupId;
    QString userId;
    std::optional<QString> name;
    std::optional<QString> profilePicture;

    QVariantMap toArguments() const
    {
        QVariantMap arguments{{QStringLiteral("groupId"), groupId}, {QStringLiteral("userId"), userId}};
        route_arguments::insertIfGiven(arguments, QStringLiteral("name"), name);
        route_arguments::insertIfGiven(arguments, QStringLiteral("profilePicture"), profilePicture);
        return arguments;
    }
    static MemberStatisticsArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("groupId")).toString(),
                arguments.value(QStringLiteral("userId")).toString(),
                route_arguments::optionalText(arguments, QStringLiteral("name")),
                route_arguments::optionalText(arguments, QStringLiteral("profilePicture"))};
    }
    bool operator==(const MemberStatisticsArgs&) const = default;
};
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(AlkitabArgs, routes::alkitab);
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(MenuBacaanArgs, routes::menuBacaan);
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(AdminUserManagementArgs, routes::adminUserManagement);
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(SystemParameterArgs, routes::systemParameter);
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(NeverLoggedInArgs, routes::neverLoggedIn);
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(ProfileArgs, routes::profile);
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(FeedbackListArgs, routes::feedbackList);

// RegisterScreen, with the number put into its field when given.
struct RegisterArgs
{
    static const QString& routeName() { return routes::registerScreen; }
    std::optional<QString> phone;

    QVariantMap toArguments() const
    {
        QVariantMap arguments;
        route_arguments::insertIfGiven(arguments, QStringLiteral("phone"), phone);
        return arguments;
    }
    static RegisterArgs fromArguments(const QVariantMap& arguments)
    {
        return {route_arguments::optionalText(arguments, QStringLiteral("phone"))};
    }
    bool operator==(const RegisterArgs&) const = default;
};

// SetPasswordScreen(token, name, phone): a name (even an empty one) marks a
// temporary password from an administrator; none marks the page after a
// one-time code.
struct SetPasswordArgs
{
    static const QString& routeName() { return routes::setPassword; }
    QString token;
    std::optional<QString> name;
    std::optional<QString> phone;

    QVariantMap toArguments() const
    {
        QVariantMap arguments{{QStringLiteral("token"), token}};
        route_arguments::insertIfGiven(arguments, QStringLiteral("name"), name);
        route_arguments::insertIfGiven(arguments, QStringLiteral("phone"), phone);
        return arguments;
    }
    static SetPasswordArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("token")).toString(),
                route_arguments::optionalText(arguments, QStringLiteral("name")),
                route_arguments::optionalText(arguments, QStringLiteral("phone"))};
    }
    bool operator==(const SetPasswordArgs&) const = default;
};

// DashboardScreen(name, phone); without them the dashboard reads the stored user.
struct DashboardArgs
{
    static const QString& routeName() { return routes::dashboard; }
    std::optional<QString> name;
    std::optional<QString> phone;

    QVariantMap toArguments() const
    {
        QVariantMap arguments;
        route_arguments::insertIfGiven(arguments, QStringLiteral("name"), name);
        route_arguments::insertIfGiven(arguments, QStringLiteral("phone"), phone);
        return arguments;
    }
    static DashboardArgs fromArguments(const QVariantMap& arguments)
    {
        return {route_arguments::optionalText(arguments, QStringLiteral("name")),
                route_arguments::optionalText(arguments, QStringLiteral("phone"))};
    }
    bool operator==(const DashboardArgs&) const = default;
};

// JoinCodeDetailScreen(code): the group behind an invitation code.
struct JoinCodeDetailArgs
{
    static const QString& routeName() { return routes::joinCodeDetail; }
    QString code;

    QVariantMap toArguments() const { return {{QStringLiteral("code"), code}}; }
    static JoinCodeDetailArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("code")).toString()};
    }
    bool operator==(const JoinCodeDetailArgs&) const = default;
};

// GroupDetailScreen(groupId, embedded): the page of one group; `embedded` when
// it is the detail pane of the group list (no back button; the page's state
// then tells its owner through its `left()` signal that the user left).
struct GroupDetailArgs
{
    static const QString& routeName() { return routes::groupDetail; }
    QString groupId;
    bool embedded = false;

    QVariantMap toArguments() const
    {
        return {{QStringLiteral("groupId"), groupId}, {QStringLiteral("embedded"), embedded}};
    }
    static GroupDetailArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("groupId")).toString(),
                arguments.value(QStringLiteral("embedded")).toBool()};
    }
    bool operator==(const GroupDetailArgs&) const = default;
};

namespace routes {
inline const QString verificationOtpFlow = QStringLiteral("VerificationOtpFlowScreen");
} // namespace routes

// VerificationOtpFlowScreen(phone, name, mode): confirms an account change of
// the signed-in user with a one-time code sent to `phone`. `mode` is
// "phoneUpdate" (the new number, with the new name) or "passwordReset" (the
// current number, no name). The page closes with true once the change is
// saved; leaving it by its back arrow gives none.
struct VerificationOtpFlowArgs
{
    static inline const QString phoneUpdate = QStringLiteral("phoneUpdate");
    static inline const QString passwordReset = QStringLiteral("passwordReset");

    static const QString& routeName() { return routes::verificationOtpFlow; }
    QString phone;
    std::optional<QString> name;
    QString mode;

    QVariantMap toArguments() const
    {
        QVariantMap arguments{{QStringLiteral("phone"), phone}, {QStringLiteral("mode"), mode}};
        route_arguments::insertIfGiven(arguments, QStringLiteral("name"), name);
        return arguments;
    }
    static VerificationOtpFlowArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("phone")).toString(),
                route_arguments::optionalText(arguments, QStringLiteral("name")),
                arguments.value(QStringLiteral("mode")).toString()};
    }
    bool operator==(const VerificationOtpFlowArgs&) const = default;
};

namespace routes {
inline const QString deviceActivity = QStringLiteral("DeviceActivityScreen");
} // namespace routes

// DeviceActivityScreen(title, path): the devices and sessions of a user, read
// from `path` (relative to the API base URL), under the title bar `title`.
struct DeviceActivityArgs
{
    static const QString& routeName() { return routes::deviceActivity; }
    QString title;
    QString path;

    QVariantMap toArguments() const { return {{QStringLiteral("title"), title}, {QStringLiteral("path"), path}}; }
    static DeviceActivityArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("title")).toString(), arguments.value(QStringLiteral("path")).toString()};
    }
    bool operator==(const DeviceActivityArgs&) const = default;
};

namespace routes {
inline const QString feedbackDetail = QStringLiteral("FeedbackDetailScreen");
inline const QString feedbackForm = QStringLiteral("FeedbackFormScreen");
inline const QString feedbackImage = QStringLiteral("FeedbackImageViewer");
} // namespace routes

// FeedbackDetailScreen(feedbackId, twoPane): one feedback ticket with its
// chat. `twoPane` when it fills the detail pane beside the ticket list (no
// back button; its state then signals `changed()` after a message was sent
// or the ticket was closed or reopened).
struct FeedbackDetailArgs
{
    static const QString& routeName() { return routes::feedbackDetail; }
    qint64 feedbackId = 0;
    bool twoPane = false;

    QVariantMap toArguments() const
    {
        return {{QStringLiteral("feedbackId"), feedbackId}, {QStringLiteral("twoPane"), twoPane}};
    }
    static FeedbackDetailArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("feedbackId")).toLongLong(),
                arguments.value(QStringLiteral("twoPane")).toBool()};
    }
    bool operator==(const FeedbackDetailArgs&) const = default;
};

// FeedbackFormScreen: a new feedback ticket; closes with true once it was sent.
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(FeedbackFormArgs, routes::feedbackForm);

// FeedbackImageViewer(url): one picture of a ticket or its chat, full page,
// to pan and zoom.
struct FeedbackImageArgs
{
    static const QString& routeName() { return routes::feedbackImage; }
    QString url;

    QVariantMap toArguments() const { return {{QStringLiteral("url"), url}}; }
    static FeedbackImageArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("url")).toString()};
    }
    bool operator==(const FeedbackImageArgs&) const = default;
};

namespace routes {
inline const QString ubahMenuBacaan = QStringLiteral("UbahMenuBacaanPage");
inline const QString prologBacaan = QStringLiteral("PrologBacaanPage");
inline const QString kataPengantar = QStringLiteral("KataPengantarPage");
inline const QString pengaturanTampilan = QStringLiteral("PengaturanTampilanPage");
} // namespace routes

// UbahMenuBacaanPage(reading): edits one day of the reading menu, given its
// record as the reading-menu page holds it; closes with true once the icon
// was saved.
struct UbahMenuBacaanArgs
{
    static const QString& routeName() { return routes::ubahMenuBacaan; }
    QVariantMap reading;

    QVariantMap toArguments() const { return {{QStringLiteral("reading"), reading}}; }
    static UbahMenuBacaanArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("reading")).toMap()};
    }
    bool operator==(const UbahMenuBacaanArgs&) const = default;
};

// PrologBacaanPage(reading, hasPrologue): the prologue editor of one menu
// day; closes with true after a save.
struct PrologBacaanArgs
{
    static const QString& routeName() { return routes::prologBacaan; }
    QVariantMap reading;
    bool hasPrologue = false;

    QVariantMap toArguments() const
    {
        return {{QStringLiteral("reading"), reading}, {QStringLiteral("hasPrologue"), hasPrologue}};
    }
    static PrologBacaanArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("reading")).toMap(),
                arguments.value(QStringLiteral("hasPrologue")).toBool()};
    }
    bool operator==(const PrologBacaanArgs&) const = default;
};

// KataPengantarPage and PengaturanTampilanPage take no arguments.
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(KataPengantarArgs, routes::kataPengantar);
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(PengaturanTampilanArgs, routes::pengaturanTampilan);

namespace routes {
inline const QString archive = QStringLiteral("ArchiveScreen");
inline const QString search = QStringLiteral("SearchScreen");
} // namespace routes

// The reader's personal archive and its verse search, pushed from its menu.
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(ArchiveArgs, routes::archive);
TAVELIN_ROUTE_WITHOUT_ARGUMENTS(SearchArgs, routes::search);

namespace routes {
inline const QString joinCodeShare = QStringLiteral("JoinCodeShareScreen");
inline const QString groupSettings = QStringLiteral("GroupSettingsScreen");
} // namespace routes

// JoinCodeShareScreen(groupId, groupName): a group's current join code as a
// QR image and as text, to copy, share or replace.
struct JoinCodeShareArgs
{
    static const QString& routeName() { return routes::joinCodeShare; }
    QString groupId;
    QString groupName;

    QVariantMap toArguments() const
    {
        return {{QStringLiteral("groupId"), groupId}, {QStringLiteral("groupName"), groupName}};
    }
    static JoinCodeShareArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("groupId")).toString(),
                arguments.value(QStringLiteral("groupName")).toString()};
    }
    bool operator==(const JoinCodeShareArgs&) const = default;
};

// InvitationDetailBlankScreen(inviteId, groupId, invitedByName, groupName,
// description): one personal invitation, all of it given by the opener. The
// page closes with true once the invitation was accepted or rejected.
struct InvitationDetailBlankArgs
{
    static const QString& routeName() { return routes::invitationDetailBlank; }
    QString inviteId;
    QString groupId;
    QString invitedByName;
    QString groupName;
    std::optional<QString> description;

    QVariantMap toArguments() const
    {
        QVariantMap arguments{{QStringLiteral("inviteId"), inviteId},
                              {QStringLiteral("groupId"), groupId},
                              {QStringLiteral("invitedByName"), invitedByName},
                              {QStringLiteral("groupName"), groupName}};
        route_arguments::insertIfGiven(arguments, QStringLiteral("description"), description);
        return arguments;
    }
    static InvitationDetailBlankArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("inviteId")).toString(),
                arguments.value(QStringLiteral("groupId")).toString(),
                arguments.value(QStringLiteral("invitedByName")).toString(),
                arguments.value(QStringLiteral("groupName")).toString(),
                route_arguments::optionalText(arguments, QStringLiteral("description"))};
    }
    bool operator==(const InvitationDetailBlankArgs&) const = default;
};

// A callback handed to a page through its route arguments.
struct RouteCallback
{
    std::function<void()> call;
};
Q_DECLARE_METATYPE(RouteCallback)

// GroupSettingsScreen(groupId, readOnly, showAppBar, onLeft, joinCode): a
// group's settings and members; `readOnly` only shows them, `showAppBar`
// gives the page its own title bar (false when embedded), `onLeft` runs after
// the user left the group in place of returning to the first page, and
// `joinCode` goes with the group's load for somebody not yet a member.
struct GroupSettingsArgs
{
    static const QString& routeName() { return routes::groupSettings; }
    QString groupId;
    bool readOnly = false;
    bool showAppBar = true;
    std::function<void()> onLeft;
    std::optional<QString> joinCode;

    QVariantMap toArguments() const
    {
        QVariantMap arguments{{QStringLiteral("groupId"), groupId},
                              {QStringLiteral("readOnly"), readOnly},
                              {QStringLiteral("showAppBar"), showAppBar}};
        if (onLeft)
            arguments.insert(QStringLiteral("onLeft"), QVariant::fromValue(RouteCallback{onLeft}));
        route_arguments::insertIfGiven(arguments, QStringLiteral("joinCode"), joinCode);
        return arguments;
    }
    static GroupSettingsArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("groupId")).toString(),
                arguments.value(QStringLiteral("readOnly")).toBool(),
                arguments.value(QStringLiteral("showAppBar"), true).toBool(),
                arguments.value(QStringLiteral("onLeft")).value<RouteCallback>().call,
                route_arguments::optionalText(arguments, QStringLiteral("joinCode"))};
    }
    // Callbacks compare by presence.
    bool operator==(const GroupSettingsArgs& other) const
    {
        return groupId == other.groupId && readOnly == other.readOnly && showAppBar == other.showAppBar
            && bool(onLeft) == bool(other.onLeft) && joinCode == other.joinCode;
    }
};

namespace routes {
inline const QString addMember = QStringLiteral("AddMemberScreen");
} // namespace routes

// AddMemberScreen(groupId): invites somebody into the group by WhatsApp
// number, in the app or through a shared link.
struct AddMemberArgs
{
    static const QString& routeName() { return routes::addMember; }
    QString groupId;

    QVariantMap toArguments() const { return {{QStringLiteral("groupId"), groupId}}; }
    static AddMemberArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("groupId")).toString()};
    }
    bool operator==(const AddMemberArgs&) const = default;
};

namespace routes {
inline const QString khatam = QStringLiteral("KhatamScreen");
} // namespace routes

// KhatamScreen(groupName, lastMenuText, khatamCount): the completion page
// shown when an attendance completed the group's reading menu.
struct KhatamArgs
{
    static const QString& routeName() { return routes::khatam; }
    QString groupName;
    std::optional<QString> lastMenuText;
    qint64 khatamCount = 1;

    QVariantMap toArguments() const
    {
        QVariantMap arguments{{QStringLiteral("groupName"), groupName}, {QStringLiteral("khatamCount"), khatamCount}};
        if (lastMenuText)
            arguments.insert(QStringLiteral("lastMenuText"), *lastMenuText);
        return arguments;
    }
    static KhatamArgs fromArguments(const QVariantMap& arguments)
    {
        return {arguments.value(QStringLiteral("groupName")).toString(),
                route_arguments::optionalText(arguments, QStringLiteral("lastMenuText")),
                arguments.value(QStringLiteral("khatamCount"), 1).toLongLong()};
    }
    bool operator==(const KhatamArgs&) const = default;
};
