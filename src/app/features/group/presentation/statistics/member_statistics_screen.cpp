/*
 * Loads one member's reading statistics with a single request and holds them as the state the page
 * binds to. A load, started on opening, by a retry or by the refresher, reads the token, sends the
 * request and ends in show() or fail(), unless a 401 hands it to the session handler. show() keeps
 * the raw group entries beside the list rows built from them, and taps come back as indexes into
 * those entries. Wording, figures and layout come from the member_statistics functions, so this
 * code deals with order, state and bounds.
 */
#include "member_statistics_screen.h"

#include "features/group/presentation/chat/chat_row_rules.h"
#include "features/group/presentation/group_session.h"

#include "core/di/provider_container.h"
#include "core/navigation/navigator.h"
#include "core/navigation/route_table.h"
#include "core/network/http_recipes.h"
#include "core/network/reply_envelope.h"
#include "core/session/session_store.h"

using namespace Qt::StringLiterals;

namespace {

// The reply, or none with the failure's text.
struct Outcome
{
    // Set when the server answered at all, whatever the status; failure carries text only when
    // this is empty.
    std::optional<HttpReply> reply;
    QString failure;
};

// Turns a thrown HttpException into a value, so loadStatistics() can branch on it and still await
// afterwards, which C++ forbids inside a catch block. Other exception types pass through.
QCoro::Task<Outcome> outcomeOf(QCoro::Task<HttpReply> sending)
{
    try {
        auto reply = co_await std::move(sending);
        co_return Outcome{std::move(reply), {}};
    } catch (const HttpException& failure) {
        co_return Outcome{std::nullopt, failure.message()};
    }
}

// The key is the position in the reply, so two entries for the same group still get different
// keys.
QString keyOfCard(const StatisticsGroupCard& card)
{
    return QString::number(card.cardIndex);
}

} // namespace

MemberStatisticsScreenState::MemberStatisticsScreenState(ProviderContainer& container, Navigator& navigator,
                                                         NoticeArea& notices, MemberStatisticsArgs args,
                                                         QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      args_(std::move(args)),
      http_(http_recipes::screenOptions()),
      figures_([](const StatisticsFigure& figure) { return figure.key; }),
      cards_(keyOfCard)
{
    // These are value members that also get a QObject parent. They are destroyed before the
    // QObject base deletes its children, and each leaves the child list as it goes, so none is
    // deleted twice.
    sheets_.setParent(this);
    refresher_.setParent(this);
    figures_.setParent(this);
    cards_.setParent(this);
    refresher_.setAction([this] { return loadStatistics(); });
}

MemberStatisticsScreenState::~MemberStatisticsScreenState() = default;

void MemberStatisticsScreenState::initState()
{
    launch(loadStatistics());
}

QString MemberStatisticsScreenState::name() const
{
    // Before the first reply an empty object stands in for the user, which leaves the name passed
    // to the route, then the fixed fallback.
    return member_statistics::displayName(data_ ? data_->value("user"_L1).toObject() : QJsonObject(), args_.name);
}

QString MemberStatisticsScreenState::pictureUrl() const
{
    return member_statistics::pictureUrl(data_ ? data_->value("user"_L1).toObject() : QJsonObject(),
                                         args_.profilePicture, http_recipes::apiBaseUrl());
}

QString MemberStatisticsScreenState::initial() const
{
    return chat_rows::avatarInitial(name());
}

QString MemberStatisticsScreenState::headerLine() const
{
    // Without data both numbers come out as 0, since integerOf() gives 0 for an absent value.
    const QJsonObject overall = data_ ? data_->value("overall"_L1).toObject() : QJsonObject();
    return u"Grup Aktif : "_s + QString::number(member_statistics::integerOf(overall.value("active_groups"_L1)))
        + u"  |  Khatam : "_s + QString::number(member_statistics::integerOf(overall.value("khatam"_L1)));
}

void MemberStatisticsScreenState::retry()
{
    // Ignores a tap while a load is running; the refresher's action calls loadStatistics()
    // directly and does not pass this check.
    if (!loading_)
        launch(loadStatistics());
}

void MemberStatisticsScreenState::close()
{
    if (mounted())
        navigator().pop();
}

QCoro::Task<> MemberStatisticsScreenState::loadStatistics()
{
    // Earlier data and rows stay in place during a reload; only the error is cleared.
    loading_ = true;
    error_.reset();
    emit changed();

    auto reading = container().read(session_store::sessionStoreProvider).getToken();
    const std::optional<QString> token = co_await guarded(reading);
    HttpRequestOptions options;
    options.headers = bearer(token.value_or(QString()));
    const QString path = u"/groups/"_s + pathSegment(args_.groupId) + u"/members/"_s + pathSegment(args_.userId)
        + u"/statistics"_s;
    auto sending = outcomeOf(http_.get(path, std::move(options)));
    const Outcome outcome = co_await guarded(sending);

    // Tested before the body is read, so a 401's own message is not put into error_.
    if (outcome.reply && outcome.reply->status == 401) {
        auto expiring = group_session::handleSessionFailure(*this);
        co_await guarded(expiring);
        co_return;
    }
    if (!outcome.reply) {
        fail(outcome.failure);
        co_return;
    }
    const QJsonValue body = outcome.reply->json;
    const QJsonValue data = body.isObject() ? body.toObject().value("data"_L1) : QJsonValue();
    // A 200 whose data is missing or null falls through to the server's message below. Data of
    // another type, such as an array, gets the fixed failure text even if a message came with it.
    if (outcome.reply->status == 200 && body.isObject() && !data.isNull() && !data.isUndefined()) {
        if (data.isObject())
            show(data.toObject());
        else
            fail(member_statistics::loadFailedText);
        co_return;
    }
    const QJsonValue message = body.isObject() ? body.toObject().value("message"_L1) : QJsonValue();
    fail(reply_envelope::asText(message).value_or(member_statistics::loadFailedText));
}

void MemberStatisticsScreenState::show(QJsonObject data)
{
    // Entry i must stay the source of card i, because the tap handlers look up entries_ with the
    // card's index.
    entries_ = member_statistics::groupEntries(data);
    figures_.reset(member_statistics::overallFigures(data.value("overall"_L1).toObject()));
    QList<StatisticsGroupCard> cards;
    for (int index = 0; index < entries_.size(); ++index)
        cards << member_statistics::groupCard(entries_.at(index), index);
    cards_.reset(std::move(cards));
    // Moved last, as the lines above still read from data.
    data_ = std::move(data);
    loading_ = false;
    emit changed();
}

void MemberStatisticsScreenState::fail(QString text)
{
    // Removes every occurrence of the prefix, so "Exception: Timeout" is shown as "Timeout". data_
    // is untouched, so after a failed reload hasError and hasData are both true.
    error_ = text.remove(u"Exception: "_s);
    loading_ = false;
    emit changed();
}

void MemberStatisticsScreenState::showStatInfo(int card, int tile)
{
    if (card < 0 || card >= entries_.size())
        return;
    // Built again from the entry because a tile's explanation is not exposed as a property to QML,
    // which therefore passes only indexes.
    const auto tiles = member_statistics::summaryTiles(entries_.at(card).value("summary"_L1).toObject());
    if (tile < 0 || tile >= tiles.size())
        return;
    launch(presentSheet(u"statInfo"_s, member_statistics::statInfo(tiles.at(tile))));
}

void MemberStatisticsScreenState::showDayDetail(int card, int week, int day)
{
    if (card < 0 || card >= entries_.size())
        return;
    const QJsonArray weeks = entries_.at(card).value("weeks"_L1).toArray();
    if (week < 0 || week >= weeks.size())
        return;
    QList<QJsonObject> days;
    // Values that are not objects are skipped before indexing: with days [null, A, B], day 1 is B.
    // A week that is not an object yields no days, so the bounds check below returns.
    for (const QJsonValue& value : weeks.at(week).toObject().value("days"_L1).toArray()) {
        if (value.isObject())
            days << value.toObject();
    }
    if (day < 0 || day >= days.size())
        return;
    launch(presentSheet(u"dayDetail"_s, member_statistics::dayDetail(days.at(day))));
}

QCoro::Task<> MemberStatisticsScreenState::presentSheet(QString name, StatisticsSheet sheet)
{
    // The content is set and announced before the sheet is presented, so it does not open with the
    // previous tap's content.
    sheet_ = std::move(sheet);
    emit sheetChanged();
    auto presenting = sheets_.present(std::move(name));
    co_await guarded(presenting);
}

namespace member_statistics {

void registerRoutes(RouteTable& table)
{
    table.add<MemberStatisticsArgs>(route_table::moduleComponent(u"MemberStatisticsScreen"_s),
                                    [](const PageContext& context, const MemberStatisticsArgs& args) -> ScreenState* {
                                        auto* state = new MemberStatisticsScreenState(
                                            context.container, context.navigator, context.notices, args);
                                        // Called once construction is complete, since the load it
                                        // starts uses the members and emits changed(). The state
                                        // is made without a parent and returned as a raw pointer.
                                        state->initState();
                                        return state;
                                    });
}

} // namespace member_statistics
