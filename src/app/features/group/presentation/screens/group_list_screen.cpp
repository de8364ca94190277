/*
 * Runs the group list page: it learns the user's role, loads the groups, narrows them into cards
 * and handles the filter and create sheets. groups_ holds the records as loaded, and showVisible
 * derives the rows in items_ from it with filters_ and the search text, so most filter changes
 * need no request. The role has to be known before the first load because it decides which scope
 * may be asked for. Each successful load then looks up the user id and subscribes to the chats of
 * the member groups, whose messages raise the unread counts between loads. Work that waits runs as
 * coroutines started with launch.
 */
#include "group_list_screen.h"

#include "features/group/presentation/group_session.h"

#include "features/group/data/group_realtime_service.h"
#include "features/group/presentation/screens/group_start_window.h"
#include "features/group/presentation/chat/chat_row_rules.h"
#include "features/admin/data/system_parameter_api.h"

#include "core/di/provider_container.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/notice_area.h"
#include "core/navigation/themed_notices.h"
#include "core/network/reply_envelope.h"
#include "core/network/http_recipes.h"
#include "core/platform/platform_services.h"
#include "core/platform/system_appearance.h"
#include "core/session/session_manager.h"
#include "core/session/session_store.h"
#include "core/theme/app_theme.h"
#include "core/theme/theme_mode_provider.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/user_roles.h"

#include <QJsonArray>
#include <QJsonValue>
#include <QJsonObject>
#include <QPointer>

#include <algorithm>
#include <utility>

namespace {

// These values are sent as the "scope" query and also stored in the filters, so the two uses must
// stay equal.
const QString kScopeMine = QStringLiteral("mine");
const QString kScopeAll = QStringLiteral("all");

QVariantMap filterOption(const QString& label, const QVariant& value)
{
    return {{QStringLiteral("label"), label}, {QStringLiteral("value"), value}};
}

QVariantMap chip(const QString& key, const QString& label)
{
    return {{QStringLiteral("key"), key}, {QStringLiteral("label"), label}};
}

// A JSON null reaches a QVariantMap as a nullptr value, which is valid as a QVariant, so it is
// tested by type as well.
bool isAbsent(const QVariant& value)
{
    return !value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr;
}

QString textOf(const QVariant& value)
{
    return isAbsent(value) ? QString() : value.toString();
}

} // namespace

// Turns one group record into the texts and flags of its row. The day is passed in so that the
// rows of one rebuild agree on what today is.
GroupCard GroupCard::of(const QVariantMap& group, QDate today)
{
    using namespace group_record;
    GroupCard card;
    card.groupId = idOf(group);
    const QVariant name = group.value(QStringLiteral("name"));
    // The default stands in for a missing or null name; an empty string from the server is shown
    // as it is.
    card.name = isAbsent(name) ? group_list_screen::defaultName : name.toString();
    const QVariant description = group.value(QStringLiteral("description"));
    card.description = isAbsent(description) ? group_list_screen::defaultDescription : description.toString();
    card.memberLine = QString::number(countOf(group, QStringLiteral("member_count"))) + QStringLiteral(" Anggota");
    card.moderatorLine =
        QString::number(countOf(group, QStringLiteral("moderator_count"))) + QStringLiteral(" Moderator");
    card.isOwner = isSet(group, QStringLiteral("is_owner"));
    card.isMember = isSet(group, QStringLiteral("is_member"));
    card.unreadCount = countOf(group, QStringLiteral("unread_chat_count"));
    if (const auto badge = statusBadge(group)) {
        card.statusText = badge->text;
        card.statusIcon = badge->icon;
    }
    // A group without a day number keeps dayText empty; day 5 reads "Hari ke-5".
    if (const auto day = dayNumber(group, today))
        card.dayText = QStringLiteral("Hari ke-") + QString::number(*day);
    return card;
}

GroupListScreenState::GroupListScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                           QObject* parent)
    : ScreenState(container, navigator, notices, parent), http_(http_recipes::screenOptions())
{
    realtime_ = &container.read(group_realtime_service::groupRealtimeServiceProvider);
    // The pull-to-refresh action needs the variant that swallows ScreenClosed, since the page can
    // close while the pull is still running.
    refresher_.setAction([this] { return reloadQuietly(); });
    draftFrom_.setLabel(QStringLiteral("Dari"));
    draftTo_.setLabel(QStringLiteral("Sampai"));
    // Both ends of the date filter share the same limits, and neither field restricts the other.
    for (DateFieldState* field : {&draftFrom_, &draftTo_}) {
        field->setFirstDate(QDate(2020, 1, 1));
        field->setLastDate(QDate(2100, 1, 1));
    }
    newGroupStart_.setLabel(group_list_screen::startDatePlaceholder);
    // Clearing the selection closes the page of the group shown.
    connect(&selection_, &MasterDetailController::valueChanged, this, [this] {
        // The id is emptied before the close is handled, so a second change signal finds nothing
        // open and the group is not closed twice.
        if (!selection_.hasValue() && !openDetailId_.isEmpty())
            detailClosedFor(std::exchange(openDetailId_, QString()));
    });
    // Started last, when the fields, the refresher and the selection handler are in place.
    launch(bootstrap());
}

GroupListScreenState::~GroupListScreenState() = default;

// In System mode the platform is asked. Without a SystemAppearance service the light theme is
// used.
ThemeData GroupListScreenState::theme() const
{
    const ThemeMode mode = container().read(theme_mode_provider::themeModeProvider).mode();
    bool dark = mode == ThemeMode::Dark;
    if (mode == ThemeMode::System) {
        auto* appearance = container().services().find<SystemAppearance>();
        dark = appearance && appearance->prefersDark();
    }
    return dark ? AppTheme::dark() : AppTheme::light();
}

// Narrows the records already loaded; typing sends no request.
void GroupListScreenState::setSearchQuery(const QString& query)
{
    if (query == searchQuery_)
        return;
    searchQuery_ = query;
    emit searchQueryChanged();
    showVisible();
}

// The answer depends on userRole_, so it can change once loadUserInfo has read the stored role.
bool GroupListScreenState::mayListAll() const
{
    return user_roles::isAdminRole(userRole_) || user_roles::isDeveloperRole(userRole_) ||
           userRole_ == QLatin1String("moderator");
}

// Each chip stands for one setting that differs from its default, and its key is what
// removeFilterChip expects back. A new chip therefore needs a branch there too.
QVariantList GroupListScreenState::activeFilterChips() const
{
    QVariantList chips;
    // The role is checked as well because loadGroups falls back to the user's own groups without
    // it, and the chip would then claim a scope that is not in use.
    if (mayListAll() && filters_.scope == kScopeAll)
        chips.append(chip(QStringLiteral("scope"), QStringLiteral("Semua Grup")));
    if (filters_.status == QLatin1String("active"))
        chips.append(chip(QStringLiteral("status"), QStringLiteral("Aktif")));
    else if (filters_.status == QLatin1String("inactive"))
        chips.append(chip(QStringLiteral("status"), QStringLiteral("Tidak Aktif")));
    switch (filters_.memberBucket) {
    case MemberCountBucket::All:
        break;
    case MemberCountBucket::Small:
        chips.append(chip(QStringLiteral("bucket"), QStringLiteral("< 10 anggota")));
        break;
    case MemberCountBucket::Medium:
        chips.append(chip(QStringLiteral("bucket"), QStringLiteral("10\u201375 anggota")));
        break;
    case MemberCountBucket::Large:
        chips.append(chip(QStringLiteral("bucket"), QStringLiteral("> 75 anggota")));
        break;
    }
    if (filters_.dateFrom)
        chips.append(chip(QStringLiteral("from"), QStringLiteral("Dari ") + group_record::formatShortDate(*filters_.dateFrom)));
    if (filters_.dateTo)
        chips.append(chip(QStringLiteral("to"), QStringLiteral("Sampai ") + group_record::formatShortDate(*filters_.dateTo)));
    return chips;
}

void GroupListScreenState::setDraftStatus(const QString& status)
{
    if (draft_.status == status)
        return;
    draft_.status = status;
    emit draftChanged();
}

void GroupListScreenState::setDraftScope(const QString& scope)
{
    if (draft_.scope == scope)
        return;
    draft_.scope = scope;
    emit draftChanged();
}

// The view passes a plain int, so values outside Small to Large and All are dropped before the
// cast to the enum.
void GroupListScreenState::setDraftBucket(int bucket)
{
    if (bucket < int(MemberCountBucket::All) || bucket > int(MemberCountBucket::Large) ||
        int(draft_.memberBucket) == bucket)
        return;
    draft_.memberBucket = MemberCountBucket(bucket);
    emit draftChanged();
}

QVariantList GroupListScreenState::scopeOptions() const
{
    return {filterOption(QStringLiteral("Grup Saya"), kScopeMine), filterOption(QStringLiteral("Semua Grup"), kScopeAll)};
}

QVariantList GroupListScreenState::statusOptions() const
{
    return {filterOption(QStringLiteral("Semua"), QStringLiteral("all")), filterOption(QStringLiteral("Aktif"), QStringLiteral("active")),
            filterOption(QStringLiteral("Tidak Aktif"), QStringLiteral("inactive"))};
}

QVariantList GroupListScreenState::bucketOptions() const
{
    return {filterOption(QStringLiteral("Semua"), int(MemberCountBucket::All)),
            filterOption(QStringLiteral("< 10"), int(MemberCountBucket::Small)),
            filterOption(QStringLiteral("10 \u2013 75"), int(MemberCountBucket::Medium)),
            filterOption(QStringLiteral("> 75"), int(MemberCountBucket::Large))};
}

// Returns an invalid QVariant when no group is chosen, which leaves the view without a route.
QVariant GroupListScreenState::detailRoute(const QVariant& groupId, bool embedded) const
{
    if (MasterDetailController::isNone(groupId))
        return {};
    return QVariant::fromValue(routes::to(GroupDetailArgs{textOf(groupId), embedded}));
}

// The selected group's border wins over the owner's, but just in the two-pane layout. With one
// pane the selection is ignored and an owner still gets OwnerBorder.
int GroupListScreenState::borderOf(const QString& groupId, bool isOwner, const QVariant& selected, bool twoPane) const
{
    if (twoPane && !MasterDetailController::isNone(selected) && selected.toString() == groupId)
        return SelectedBorder;
    return isOwner ? OwnerBorder : NoBorder;
}

void GroupListScreenState::reload()
{
    launch(loadGroups());
}

void GroupListScreenState::openJoin()
{
    launch(joinPage());
}

void GroupListScreenState::openCreateGroup()
{
    launch(showCreateGroupSheet());
}

void GroupListScreenState::setNewGroupName(const QString& name)
{
    if (name == newGroupName_)
        return;
    newGroupName_ = name;
    emit newGroupChanged();
}

void GroupListScreenState::setNewGroupDescription(const QString& description)
{
    if (description == newGroupDescription_)
        return;
    newGroupDescription_ = description;
    emit newGroupChanged();
}

// Checks the entries while the sheet is still open, so a mistake shows a notice and loses nothing
// that was typed. Finishing the sheet wakes showCreateGroupSheet, which starts the actual request.
void GroupListScreenState::submitCreateGroup()
{
    // A late press is ignored when the sheet has gone or when the filter sheet is the one open.
    if (!sheets_.isOpen() || sheets_.sheet() != QLatin1String("create"))
        return;
    if (newGroupName_.trimmed().isEmpty()) {
        notices().show(themed_notices::error(container(), group_list_screen::nameRequired));
        return;
    }
    if (!newGroupStart_.hasDate()) {
        notices().show(themed_notices::error(container(), group_list_screen::startRequired));
        return;
    }
    // The value has to be a valid QVariant, because the waiting coroutine reads an invalid one as
    // cancelled.
    sheets_.finish(true);
}

void GroupListScreenState::openFilterSheet()
{
    launch(filterSheet());
}

// Resets the sheet's draft alone; filters_ and the list stay as they are until the sheet is
// applied.
void GroupListScreenState::resetDraft()
{
    draft_ = GroupFilters{};
    draftFrom_.setDate({});
    draftTo_.setDate({});
    emit draftChanged();
}

// Puts one applied filter back to its default. An unknown key returns early, without a signal or a
// rebuild.
void GroupListScreenState::removeFilterChip(const QString& key)
{
    if (key == QLatin1String("scope"))
        filters_.scope = kScopeMine;
    else if (key == QLatin1String("status"))
        filters_.status = QStringLiteral("all");
    else if (key == QLatin1String("bucket"))
        filters_.memberBucket = MemberCountBucket::All;
    else if (key == QLatin1String("from"))
        filters_.dateFrom.reset();
    else if (key == QLatin1String("to"))
        filters_.dateTo.reset();
    else
        return;
    emit filtersChanged();
    showVisible();
    // The scope decides which groups the server sends, so this one needs a new load. The other
    // filters work on the records already here.
    if (key == QLatin1String("scope"))
        launch(loadGroups());
}

// Remembers which group's page is open. Moving from group A to B first closes A, while choosing A
// again changes nothing.
void GroupListScreenState::choose(const QString& groupId)
{
    if (!openDetailId_.isEmpty() && openDetailId_ != groupId)
        detailClosedFor(openDetailId_);
    openDetailId_ = groupId;
}

// Clearing the selection reaches detailClosedFor through the handler connected in the constructor,
// so the group is released before the reload subscribes again.
void GroupListScreenState::detailLeft()
{
    selection_.clear();
    launch(loadGroups());
}

// For a page pushed over the list: it closes the group itself instead of relying on a change of
// selection, then reloads to pick up what changed meanwhile.
void GroupListScreenState::pushedDetailClosed()
{
    if (!openDetailId_.isEmpty())
        detailClosedFor(std::exchange(openDetailId_, QString()));
    launch(loadGroups());
}

void GroupListScreenState::detailClosedFor(const QString& groupId)
{
    // The next load subscribes the group again.
    group_realtime_service::groupPageClosed(subscribedGroupIds_, pageClosedGroupIds_, groupId);
}

void GroupListScreenState::setLoading(bool loading)
{
    if (isLoading_ == loading)
        return;
    isLoading_ = loading;
    emit isLoadingChanged();
}

// Rebuilds the rows from groups_, filters_ and the search text. Call it after changing any of the
// three.
void GroupListScreenState::showVisible()
{
    const QDate today = QDate::currentDate();
    QList<GroupCard> cards;
    for (const QVariantMap& group : group_record::visibleGroups(groups_, filters_, searchQuery_))
        cards.append(GroupCard::of(group, today));
    // Equal rows are left alone, so a search letter that hides no further group does not reset the
    // model under the view.
    if (cards != items_.rows())
        items_.reset(std::move(cards));
}

// The order matters: loadGroups asks mayListAll, which needs the role that loadUserInfo reads.
QCoro::Task<> GroupListScreenState::bootstrap()
{
    auto loadingUser = loadUserInfo();
    co_await std::move(loadingUser);
    auto loading = loadGroups();
    co_await std::move(loading);
}

QCoro::Task<> GroupListScreenState::loadUserInfo()
{
    auto reading = container().read(session_store::sessionStoreProvider).getUserRole();
    const std::optional<QString> role = co_await guarded(reading);
    // With no stored role the user is treated as a plain member, who may not list every group.
    const QString value = role.value_or(QStringLiteral("member"));
    if (value != userRole_) {
        userRole_ = value;
        emit userRoleChanged();
        // The scope chip depends on the role, so the chips have to be read again although no
        // filter was touched.
        emit filtersChanged();
    }
}

// Loads the list for the current scope and replaces groups_ once a usable reply is in. Any number
// of loads may overlap, since the filter, join, create and detail paths each start their own.
QCoro::Task<> GroupListScreenState::loadGroups()
{
    // Marks this load as the newest. If load 1 is still waiting when load 2 starts, the counter is
    // 2 when load 1 resumes, so it leaves without touching the list or the loading flag.
    const std::uint64_t generation = ++loadGeneration_;
    setLoading(true);

    auto readingToken = container().read(session_store::sessionStoreProvider).getToken();
    const QString token = (co_await guarded(readingToken)).value_or(QString());
    // The filter's wish for all groups counts only for a role that may have it; otherwise the
    // request quietly asks for the user's own.
    const QString scope = mayListAll() && filters_.scope == kScopeAll ? kScopeAll : kScopeMine;

    HttpRequestOptions options;
    options.headers = bearer(token);
    options.query = {{QStringLiteral("scope"), scope}};
    auto sending = http_.get(QStringLiteral("/groups"), std::move(options));
    std::optional<HttpReply> reply;
    QString failure;
    try {
        reply = co_await guarded(sending);
    } catch (const HttpException& error) {
        // Kept for later instead of being shown here, so that a failure of an outdated load is
        // dropped by the generation check too.
        failure = error.message();
    }
    // Only the newest load decides what the list shows.
    if (generation != loadGeneration_)
        co_return;

    // An expired session goes to the shared handler in place of an error notice, and the groups
    // already shown stay.
    if (reply && reply->status == 401) {
        auto expiring = group_session::handleSessionFailure(*this);
        co_await guarded(expiring);
        co_return;
    }
    // Anything but status 200 with an object leaves this null, so the array test below covers
    // wrong status, wrong shape and missing reply together.
    const QJsonValue data = reply && reply->status == 200 && reply->json.isObject()
                                ? reply->json.toObject().value(QLatin1String("data"))
                                : QJsonValue();
    if (!data.isArray()) {
        // A reply without a usable list gives the fixed load text after "Exception: ", while a
        // request that got no reply shows the HTTP layer's own message. The old groups remain on
        // screen in both cases.
        const QString description =
            reply ? QStringLiteral("Exception: ") + group_list_screen::loadFailed : failure;
        const ThemeData colours = theme();
        notices().show(Notice{.text = QStringLiteral("Error: ") + description,
                              .backgroundColor = colours.scheme.error,
                              .textColor = colours.scheme.onError});
        setLoading(false);
        co_return;
    }

    QList<QVariantMap> groups;
    for (const QJsonValue& element : data.toArray())
        groups.append(element.toObject().toVariantMap());
    groups_ = std::move(groups);
    emit groupsChanged();
    showVisible();
    setLoading(false);
    if (selection_.hasValue()) {
        const QString selected = selection_.value().toString();
        // Looks through the whole loaded list, not the visible rows: a group hidden by a filter
        // keeps its open page, and one that is gone from the list loses it.
        const bool listed = std::any_of(groups_.cbegin(), groups_.cend(), [&](const QVariantMap& group) {
            return group_record::idOf(group) == selected;
        });
        if (!listed)
            selection_.clear();
    }
    // Comes before subscribing because handleChatActivity compares senders with this id to leave
    // out the user's own messages. Subscribing goes ahead even if the lookup failed.
    auto learning = ensureUserId(token);
    co_await guarded(learning);
    subscribeMemberGroups();
}

// Asks the server for the user id until one is known; later loads return at once. The token is a
// copy because the coroutine keeps it across the wait.
QCoro::Task<> GroupListScreenState::ensureUserId(QString token)
{
    if (currentUserId_)
        co_return;
    // The wait below is a plain co_await without guarded, so this pointer is what tells whether
    // the object still exists. No member may be touched after the wait before it is checked.
    QPointer<GroupListScreenState> self(this);
    auto sending = http_.get(QStringLiteral("/user"), HttpRequestOptions{.headers = bearer(token), .query = {}});
    try {
        const HttpReply reply = co_await std::move(sending);
        // The page may have gone while the reply was on its way.
        if (!self || reply.status != 200 || !reply.json.isObject())
            co_return;
        const QJsonValue id = reply.json.toObject().value(QLatin1String("id"));
        if (id.isNull() || id.isUndefined())
            co_return;
        // The id is kept as text whichever way it is sent: the number 42 and the string "42" both
        // become "42".
        currentUserId_ = id.isString() ? id.toString() : id.toVariant().toString();
    } catch (const HttpException&) {
        // Not reported: the next load asks again.
    }
}

// Subscribes to groups the user belongs to, leaving out others that the wider scope lists.
// subscribedGroupIds_ is shared with detailClosedFor and onDispose, so the three must work on the
// same set.
void GroupListScreenState::subscribeMemberGroups()
{
    if (!realtime_)
        return;
    QStringList ids;
    for (const QVariantMap& group : std::as_const(groups_)) {
        if (group_record::isSet(group, QStringLiteral("is_member")))
            ids.append(group_record::idOf(group));
    }
    group_realtime_service::subscribeEach(
        *realtime_, ids, subscribedGroupIds_, this,
        [this](const QString& id, const QVariantMap& payload) { handleChatActivity(id, payload); },
        QStringLiteral("[GroupList] "));
}

// Adds one unread message to the group's record and refreshes its row without a request.
void GroupListScreenState::handleChatActivity(const QString& groupId, const QVariantMap& payload)
{
    if (!mounted() || !group_realtime_service::isOtherMembersChat(payload, currentUserId_))
        return;
    for (QVariantMap& group : groups_) {
        if (group_record::idOf(group) != groupId)
            continue;
        // The record in groups_ is changed, not just the card, because showVisible rebuilds the
        // cards from it and would otherwise lose the count.
        group = group_record::withOneMoreUnread(group);
        // A group hidden by the filters has no row to update, but its count is already stored and
        // appears once the group is visible again.
        if (group_record::isVisible(group, filters_, searchQuery_))
            items_.update(GroupCard::of(group, QDate::currentDate()));
        return;
    }
}

// loadGroups wrapped for the refresher: a page closing in the middle of a pull ends it normally
// instead of passing ScreenClosed on.
QCoro::Task<> GroupListScreenState::reloadQuietly()
{
    try {
        auto loading = loadGroups();
        co_await std::move(loading);
    } catch (const ScreenClosed&) {
        // The page closed during the pull.
    }
}

QCoro::Task<> GroupListScreenState::joinPage()
{
    auto joining = navigator().push(routes::to(JoinGroupArgs{}));
    // Waits for the join page to close. Its result is not looked at, so the list reloads whether
    // or not a group was joined.
    co_await guarded(joining);
    auto loading = loadGroups();
    co_await std::move(loading);
}

// Prepares the sheet, waits for it and hands the entries to createGroup. The lead time is read
// first because the permitted start dates depend on it.
QCoro::Task<> GroupListScreenState::showCreateGroupSheet()
{
    auto reading = container().read(system_parameter_api::systemParameterApiProvider).intValue();
    const int leadDays = co_await guarded(reading);
    const auto window = group_start_window::of(container().services().require<Clock>().now(), leadDays);

    // The fields outlive the sheet, so they are emptied here; otherwise the last group's entries
    // would show up again.
    setNewGroupName(QString());
    setNewGroupDescription(QString());
    newGroupStart_.setDate({});
    newGroupStart_.setFirstDate(window.earliest);
    newGroupStart_.setLastDate(window.latest);
    newGroupStart_.setInitialWhenEmpty(window.earliest);

    auto presenting = sheets_.present(QStringLiteral("create"));
    const QVariant submitted = co_await guarded(presenting);
    // An invalid value means the sheet was closed without submitting, and nothing is created.
    if (!submitted.isValid())
        co_return;
    launch(createGroup(newGroupName_.trimmed(), newGroupDescription_.trimmed(), newGroupStart_.date()));
}

// The arguments are taken by value on purpose: the caller passes temporaries, and the first wait
// comes before they are used, so references would dangle.
QCoro::Task<> GroupListScreenState::createGroup(QString name, QString description, QDate startDate)
{
    auto readingToken = container().read(session_store::sessionStoreProvider).getToken();
    const QString token = (co_await guarded(readingToken)).value_or(QString());

    QJsonObject body;
    body.insert(QStringLiteral("name"), name);
    body.insert(QStringLiteral("description"), description);
    body.insert(QStringLiteral("start_date"), startDate.toString(QStringLiteral("yyyy-MM-dd")));
    HttpRequestOptions options;
    options.headers = bearer(token);
    auto sending = http_.post(QStringLiteral("/groups"), HttpBody::json(body), std::move(options));
    std::optional<HttpReply> reply;
    QString failure;
    try {
        reply = co_await guarded(sending);
    } catch (const HttpException& error) {
        failure = error.message();
    }

    // Either status counts as created. The list is loaded again instead of adding the group
    // locally, so the new card comes from the server's own record.
    if (reply && (reply->status == 200 || reply->status == 201)) {
        Notice notice = themed_notices::success(container(), group_list_screen::created);
        notice.floating = true;
        notices().show(std::move(notice));
        auto loading = loadGroups();
        co_await std::move(loading);
        co_return;
    }
    if (reply && reply->status == 401) {
        auto expiring = group_session::handleSessionFailure(*this);
        co_await guarded(expiring);
        co_return;
    }
    // Prefers the server's message from the reply and falls back to the fixed text. Without a
    // reply, the message of the failed request is shown.
    const QString why = reply ? QStringLiteral("Exception: ")
                                    + reply_envelope::metaMessage(reply->json).value_or(group_list_screen::createFailed)
                              : failure;
    notices().show(themed_notices::error(container(), QStringLiteral("Error: ") + why));
}

// Edits a copy of the filters, so closing the sheet without applying leaves the list untouched.
QCoro::Task<> GroupListScreenState::filterSheet()
{
    draft_ = filters_;
    draftFrom_.setDate(filters_.dateFrom.value_or(QDate()));
    draftTo_.setDate(filters_.dateTo.value_or(QDate()));
    emit draftChanged();

    auto presenting = sheets_.present(QStringLiteral("filter"));
    const QVariant applied = co_await guarded(presenting);
    if (!applied.isValid())
        co_return;

    // While the sheet is open the dates live in the two date fields, not in draft_, so they are
    // merged in here. An empty field becomes no limit.
    GroupFilters chosen = draft_;
    chosen.dateFrom = draftFrom_.hasDate() ? std::optional<QDate>(draftFrom_.date()) : std::nullopt;
    chosen.dateTo = draftTo_.hasDate() ? std::optional<QDate>(draftTo_.date()) : std::nullopt;
    // Has to be compared before filters_ is overwritten, or the scopes would be equal and the
    // reload would be skipped.
    const bool scopeChanged = chosen.scope != filters_.scope;
    filters_ = chosen;
    emit filtersChanged();
    // Shows the result from the loaded records at once, even when a new scope makes a request
    // necessary as well.
    showVisible();
    if (scopeChanged) {
        auto loading = loadGroups();
        co_await std::move(loading);
    }
}

void GroupListScreenState::onDispose()
{
    // Passes both id sets, since groups whose page was closed are tracked apart from those still
    // subscribed.
    if (realtime_)
        group_realtime_service::unsubscribeAll(*realtime_, subscribedGroupIds_, pageClosedGroupIds_,
                                               QStringLiteral("[GroupList] "));
    sheets_.dismiss();
}

// Adds the unread text after the name for screen readers, as in "Abc, " followed by the divider
// text for 3. With a count of zero or less the name stands alone.
QString GroupListScreenState::cardAccessibleName(const QString& name, int unreadCount)
{
    if (unreadCount <= 0)
        return name;
    return name + QStringLiteral(", ") + chat_rows::dividerText(unreadCount);
}
