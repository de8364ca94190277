/*
 * Loads a group's recap, filters it by name and opens a member's statistics. load fills members_,
 * refilter derives shown_ and the row model from it and the search text, and finish ends the
 * loading state and announces the result. The first load, the retry button and the pull-to-refresh
 * all run the same load. Typing in the search field only filters again and sends no request.
 */
#include "group_recap_screen.h"

#include "features/group/presentation/detail/group_detail_screen.h"
#include "features/group/presentation/group_session.h"

#include "core/di/provider_container.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/navigator.h"
#include "core/navigation/route_table.h"
#include "core/network/http_recipes.h"
#include "core/network/reply_envelope.h"
#include "core/session/session_store.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace {

// The reply, or none after a transport failure or a status of 500 and above.
QCoro::Task<std::optional<HttpReply>> replyOf(QCoro::Task<HttpReply> sending)
{
    try {
        auto reply = co_await std::move(sending);
        co_return std::optional<HttpReply>(std::move(reply));
    } catch (const HttpException&) {
        co_return std::nullopt;
    }
}

// meta.message when the body is an object whose meta is an object with a text message.
std::optional<QString> metaMessage(const QJsonValue& body)
{
    // toObject gives an empty object for any other type, so a malformed body ends as an undefined
    // message, which the next check rejects.
    const QJsonValue message = body.toObject().value("meta"_L1).toObject().value("message"_L1);
    if (!message.isString())
        return std::nullopt;
    return message.toString();
}

} // namespace

GroupRecapScreenState::GroupRecapScreenState(ProviderContainer& container, Navigator& navigator,
                                             NoticeArea& notices, GroupRecapArgs args, QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      args_(std::move(args)),
      http_(http_recipes::screenOptions()),
      items_([](const RecapRow& row) { return row.key; })
{
    // These are members as well as children. Members are destroyed before the QObject base deletes
    // its children, and detach themselves by then, so neither is deleted twice.
    refresher_.setParent(this);
    items_.setParent(this);
    refresher_.setAction([this] { return load(); });
}

GroupRecapScreenState::~GroupRecapScreenState() = default;

void GroupRecapScreenState::initState()
{
    launch(load());
}

void GroupRecapScreenState::setSearchText(const QString& text)
{
    if (text == searchText_)
        return;
    searchText_ = text;
    // Comes before changed, because emptyText reads shown_ when the view asks again.
    refilter();
    emit changed();
}

void GroupRecapScreenState::refilter()
{
    // shown_ and items_ must be rebuilt together in the same order: a tapped row's index is looked
    // up in shown_.
    shown_ = group_recap::filteredMembers(members_, searchText_);
    items_.reset(group_recap::rowsOf(shown_));
}

void GroupRecapScreenState::retry()
{
    // A second tap while a load runs starts no further request.
    if (!loading_)
        launch(load());
}

// members_ is replaced only after the reply has passed every check, so a failed reload keeps the
// earlier list and sets error_ beside it.
QCoro::Task<> GroupRecapScreenState::load()
{
    loading_ = true;
    error_.reset();
    emit changed();

    auto reading = container().read(session_store::sessionStoreProvider).getToken();
    const std::optional<QString> token = co_await guarded(reading);
    HttpRequestOptions options;
    options.headers = bearer(token.value_or(QString()));
    auto sending = replyOf(http_.get(u"/groups/"_s + pathSegment(args_.groupId) + u"/recap"_s, std::move(options)));
    const std::optional<HttpReply> reply = co_await guarded(sending);

    if (!reply) {
        finish(group_recap::connectionFailedText);
        co_return;
    }
    // Checked before the general status test, which would otherwise report an expired session as
    // an ordinary load error.
    if (reply->status == 401) {
        auto expiring = group_session::handleSessionFailure(*this);
        co_await guarded(expiring);
        co_return;
    }
    const QJsonValue data = reply->json.isObject() ? reply->json.toObject().value("data"_L1) : QJsonValue();
    // A 200 without data counts as a failure too. The server's own message is preferred, with the
    // fixed text as fallback.
    if (reply->status != 200 || data.isNull() || data.isUndefined()) {
        finish(metaMessage(reply->json).value_or(group_recap::loadFailedText));
        co_return;
    }
    const QJsonValue members = data.toObject().value("members"_L1);
    // Missing or null members mean an empty group; any other non-array, such as a string, is an
    // error.
    if (!data.isObject() || !(members.isArray() || members.isNull() || members.isUndefined())) {
        finish(group_recap::connectionFailedText);
        co_return;
    }
    members_.clear();
    for (const QJsonValue& member : members.toArray()) {
        if (member.isObject())
            members_ << member.toObject();
    }
    // Keeps the current search applied to the new members, and runs before finish so that changed
    // finds the new list in place.
    refilter();
    finish(std::nullopt);
}

void GroupRecapScreenState::finish(std::optional<QString> error)
{
    loading_ = false;
    error_ = std::move(error);
    emit changed();
}

void GroupRecapScreenState::openMemberStatistics(int index)
{
    // The index comes from the view, so it is checked against the list before use.
    if (index < 0 || index >= shown_.size())
        return;
    auto args = group_recap::statisticsOf(args_.groupId, shown_.at(index));
    if (!args)
        return;
    auto showing = navigator().push(routes::to(std::move(*args)));
    Q_UNUSED(showing);
}

QVariant GroupRecapPage::routeFor(GroupDetailScreenState* page)
{
    // Without a group page the result is an invalid QVariant.
    if (!page)
        return {};
    return QVariant::fromValue(routes::to(GroupRecapArgs{page->groupId()}));
}

namespace group_recap {

void registerRoutes(RouteTable& table)
{
    table.add<GroupRecapArgs>(route_table::moduleComponent(u"GroupRecapScreen"_s),
                              [](const PageContext& context, const GroupRecapArgs& args) -> ScreenState* {
                                  auto* state = new GroupRecapScreenState(context.container, context.navigator,
                                                                          context.notices, args);
                                  // The load is started here, so the page is already loading when
                                  // the state is handed over.
                                  state->initState();
                                  return state;
                              });
}

} // namespace group_recap
