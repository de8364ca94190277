#include "dashboard_screen.h"

#include "features/dashboard/data/dashboard_rules.h"
#include "features/dashboard/presentation/widgets/pending_invitation_card.h"
#include "features/group/data/group_realtime_service.h"
#include "features/group/data/group_record.h"

#include "core/di/provider_container.h"
#include "core/layout/shell_user.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/onboarding_check.h"
#include "core/navigation/waiting_join_code.h"
#include "core/network/http_recipes.h"
#include "core/platform/platform_services.h"
#include "core/session/session_manager.h"
#include "core/session/session_store.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/console.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QMetaType>

#include <utility>

namespace {

bool isAbsentValue(const QVariant& value)
{
    return !value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr;
}

QString textOr(const QVariantMap& record, const QString& key, const QString& fallback)
{
    const QVariant value = record.value(key);
    return isAbsentValue(value) ? fallback : value.toString();
}

// The `data` list of a 200 reply whose body is an object; none otherwise.
std::optional<QJsonArray> dataListOf(const std::optional<HttpReply>& reply)
{
    if (!reply || reply->status != 200 || !reply->json.isObject())
        return std::nullopt;
    const QJsonValue data = reply->json.toObject().value(QLatin1String("data"));
    if (!data.isArray())
        return std::nullopt;
    return data.toArray();
}

QList<QVariantMap> recordsOf(const QJsonArray& data)
{
    QList<QVariantMap> records;
    records.reserve(data.size());
    for (const QJsonValue& element : data)
        records.append(element.toObject().toVariantMap());
    return records;
}

} // namespace

DashboardGroupCard DashboardGroupCard::of(const QVariantMap& group, int unopenedCount, QDate today)
{
    DashboardGroupCard card;
    card.groupId = group_record::idOf(group);
    card.name = textOr(group, QStringLiteral("name"), dashboard_screen::defaultName);
    card.description = textOr(group, QStringLiteral("description"), dashboard_screen::defaultDescription);
    card.memberLine =
        QString::number(group_record::countOf(group, QStringLiteral("member_count"))) + QStringLiteral(" Anggota");
    card.moderatorLine =
        QString::number(group_record::countOf(group, QStringLiteral("moderator_count"))) + QStringLiteral(" Moderator");
    card.isOwner = dashboard_rules::isOwner(group);
    card.unreadChatCount = group_record::countOf(group, QStringLiteral("unread_chat_count"));
    card.unopenedCount = unopenedCount;
    card.dayText = dashboard_rules::dayChipText(group, today);
    return card;
}

QString DashboardGroupCard::accessibleName() const
{
    QStringList parts{name};
    if (unreadChatCount >= 1)
        parts << QString::number(unreadChatCount) + QStringLiteral(" pesan belum dibaca");
    if (unopenedCount >= 1)
        parts << QString::number(unopenedCount) + QStringLiteral(" bacaan belum dibuka");
    if (!dayText.isEmpty())
        parts << dayText;
    return parts.join(QStringLiteral(", "));
}

DashboardScreenState::DashboardScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                           std::optional<QString> name, std::optional<QString> phone, QObject* parent)
    : ScreenState(container, navigator, notices, parent), http_(http_recipes::screenOptions())
{
    realtime_ = &container.read(group_realtime_service::groupRealtimeServiceProvider);
    // After the first frame: a waiting join code first, then the welcome
    // dialog of a first start.
    QMetaObject::invokeMethod(
        this, [this] { launch(afterFirstFrame()); }, Qt::QueuedConnection);
    launch(loadUserInfo(std::move(name), std::move(phone)));
    loadDashboardData();
}

DashboardScreenState::~DashboardScreenState()
{
    dispose();
}

QList<QObject*> DashboardScreenState::invitationCards() const
{
    QList<QObject*> cards;
    for (PendingInvitationCardState* card : cards_)
        cards.append(card);
    return cards;
}

QDate DashboardScreenState::today() const
{
    return container().services().require<Clock>().now().toLocalTime().date();
}

void DashboardScreenState::openJoin()
{
    launch(joinPage());
}

void DashboardScreenState::openHelp()
{
    launch(helpDialog());
}

void DashboardScreenState::openGroup(const QString& groupId)
{
    launch(groupPage(groupId));
}

void DashboardScreenState::openInvitation(int index)
{
    if (index < 0 || index >= pendingInvitations_.size())
        return;
    launch(invitationPage(pendingInvitations_.at(index)));
}

QCoro::Task<> DashboardScreenState::afterFirstFrame()
{
    if (!mounted())
        co_return;
    container().read(waiting_join_code::waitingJoinCodeProvider).openIfAny(navigator());
    auto reading = container().read(session_store::sessionStoreProvider).getUserPhone();
    std::optional<QString> phone = co_await guarded(reading);
    auto checking = container().read(onboarding_check::onboardingCheckProvider).showIfFirstTime(*this, std::move(phone));
    co_await guarded(checking);
}

QCoro::Task<> DashboardScreenState::loadUserInfo(std::optional<QString> name, std::optional<QString> phone)
{
    if (name && phone) {
        userName_ = *name;
        userPhone_ = *phone;
    } else {
        auto loading = shell_user::loadUserInfo(container());
        const ShellUserInfo user = co_await guarded(loading);
        userName_ = user.name;
        userPhone_ = user.phone;
    }
    isLoading_ = false;
    emit userChanged();
}

QCoro::Task<QString> DashboardScreenState::readToken()
{
    auto reading = container().read(session_store::sessionStoreProvider).getToken();
    const std::optional<QString> token = co_await std::move(reading);
    co_return token.value_or(QString());
}

QCoro::Task<DashboardScreenState::Outcome> DashboardScreenState::fetch(QString path, QString token,
                                                                      QList<QPair<QString, QString>> query)
{
    HttpRequestOptions options;
    options.headers = bearer(token);
    options.query = std::move(query);
    auto sending = http_.get(std::move(path), std::move(options));
    Outcome outcome;
    try {
        outcome.reply = co_await std::move(sending);
    } catch (const HttpException& error) {
        outcome.error = error.message();
    }
    co_return outcome;
}

void DashboardScreenState::loadDashboardData()
{
    launch(loadGroups());
    launch(loadPendingInvitations());
}

QCoro::Task<> DashboardScreenState::loadPendingInvitations()
{
    auto reading = readToken();
    const QString token = co_await guarded(reading);
    auto sending = fetch(QStringLiteral("/groups/invitations/pending"), token, {});
    const Outcome outcome = co_await guarded(sending);
    if (!outcome.reply) {
        console::line(QStringLiteral("Error loading pending invitations: ") + outcome.error);
        co_return;
    }
    if (outcome.reply->status == 401) {
        auto expiring = container().read(session_manager::sessionManagerProvider).handleSessionExpired();
        co_await guarded(expiring);
        co_return;
    }
    const auto data = dataListOf(outcome.reply);
    if (!data)
        co_return;
    pendingInvitations_ = recordsOf(*data);
    showInvitations();
}

QCoro::Task<> DashboardScreenState::loadGroups()
{
    auto reading = readToken();
    const QString token = co_await guarded(reading);
    auto sending = fetch(QStringLiteral("/groups"), token, {});
    const Outcome outcome = co_await guarded(sending);
    if (!outcome.reply) {
        console::line(QStringLiteral("Error loading dashboard groups: ") + outcome.error);
        co_return;
    }
    if (outcome.reply->status == 401) {
        auto expiring = container().read(session_manager::sessionManagerProvider).handleSessionExpired();
        co_await guarded(expiring);
        co_return;
    }
    const auto data = dataListOf(outcome.reply);
    if (!data)
        co_return;
    groups_ = recordsOf(*data);
    emit groupsChanged();
    showGroups();

    for (const QVariantMap& group : std::as_const(groups_))
        launch(fetchUnreadCountForGroup(group_record::idOf(group), group, token));
    auto learning = ensureUserId(token);
    co_await guarded(learning);
    subscribeAllGroups();
}

QCoro::Task<> DashboardScreenState::ensureUserId(QString token)
{
    if (myUserId_)
        co_return;
    auto sending = fetch(QStringLiteral("/user"), std::move(token), {});
    const Outcome outcome = co_await guarded(sending);
    // Any failure leaves the id unknown, silently: the next load asks again.
    if (!outcome.reply || outcome.reply->status != 200 || !outcome.reply->json.isObject())
        co_return;
    const QJsonValue id = outcome.reply->json.toObject().value(QLatin1String("id"));
    if (id.isNull() || id.isUndefined())
        co_return;
    myUserId_ = id.isString() ? id.toString() : id.toVariant().toString();
}

QCoro::Task<> DashboardScreenState::fetchUnreadCountForGroup(QString groupId, QVariantMap group, QString token)
{
    auto sending = fetch(QStringLiteral("/readings"), std::move(token), {{QStringLiteral("group_id"), groupId}});
    const Outcome outcome = co_await guarded(sending);
    if (!outcome.reply) {
        console::line(QStringLiteral("Error fetching unread count for group ") + groupId + QStringLiteral(": ")
                      + outcome.error);
        co_return;
    }
    if (outcome.reply->status != 200 || !outcome.reply->json.isObject())
        co_return;
    unopenedCounts_.insert(groupId, dashboard_rules::unopenedReadings(group, outcome.reply->json.toObject(), today()));
    showGroups();
}

void DashboardScreenState::subscribeAllGroups()
{
    if (!realtime_)
        return;
    QStringList ids;
    for (const QVariantMap& group : std::as_const(groups_))
        ids.append(group_record::idOf(group));
    group_realtime_service::subscribeEach(
        *realtime_, ids, subscribedGroupIds_, this,
        [this](const QString& id, const QVariantMap& payload) { handleChatActivity(id, payload); },
        QStringLiteral("[Dashboard] "));
}

void DashboardScreenState::handleChatActivity(const QString& groupId, const QVariantMap& payload)
{
    if (!mounted() || !group_realtime_service::isOtherMembersChat(payload, myUserId_))
        return;
    for (QVariantMap& group : groups_) {
        if (group_record::idOf(group) != groupId)
            continue;
        group = group_record::withOneMoreUnread(group);
        items_.update(DashboardGroupCard::of(group, unopenedCounts_.value(groupId, 0), today()));
        return;
    }
}

void DashboardScreenState::showGroups()
{
    const QDate day = today();
    QList<DashboardGroupCard> cards;
    cards.reserve(groups_.size());
    for (const QVariantMap& group : std::as_const(groups_)) {
        const QString id = group_record::idOf(group);
        cards.append(DashboardGroupCard::of(group, unopenedCounts_.value(id, 0), day));
    }
    if (cards != items_.rows())
        items_.reset(std::move(cards));
}

void DashboardScreenState::showInvitations()
{
    // The cards have no identity of their own: each place keeps its card
    // and is handed the record now listed there.
    auto& clock = container().services().require<Clock>();
    auto& timers = container().services().require<TimerScheduler>();
    const bool countChanged = cards_.size() != pendingInvitations_.size();
    while (cards_.size() > pendingInvitations_.size()) {
        PendingInvitationCardState* card = cards_.takeLast();
        card->stop();
        card->deleteLater();
    }
    for (qsizetype i = 0; i < pendingInvitations_.size(); ++i) {
        if (i < cards_.size()) {
            cards_.at(i)->setInvitation(pendingInvitations_.at(i));
        } else {
            auto* card = new PendingInvitationCardState(clock, timers, pendingInvitations_.at(i), this);
            connect(card, &PendingInvitationCardState::tapped, this,
                    [this, card] { openInvitation(int(cards_.indexOf(card))); });
            cards_.append(card);
        }
    }
    if (countChanged)
        emit invitationsChanged();
}

QCoro::Task<> DashboardScreenState::joinPage()
{
    auto joining = navigator().push(routes::to(JoinGroupArgs{}));
    co_await guarded(joining);
}

QCoro::Task<> DashboardScreenState::helpDialog()
{
    auto showing = container().read(onboarding_check::onboardingCheckProvider).show(*this);
    co_await guarded(showing);
}

QCoro::Task<> DashboardScreenState::groupPage(QString groupId)
{
    auto opening = navigator().push(routes::to(GroupDetailArgs{groupId, false}));
    co_await guarded(opening);
    // The reload subscribes the group again.
    group_realtime_service::groupPageClosed(subscribedGroupIds_, pageClosedGroupIds_, groupId);
    loadDashboardData();
}

QCoro::Task<> DashboardScreenState::invitationPage(QVariantMap invitation)
{
    InvitationDetailBlankArgs args;
    args.inviteId = textOr(invitation, QStringLiteral("invite_id"), QString());
    args.groupId = textOr(invitation, QStringLiteral("group_id"), QString());
    args.invitedByName = textOr(invitation, QStringLiteral("invited_by_name"), dashboard_screen::defaultInviter);
    args.groupName = textOr(invitation, QStringLiteral("group_name"), dashboard_screen::defaultName);
    if (!isAbsentValue(invitation.value(QStringLiteral("description"))))
        args.description = invitation.value(QStringLiteral("description")).toString();
    auto opening = navigator().push(routes::to(args));
    co_await guarded(opening);
    loadDashboardData();
}

void DashboardScreenState::onDispose()
{
    for (PendingInvitationCardState* card : std::as_const(cards_))
        card->stop();
    if (realtime_)
        group_realtime_service::unsubscribeAll(*realtime_, subscribedGroupIds_, pageClosedGroupIds_,
                                               QStringLiteral("[Dashboard] "));
}
