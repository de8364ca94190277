/*
 * Loads one group's record, shows it as an editable page, and sends changes to it: the form, the
 * invite policy, member roles, moderation and leaving. A load ends in fill, which sets the record,
 * the split member lists and the row models together; titles, flags and labels are then derived
 * from them on demand. User actions such as saveSettings and confirmLeave check their condition
 * first, then launch a coroutine that reads the token, sends one request and reports the result in
 * a notice. Apart from leaving, a successful change is not applied locally: a fresh load brings it
 * to the page.
 */
#include "group_settings_screen.h"

#include "features/admin/data/system_parameter_api.h"
#include "features/group/presentation/group_session.h"
#include "features/group/presentation/screens/group_start_window.h"

#include "core/di/provider_container.h"
#include "core/navigation/themed_notices.h"
#include "core/network/http_recipes.h"
#include "core/network/reply_envelope.h"
#include "core/platform/platform_services.h"
#include "core/session/session_store.h"
#include "core/utils/clock.h"
#include "core/widgets/date_picker_state.h"

#include <QPointer>

namespace settings_texts = group_settings_screen;

namespace {

// The reply, or none with the transport failure's description.
struct SettingsSent
{
    // Set for a reply of any status that the client returns, so callers still have to check for
    // 200 or 401 themselves.
    std::optional<HttpReply> reply;
    // Filled only when there is no reply.
    QString failure;
};

// Turns a thrown HttpException into a plain value, so callers handle a lost connection and an
// error status in one straight flow. Other exception types pass through. The task is taken by
// value because it must live in this coroutine's frame while it is awaited.
QCoro::Task<SettingsSent> settingsSent(QCoro::Task<HttpReply> sending)
{
    try {
        auto reply = co_await std::move(sending);
        co_return SettingsSent{std::move(reply), {}};
    } catch (const HttpException& failure) {
        co_return SettingsSent{std::nullopt, failure.message()};
    }
}

// The four row models identify rows by this function; the keys themselves are built in rowsOf.
QString keyOfRow(const GroupMemberRow& row)
{
    return row.key;
}

} // namespace

GroupSettingsScreenState::GroupSettingsScreenState(ProviderContainer& container, Navigator& navigator,
                                                   NoticeArea& notices, GroupSettingsArgs args, QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      args_(std::move(args)),
      http_(http_recipes::screenOptions()),
      activeModel_(keyOfRow),
      pendingModel_(keyOfRow),
      exitedModel_(keyOfRow),
      blockedModel_(keyOfRow)
{
    // Which sections start open: the name and the active members. The keys are the ones
    // toggleSection receives.
    expanded_ = {{QStringLiteral("nama"), true},
                 {QStringLiteral("settings"), false},
                 {QStringLiteral("anggota"), true},
                 {QStringLiteral("invited"), false}};
    startField_.setLabel(QStringLiteral("Pilih Tanggal Mulai (Wajib)"));
    // The flags and the date text depend on the field's date, so a newly picked day has to
    // announce the page as changed, or both would keep showing the old state.
    connect(&startField_, &DateFieldState::dateChanged, this, &GroupSettingsScreenState::changed);
}

GroupSettingsScreenState::~GroupSettingsScreenState() = default;

void GroupSettingsScreenState::initState()
{
    launch(loadGroupSettings());
}

void GroupSettingsScreenState::onDispose()
{
    // Nothing may be left waiting on a page that is gone. An open confirmation is answered with
    // no, so leave or moderateMember takes its early return and sends no request.
    sheets_.dismiss();
    confirm_.answer(false);
}

// ---- read side ------------------------------------------------------------------

group_settings::Flags GroupSettingsScreenState::flags() const
{
    // The day turns at local midnight, whatever zone the clock reports. At 20:00 UTC in a UTC+7
    // zone it is already 03:00 of the next day, and that next day is today here.
    const QDate today = container().services().require<Clock>().now().toLocalTime().date();
    // Computed anew on each call, so nothing cached can go stale after a load. The start date
    // passed is the one in the field, which may be picked but not yet saved.
    return group_settings::flagsOf(groupData_, args_.readOnly, startDate(), today);
}

std::optional<QDate> GroupSettingsScreenState::startDate() const
{
    // An empty field becomes none, so flagsOf and checkSave can tell a missing date from a real
    // one.
    return startField_.hasDate() ? std::optional<QDate>(startField_.date()) : std::nullopt;
}

QString GroupSettingsScreenState::title() const
{
    const auto name = reply_envelope::asText(groupData_.value(QLatin1String("name")));
    return name ? *name : settings_texts::fallbackTitle;
}

QString GroupSettingsScreenState::dayLabel() const
{
    const QDate today = container().services().require<Clock>().now().toLocalTime().date();
    // Counts from the record's stored start date, not from the field as flags does, so a picked
    // day does not move the label until it is saved and loaded again. Two days after the start it
    // reads "Hari ke-3", since the start day itself is 1.
    return group_settings::dayLabel(groupData_, today);
}

QString GroupSettingsScreenState::lockBanner() const
{
    if (!flags().isLocked)
        return {};
    // Having left outranks the archive: a member who left a group that is also closed reads the
    // first text. A missing has_left counts as false, and a missing closing day shows as "-".
    if (groupData_.value(QLatin1String("has_left")).toBool())
        return QStringLiteral("Anda sudah keluar dari grup ini. Pengaturan hanya bisa dilihat.");
    return QStringLiteral("Grup ini sudah ditutup (arsip) setelah ")
         + reply_envelope::asText(groupData_.value(QLatin1String("closes_on"))).value_or(QStringLiteral("-"))
         + QStringLiteral(". Semua pengaturan hanya bisa dilihat dan tidak bisa diubah.");
}

QString GroupSettingsScreenState::startDateText() const
{
    return startField_.hasDate() ? DatePickerState::longForm(startField_.date())
                                 : QStringLiteral("Pilih Tanggal Mulai (Wajib)");
}

QString GroupSettingsScreenState::invitePolicy() const
{
    // A record without a policy reads as "moderators", the narrower of the two. updateInvitePolicy
    // compares against this same default.
    return reply_envelope::asText(groupData_.value(QLatin1String("invite_policy"))).value_or(QStringLiteral("moderators"));
}

QString GroupSettingsScreenState::invitePolicyHelp() const
{
    if (invitePolicy() == QLatin1String("members"))
        return QStringLiteral("Semua anggota aktif bisa mengundang lewat nomor WhatsApp maupun QR/kode gabung.");
    return QStringLiteral("Hanya moderator grup yang bisa mengundang. Tombol + Anggota tidak tampil untuk anggota biasa.");
}

QVariantList GroupSettingsScreenState::policySegments() const
{
    // Each value is the exact text that updateInvitePolicy sends to the server and that
    // invitePolicy returns, so the two must stay in step with the server's words.
    return {QVariantMap{{QStringLiteral("label"), QStringLiteral("Hanya moderator")},
                        {QStringLiteral("icon"), QStringLiteral("security")},
                        {QStringLiteral("value"), QStringLiteral("moderators")}},
            QVariantMap{{QStringLiteral("label"), QStringLiteral("Semua anggota")},
                        {QStringLiteral("icon"), QStringLiteral("group")},
                        {QStringLiteral("value"), QStringLiteral("members")}}};
}

QString GroupSettingsScreenState::activeTitle() const
{
    return QStringLiteral("Anggota (") + QString::number(members_.active.size()) + QStringLiteral(")");
}

QString GroupSettingsScreenState::exitedTitle() const
{
    return QStringLiteral("Anggota Keluar (") + QString::number(members_.exited.size()) + QStringLiteral(")");
}

QString GroupSettingsScreenState::blockedTitle() const
{
    // Counts the list after the split, not the raw record: a user blocked twice there counts once,
    // and the title agrees with the rows below it.
    return QStringLiteral("Anggota Diblokir (") + QString::number(members_.blocked.size()) + QStringLiteral(")");
}

QString GroupSettingsScreenState::pendingTitle() const
{
    return QStringLiteral("Calon Member (") + QString::number(members_.pending.size()) + QStringLiteral(")");
}

GroupSettingsTexts GroupSettingsScreenState::texts() const
{
    return {};
}

// ---- fields and sections --------------------------------------------------------

void GroupSettingsScreenState::setName(const QString& value)
{
    // An unchanged value emits nothing, so a text field that writes back what it was just given
    // cannot start a loop of signals. The other three setters keep the same rule.
    if (value == name_)
        return;
    name_ = value;
    emit fieldsChanged();
}

void GroupSettingsScreenState::setDescription(const QString& value)
{
    if (value == description_)
        return;
    description_ = value;
    emit fieldsChanged();
}

void GroupSettingsScreenState::setMaxMember(const QString& value)
{
    // Both number fields stay as typed text here; they are only judged in checkSave, so a
    // half-typed or empty value is allowed while editing.
    if (value == maxMember_)
        return;
    maxMember_ = value;
    emit fieldsChanged();
}

void GroupSettingsScreenState::setJoinWindow(const QString& value)
{
    if (value == joinWindow_)
        return;
    joinWindow_ = value;
    emit fieldsChanged();
}

void GroupSettingsScreenState::toggleSection(const QString& key)
{
    expanded_.insert(key, !isExpanded(key));
    emit changed();
}

void GroupSettingsScreenState::setLoading(bool loading)
{
    if (loading == isLoading_)
        return;
    isLoading_ = loading;
    emit changed();
}

void GroupSettingsScreenState::setSaving(bool saving)
{
    if (saving == isSaving_)
        return;
    isSaving_ = saving;
    emit changed();
}

void GroupSettingsScreenState::setLeaving(bool leaving)
{
    if (leaving == isLeaving_)
        return;
    isLeaving_ = leaving;
    emit changed();
}

QCoro::Task<QString> GroupSettingsScreenState::token()
{
    auto reading = container().read(session_store::sessionStoreProvider).getToken();
    const std::optional<QString> stored = co_await guarded(reading);
    // No stored token becomes an empty text, so callers need no separate case and go on to send
    // their request.
    co_return stored.value_or(QString());
}

// ---- loading --------------------------------------------------------------------

void GroupSettingsScreenState::close()
{
    // Popping once the page is no longer shown would take another page off the navigator.
    if (mounted())
        navigator().pop();
}

void GroupSettingsScreenState::reload()
{
    launch(loadGroupSettings());
}

QCoro::Task<> GroupSettingsScreenState::reloadAfterChange()
{
    auto loading = loadGroupSettings();
    co_await std::move(loading);
}

QCoro::Task<> GroupSettingsScreenState::loadGroupSettings()
{
    // Only the newest load decides what the page shows: an older reply
    // would show the group as it was before a change.
    const std::uint64_t generation = ++loadGeneration_;
    // Set after the generation is raised and cleared by the newest load alone, so the indicator
    // stays on while overlapping loads finish one by one.
    setLoading(true);
    auto reading = token();
    const QString bearerToken = co_await std::move(reading);

    HttpRequestOptions options;
    options.headers = bearer(bearerToken);
    if (args_.joinCode)
        options.query = {{QStringLiteral("join_code"), *args_.joinCode}};
    auto sending = settingsSent(http_.get(QStringLiteral("/groups/") + pathSegment(args_.groupId), std::move(options)));
    const SettingsSent outcome = co_await guarded(sending);
    // Checked after the last wait and before the reply is used. With loads 1 and 2 under way, load
    // 1 finds 1 against 2 and returns without touching the page, its notices or the session, even
    // if it failed.
    if (generation != loadGeneration_)
        co_return;

    // An expired session is handled before the general failure below, so the user does not also
    // get a load error for it.
    if (outcome.reply && outcome.reply->status == 401) {
        auto expiring = group_session::handleSessionFailure(*this);
        co_await guarded(expiring);
        co_return;
    }
    // Any other status, or a body that is not an object, yields a null value here, while an object
    // without "data" yields an undefined one. The next check therefore has to test for both.
    const QJsonValue data = outcome.reply && outcome.reply->status == 200 && outcome.reply->json.isObject()
                                ? outcome.reply->json.toObject().value(QLatin1String("data"))
                                : QJsonValue();
    if (data.isUndefined() || data.isNull()) {
        // With a reply in hand the text is the fixed load failure; without one it is the
        // transport's own message. The page keeps the record it had before.
        const QString description =
            outcome.reply ? QStringLiteral("Exception: ") + settings_texts::loadFailed : outcome.failure;
        notices().show(themed_notices::error(container(), QStringLiteral("Error: ") + description));
        setLoading(false);
        co_return;
    }
    fill(data.toObject());
}

void GroupSettingsScreenState::fill(const QJsonObject& record)
{
    // The record must be in place before the rows are built, because rowsOf looks up the creator
    // in groupData_. In the other order the creator would be sought in the previous record.
    groupData_ = record;
    members_ = group_settings::split(record);
    // The lists and the models are replaced in the same step, so row numbers coming back from the
    // view point at the same member in members_. Only the active list marks the creator.
    activeModel_.reset(rowsOf(members_.active, QStringLiteral("active"), true));
    pendingModel_.reset(rowsOf(members_.pending, QStringLiteral("pending"), false));
    exitedModel_.reset(rowsOf(members_.exited, QStringLiteral("exited"), false));
    blockedModel_.reset(rowsOf(members_.blocked, QStringLiteral("blocked"), false));
    const auto textField = [&](QLatin1String key) {
        return reply_envelope::asText(record.value(key)).value_or(QString());
    };
    // Written directly rather than through the setters, so the four texts are announced once,
    // together, by the fieldsChanged below. Values missing from the record become empty texts.
    name_ = textField(QLatin1String("name"));
    description_ = textField(QLatin1String("description"));
    maxMember_ = textField(QLatin1String("max_member"));
    joinWindow_ = textField(QLatin1String("member_join_window_days"));
    const QJsonValue start = record.value(QLatin1String("start_date"));
    if (!start.isNull() && !start.isUndefined())
        startField_.setDate(group_settings::startDateOf(record).value_or(QDate()));
    // Written directly because setLoading stays silent when the flag is already false, while the
    // new record has to be announced in either case by the signal below.
    isLoading_ = false;
    emit fieldsChanged();
    emit changed();
}

QList<GroupMemberRow> GroupSettingsScreenState::rowsOf(const QList<QJsonObject>& members, const QString& list,
                                                       bool markCreator) const
{
    QList<GroupMemberRow> rows;
    for (qsizetype i = 0; i < members.size(); ++i) {
        const QJsonObject& member = members.at(i);
        GroupMemberRow row;
        // The key is the list and the position, such as "active:2", not the user's id. It stays
        // unique even where one user has two entries, which the active and pending lists allow,
        // but it names a place and not a person across loads.
        row.key = list + QLatin1Char(':') + QString::number(i);
        // memberTapped and avatarTapped get this number back and use it as the index into the same
        // list.
        row.row = int(i);
        row.name = group_settings::displayName(member);
        row.picture = group_settings::pictureOf(member);
        row.initials = group_settings::initialsOf(member);
        row.isCreator = markCreator && group_settings::isCreator(member, groupData_);
        row.isPending = list == QLatin1String("pending");
        // The creator's row has no inviter line, even if the record names an inviter.
        row.subtitle = row.isCreator ? QString() : group_settings::inviterLabel(member);
        row.isLast = i == members.size() - 1;
        row.showsModerator = group_settings::showsModeratorLabel(member);
        rows.append(row);
    }
    return rows;
}

const QList<QJsonObject>* GroupSettingsScreenState::listOf(const QString& list) const
{
    if (list == QLatin1String("active"))
        return &members_.active;
    if (list == QLatin1String("pending"))
        return &members_.pending;
    if (list == QLatin1String("exited"))
        return &members_.exited;
    if (list == QLatin1String("blocked"))
        return &members_.blocked;
    return nullptr;
}

// ---- start date -----------------------------------------------------------------

void GroupSettingsScreenState::chooseStartDate()
{
    // The check for an existing picker keeps a second tap from starting another one over it.
    if (canEditStartDate() && !startField_.picker())
        launch(pickStartDate());
}

QCoro::Task<> GroupSettingsScreenState::pickStartDate()
{
    auto reading = container().read(system_parameter_api::systemParameterApiProvider).intValue();
    // The lead days are read on each opening, and the window is worked out from the current time,
    // so a page left open for long still offers the right days.
    const int leadDays = co_await guarded(reading);
    const auto window = group_start_window::of(container().services().require<Clock>().now(), leadDays);
    // The bounds and the starting day have to be set before the picker opens, since it opens
    // within them. With no date chosen yet it starts at the earliest allowed day.
    startField_.setFirstDate(window.earliest);
    startField_.setLastDate(window.latest);
    startField_.setInitialWhenEmpty(window.earliest);
    // A stored day outside the window opens clamped into it; nothing is
    // changed until a day is picked.
    startField_.open();
}

// ---- saving ---------------------------------------------------------------------

void GroupSettingsScreenState::saveSettings()
{
    // The flag is raised at the start of save and falls when that coroutine ends, so repeated taps
    // send the form only once.
    if (!isSaving_)
        launch(save());
}

QCoro::Task<> GroupSettingsScreenState::save()
{
    setSaving(true);
    // Cleared on every way out while the page is shown.
    struct ClearSaving
    {
        // The guard's destructor runs when the coroutine's frame goes, which can be after the page
        // object was destroyed. The QPointer is null by then, and a plain pointer would dangle.
        QPointer<GroupSettingsScreenState> state;
        ~ClearSaving()
        {
            if (state && state->mounted())
                state->setSaving(false);
        }
    } clearing{this};

    auto reading = token();
    const QString bearerToken = co_await std::move(reading);
    // Taken after the token wait, so it checks the fields as they stand now, including edits made
    // during that wait. The body sent below is the one built by this same check.
    const group_settings::SaveCheck check =
        group_settings::checkSave(name_, description_, startDate(), maxMember_, joinWindow_);
    // A refused form never reaches the server; the reason is shown and the typed values stay as
    // they are.
    if (check.refusal) {
        notices().show(themed_notices::error(container(), *check.refusal));
        co_return;
    }
    HttpRequestOptions options;
    options.headers = bearer(bearerToken);
    auto sending = settingsSent(http_.put(QStringLiteral("/groups/") + pathSegment(args_.groupId) + QStringLiteral("/update"),
                                  HttpBody::json(check.body), std::move(options)));
    const SettingsSent outcome = co_await guarded(sending);
    if (outcome.reply && outcome.reply->status == 200) {
        Notice notice = themed_notices::success(container(), settings_texts::saved);
        notice.floating = true;
        notices().show(std::move(notice));
        // Launched and not awaited, so the saving flag is cleared right away and the new load
        // shows its own progress.
        launch(reloadAfterChange());
        co_return;
    }
    if (outcome.reply && outcome.reply->status == 401) {
        auto expiring = group_session::handleSessionFailure(*this);
        co_await guarded(expiring);
        co_return;
    }
    // The server's own message comes first, then the fixed text; without a reply it is the
    // transport's description.
    QString text = outcome.reply
                       ? reply_envelope::topLevelMessage(outcome.reply->json).value_or(settings_texts::saveFailed)
                       : outcome.failure;
    // The prefix is dropped wherever it occurs: "Exception: Gagal" is shown as "Gagal".
    text.remove(QStringLiteral("Exception: "));
    Notice notice = themed_notices::error(container(), text);
    notice.floating = true;
    notices().show(std::move(notice));
}

// ---- invite policy, role and moderation replies ------------------------------------

void GroupSettingsScreenState::showOutcome(const std::optional<HttpReply>& reply, const QString& transportText)
{
    // Shared ending of the policy, role and moderation requests. Each caller passes its own text
    // for the case without a reply; with a reply the server's message is used, or a general text
    // when it has none.
    if (!reply) {
        notices().show(themed_notices::error(container(), transportText));
        return;
    }
    const QString text = reply_envelope::metaMessage(reply->json).value_or(settings_texts::done);
    if (reply->status == 200) {
        notices().show(themed_notices::success(container(), text));
        // The requests change nothing on the page themselves; the new role, policy or list appears
        // only through this load. A failed request needs none, as the page still shows the
        // unchanged state.
        launch(reloadAfterChange());
    } else {
        notices().show(themed_notices::error(container(), text));
    }
}

void GroupSettingsScreenState::updateInvitePolicy(const QString& policy)
{
    // Choosing the policy already in force sends nothing. On a group without a stored policy that
    // holds for "moderators" too.
    if (canChangeInvitePolicy() && policy != invitePolicy())
        launch(sendInvitePolicy(policy));
}

// The text is taken by value because the coroutine goes on after its caller has returned, when a
// reference could be dead.
QCoro::Task<> GroupSettingsScreenState::sendInvitePolicy(QString policy)
{
    auto reading = token();
    const QString bearerToken = co_await std::move(reading);
    HttpRequestOptions options;
    options.headers = bearer(bearerToken);
    QJsonObject body;
    body.insert(QStringLiteral("invite_policy"), policy);
    auto sending = settingsSent(http_.put(QStringLiteral("/groups/") + pathSegment(args_.groupId)
                                      + QStringLiteral("/invite-policy"),
                                  HttpBody::json(body), std::move(options)));
    const SettingsSent outcome = co_await guarded(sending);
    showOutcome(outcome.reply, settings_texts::policyFailed);
}

// ---- leaving --------------------------------------------------------------------

void GroupSettingsScreenState::confirmLeave()
{
    if (canLeave() && !isLeaving_)
        launch(leave());
}

QCoro::Task<> GroupSettingsScreenState::leave()
{
    auto asking = confirm_.ask(ConfirmDialogHost::Request{settings_texts::leaveTitle, settings_texts::leaveText, settings_texts::leaveConfirm,
                                                          ConfirmDialogHost::Tone::Error, false, true});
    const bool yes = co_await guarded(asking);
    if (!yes)
        co_return;
    // Raised only after the user agreed, so a declined question leaves the page untouched.
    setLeaving(true);
    auto reading = token();
    const QString bearerToken = co_await std::move(reading);
    HttpRequestOptions options;
    options.headers = bearer(bearerToken);
    auto sending =
        settingsSent(http_.post(QStringLiteral("/groups/") + pathSegment(args_.groupId) + QStringLiteral("/leave"), {},
                        std::move(options)));
    const SettingsSent outcome = co_await guarded(sending);
    // Without a reply the page stays open and leaving can be tried again, so the flag is lowered
    // before the notice.
    if (!outcome.reply) {
        setLeaving(false);
        notices().show(themed_notices::plain(settings_texts::leaveOffline));
        co_return;
    }
    // The flag stays raised on success: the page is on its way out, and confirmLeave must not
    // start a second request meanwhile. Where to go next is up to onLeft when the opener gave one,
    // else back to the first page.
    if (outcome.reply->status == 200) {
        notices().show(themed_notices::plain(settings_texts::leftGroup));
        if (args_.onLeft)
            args_.onLeft();
        else
            navigator().popToFirst();
        co_return;
    }
    setLeaving(false);
    notices().show(themed_notices::plain(reply_envelope::messageOr(outcome.reply->json, settings_texts::leaveFailed)));
}

// ---- members --------------------------------------------------------------------

void GroupSettingsScreenState::memberTapped(const QString& list, int row)
{
    const QList<QJsonObject>* members = listOf(list);
    // The row comes from the view, so it is checked against the current list. Pending members
    // offer no tap action at all.
    if (!members || row < 0 || row >= members->size() || list == QLatin1String("pending"))
        return;
    // A copy, because a load finishing while the sheet or a question is open replaces the lists.
    const QJsonObject member = members->at(row);
    // Only an active row can count as the creator's, matching the mark that rowsOf sets.
    const bool rowIsCreator = list == QLatin1String("active") && group_settings::isCreator(member, groupData_);
    launch(onMemberTap(member, rowIsCreator));
}

QCoro::Task<> GroupSettingsScreenState::onMemberTap(QJsonObject member, bool rowIsCreator)
{
    const group_settings::MemberActions actions =
        group_settings::actionsOf(member, groupData_, args_.readOnly, rowIsCreator);
    // With nothing to change or moderate, a sheet would hold the statistics entry alone, so the
    // tap opens the statistics directly.
    if (!actions.any()) {
        openMemberStatistics(member);
        co_return;
    }
    QVariantList entries;
    for (const group_settings::SheetEntry& entry : group_settings::sheetEntries(actions))
        entries.append(QVariantMap{{QStringLiteral("action"), entry.action},
                                   {QStringLiteral("label"), entry.label},
                                   {QStringLiteral("subtitle"), entry.subtitle},
                                   {QStringLiteral("icon"), entry.icon},
                                   {QStringLiteral("tone"), entry.tone}});
    QVariantMap arguments;
    arguments.insert(QStringLiteral("title"), group_settings::displayName(member));
    arguments.insert(QStringLiteral("entries"), entries);
    auto presenting = sheets_.present(QStringLiteral("member"), std::move(arguments));
    const QVariant chosen = co_await guarded(presenting);
    // The sheet answers with the chosen entry's action. A text that matches no branch below, as
    // when nothing was chosen, does nothing.
    const QString action = chosen.toString();
    if (action == QLatin1String("statistics")) {
        openMemberStatistics(member);
    } else if (action == QLatin1String("member") || action == QLatin1String("moderator")) {
        // For the role entries the action is itself the new role, "member" or "moderator", and
        // goes into the request unchanged.
        auto changing = updateMemberRole(member, action);
        co_await std::move(changing);
    } else if (action == QLatin1String("remove") || action == QLatin1String("block")
               || action == QLatin1String("unblock")) {
        auto moderating = moderateMember(member, action);
        co_await std::move(moderating);
    }
}

void GroupSettingsScreenState::openMemberStatistics(const QJsonObject& member)
{
    const QString userId = group_settings::idText(member.value(QLatin1String("user_id"))).value_or(QString());
    // Without an identifier there is nobody to look up, so no page opens.
    if (userId.isEmpty())
        return;
    MemberStatisticsArgs statistics;
    statistics.groupId = args_.groupId;
    statistics.userId = userId;
    statistics.name = reply_envelope::asText(member.value(QLatin1String("name")));
    statistics.profilePicture = reply_envelope::asText(member.value(QLatin1String("profile_picture")));
    auto showing = navigator().push(routes::to(std::move(statistics)));
    // The page's result is not needed: viewing statistics changes nothing here, so no load
    // follows.
    Q_UNUSED(showing);
}

QCoro::Task<> GroupSettingsScreenState::updateMemberRole(QJsonObject member, QString role)
{
    const QString userId = group_settings::idText(member.value(QLatin1String("user_id"))).value_or(QString());
    auto reading = token();
    const QString bearerToken = co_await std::move(reading);
    HttpRequestOptions options;
    options.headers = bearer(bearerToken);
    QJsonObject body;
    body.insert(QStringLiteral("role"), role);
    auto sending = settingsSent(http_.put(QStringLiteral("/groups/") + pathSegment(args_.groupId) + QStringLiteral("/members/")
                                      + pathSegment(userId) + QStringLiteral("/role"),
                                  HttpBody::json(body), std::move(options)));
    const SettingsSent outcome = co_await guarded(sending);
    showOutcome(outcome.reply, settings_texts::roleFailed);
}

QCoro::Task<> GroupSettingsScreenState::moderateMember(QJsonObject member, QString action)
{
    const group_settings::ModerationQuestion question = group_settings::moderationQuestion(action, member);
    // The request is sent only after a yes. The colour follows the question, so an action it marks
    // as a success is not shown in the error colour.
    auto asking = confirm_.ask(ConfirmDialogHost::Request{
        question.title, question.text, question.confirmLabel,
        question.success ? ConfirmDialogHost::Tone::Success : ConfirmDialogHost::Tone::Error, true, true});
    const bool yes = co_await guarded(asking);
    if (!yes)
        co_return;
    const QString userId = group_settings::idText(member.value(QLatin1String("user_id"))).value_or(QString());
    auto reading = token();
    const QString bearerToken = co_await std::move(reading);
    HttpRequestOptions options;
    options.headers = bearer(bearerToken);
    // The action is the last part of the path, so "block" posts to the member's "/block" and
    // "unblock" to "/unblock".
    auto sending = settingsSent(http_.post(QStringLiteral("/groups/") + pathSegment(args_.groupId) + QStringLiteral("/members/")
                                       + pathSegment(userId) + QLatin1Char('/') + action,
                                   {}, std::move(options)));
    const SettingsSent outcome = co_await guarded(sending);
    showOutcome(outcome.reply, settings_texts::moderationFailed);
}

void GroupSettingsScreenState::avatarTapped(const QString& list, int row)
{
    const QList<QJsonObject>* members = listOf(list);
    // Unlike memberTapped this lets pending rows through, since looking at a picture needs no
    // permission.
    if (!members || row < 0 || row >= members->size())
        return;
    const QJsonObject& member = members->at(row);
    // Keeps its own copy of the name, picture and initials, so a load that replaces the lists does
    // not disturb an open picture.
    largeAvatar_ = {group_settings::displayName(member), group_settings::pictureOf(member),
                    group_settings::initialsOf(member)};
    largeAvatarOpen_ = true;
    emit largeAvatarChanged();
}

void GroupSettingsScreenState::closeLargeAvatar()
{
    // Closing twice emits once. The picture's data is kept, and only the open flag falls.
    if (!largeAvatarOpen_)
        return;
    largeAvatarOpen_ = false;
    emit largeAvatarChanged();
}

// ---- adding members -------------------------------------------------------------

void GroupSettingsScreenState::showAddMemberOptions()
{
    if (canInvite())
        launch(addMemberOptions());
}

QCoro::Task<> GroupSettingsScreenState::addMemberOptions()
{
    auto presenting = sheets_.present(QStringLiteral("add"));
    const QVariant chosen = co_await guarded(presenting);
    if (chosen.toString() == QLatin1String("phone")) {
        auto adding = navigator().push(routes::to(AddMemberArgs{args_.groupId}));
        // Waits until the add page is closed and then loads again, since members may have been
        // added there. Sharing the code below changes nothing at that moment, so it is neither
        // awaited nor followed by a load.
        co_await guarded(adding);
        auto loading = loadGroupSettings();
        co_await std::move(loading);
    } else if (chosen.toString() == QLatin1String("code")) {
        const QString groupName =
            reply_envelope::asText(groupData_.value(QLatin1String("name"))).value_or(settings_texts::fallbackGroupName);
        auto sharing = navigator().push(routes::to(JoinCodeShareArgs{args_.groupId, groupName}));
        Q_UNUSED(sharing);
    }
}
