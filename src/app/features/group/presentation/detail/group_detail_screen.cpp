/*
 * Runs the group page: it loads the user, group, history and readings, then keeps the history
 * current from live events, older pages and sent messages. The newest entry is row 0, and most
 * positions, the divider included, are rows in that order. Changes to the history are followed by
 * updateDivider() and the changed signal. Scroll reports drive the read markers, the mention dwell
 * and the scroll-down button. Network work runs in coroutines whose waits go through guarded(),
 * which throws ScreenClosed once the page is closed; handlers pass that on so that nothing
 * continues on a closed page.
 */
#include "group_detail_screen.h"

#include "group_paths.h"
#include "group_detail_rules.h"

#include "features/group/data/group_history.h"
#include "features/group/presentation/chat/chat_mention_nav.h"
#include "features/group/presentation/chat/chat_row_rules.h"
#include "features/group/data/group_realtime_service.h"
#include "features/group/presentation/group_session.h"

#include "core/di/provider_container.h"
#include "core/network/http_recipes.h"
#include "core/platform/platform_services.h"
#include "core/session/session_store.h"
#include "core/utils/async.h"
#include "core/utils/clock.h"
#include "core/utils/console.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

using namespace Qt::StringLiterals;
namespace detail_rules = group_detail_rules;

GroupDetailScreenState::GroupDetailScreenState(ProviderContainer& container, Navigator& navigator,
                                               NoticeArea& notices, QString groupId, bool embedded,
                                               QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      groupId_(std::move(groupId)),
      embedded_(embedded),
      http_(http_recipes::screenOptions()),
      history_(new GroupHistoryModel(this)),
      chatList_(new PositionedListController(this))
{
    // The history is held newest first, so the reversed list shows row 0 at the bottom.
    chatList_->setReversed(true);
    connect(chatList_, &PositionedListController::positionsChanged, this,
            &GroupDetailScreenState::onItemPositionsChanged);
    history_->setApiBaseUrl(http_recipes::apiBaseUrl());
    pulseTimer_ = container.services().require<TimerScheduler>().createTimer();
    pulseTimer_->setSingleShot(true);
    connect(pulseTimer_.get(), &AppTimer::timeout, this, &GroupDetailScreenState::stopPulse);
    markReadTimer_ = container.services().require<TimerScheduler>().createTimer();
    markReadTimer_->setSingleShot(true);
    // The id is read when the timer fires, not when it was started, so the latest scheduled one is
    // sent.
    connect(markReadTimer_.get(), &AppTimer::timeout, this, [this] {
        if (mounted())
            launch(callMarkRead(pendingMarkReadId_));
    });
    setUpChatTools(container);
}

GroupDetailScreenState::~GroupDetailScreenState()
{
    // Does nothing if onDispose() has already released the subscription.
    releaseSubscription();
}

void GroupDetailScreenState::initState()
{
    launch(loadInitialData());
}

// The timers are stopped before the subscription is released, so no delayed action starts for a
// page that is going away.
void GroupDetailScreenState::onDispose()
{
    markReadTimer_->stop();
    pulseTimer_->stop();
    stopChatTools();
    releaseSubscription();
}

// Ends the live subscription at most once for each successful subscribe. The flag is cleared
// before the call because both onDispose() and the destructor come here. The page does not wait
// for the result, as it may be gone by then.
void GroupDetailScreenState::releaseSubscription()
{
    if (!realtimeSubscribed_)
        return;
    realtimeSubscribed_ = false;
    auto& service = container().read(group_realtime_service::groupRealtimeServiceProvider);
    fireAndForget(service.unsubscribeGroup(groupId_), u"[GroupDetail] "_s);
}

// ---- what the page shows --------------------------------------------------

QString GroupDetailScreenState::title() const
{
    if (!group_)
        return group_detail_screen::fallbackTitle;
    return group_history::textOf(group_->value(u"name"_s)).value_or(group_detail_screen::fallbackTitle);
}

QString GroupDetailScreenState::dayLine() const
{
    if (!group_)
        return {};
    // The day is taken from the local calendar, so the day line moves on at local midnight.
    const QDate today = container().services().require<Clock>().now().toLocalTime().date();
    return detail_rules::dayLine(group_->value(u"start_date"_s), today);
}

int GroupDetailScreenState::initialPage() const
{
    return detail_rules::initialPage;
}

bool GroupDetailScreenState::hasLeft() const
{
    return group_ && detail_rules::isTrue(*group_, u"has_left"_s);
}

bool GroupDetailScreenState::isArchived() const
{
    return group_ && detail_rules::isTrue(*group_, u"is_archived"_s);
}

// Unlike the day line, this is a moment in time and is converted to local time. None when the
// group, the field or a readable date is missing.
std::optional<QDateTime> GroupDetailScreenState::leftAt() const
{
    if (!group_)
        return std::nullopt;
    const auto text = group_history::textOf(group_->value(u"left_at"_s));
    if (!text)
        return std::nullopt;
    const auto parsed = detail_rules::parseLenient(*text);
    if (!parsed)
        return std::nullopt;
    return parsed->toLocalTime();
}

bool GroupDetailScreenState::isUserMemberOrModerator() const
{
    return detail_rules::isUserMemberOrModerator(group_, currentUserId_);
}

// The order decides where several states hold: someone who left an archived group gets the left
// notice, and a member of an archived group gets the archived notice instead of the composer.
GroupDetailScreenState::Footer GroupDetailScreenState::footer() const
{
    if (hasLeft())
        return Footer::LeftNotice;
    if (isArchived())
        return Footer::ArchivedNotice;
    if (isUserMemberOrModerator())
        return Footer::Composer;
    return Footer::NotMember;
}

QString GroupDetailScreenState::readOnlyNotice() const
{
    switch (footer()) {
    case Footer::LeftNotice:
        return group_detail_screen::leftNotice;
    case Footer::ArchivedNotice:
        return group_detail_screen::archivedNotice;
    default:
        return {};
    }
}

QString GroupDetailScreenState::replyLine() const
{
    if (!replyTo_)
        return {};
    return group_detail_screen::replyPrefix
        + group_history::textOf(replyTo_->value(u"user_name"_s)).value_or(group_detail_screen::replySomeone);
}

QString GroupDetailScreenState::replyContent() const
{
    return replyTo_ ? group_history::textOf(replyTo_->value(u"content"_s)).value_or(QString()) : QString();
}

// Replaces the text from code, while composerEdited() takes what the user typed.
void GroupDetailScreenState::setComposerText(const QString& text)
{
    if (composerText_ == text)
        return;
    composerText_ = text;
    // onComposerChanged() looks for a mention at the caret, so the caret must lie inside the new
    // text first: caret 12 with an emptied text becomes 0.
    composerCaret_ = std::clamp(composerCaret_, 0, int(text.size()));
    emit composerTextChanged();
    onComposerChanged();
}

QStringList GroupDetailScreenState::readingTitles() const
{
    QStringList titles;
    for (const auto& item : readings_)
        titles << item->value(u"title"_s).toString();
    return titles;
}

// Finds the row of the oldest loaded chat message by someone else that is newer than the anchor,
// or -1.
int GroupDetailScreenState::unreadDividerIndex() const
{
    if (!unreadAnchorId_)
        return -1;
    int found = -1;
    const auto& items = history_->items();
    for (qsizetype i = 0; i < items.size(); ++i) {
        const QJsonObject& item = items.at(i);
        if (group_history::idOf(item) <= *unreadAnchorId_)
            continue;
        if (group_history::textOf(item.value(u"type"_s)) == u"chat"_s
            && group_history::textOf(item.value(u"user_id"_s)) != currentUserId_)
            found = int(i);
    }
    return found;
}

int GroupDetailScreenState::unreadDividerCount() const
{
    return chat_rows::unreadDividerCount(history_->items(), unreadAnchorId_, currentUserId_);
}

// Must follow each change to the history or the anchor: a new entry at the front moves the other
// rows by one, and an older page may hold an earlier unread message.
void GroupDetailScreenState::updateDivider()
{
    history_->setDividerIndex(unreadDividerIndex());
    history_->setDividerCount(unreadDividerCount());
}

// ---- loading ----------------------------------------------------------------

QCoro::Task<std::optional<QString>> GroupDetailScreenState::token()
{
    auto reading = container().read(session_store::sessionStoreProvider).getToken();
    co_return co_await std::move(reading);
}

// A request with the stored token; a failure to get an answer (no
// connection, no token store) is none. A closed page ends the caller.
QCoro::Task<std::optional<HttpReply>> GroupDetailScreenState::authorizedSend(QByteArray method, QString path,
                                                                            HttpBody body, HttpRequestOptions options)
{
    try {
        auto reading = token();
        const std::optional<QString> stored = co_await guarded(reading);
        options.headers = bearer(stored.value_or(QString()));
        auto request = http_.send(std::move(method), std::move(path), std::move(body), std::move(options));
        HttpReply reply = co_await guarded(request);
        co_return reply;
    } catch (const ScreenClosed&) {
        // Handled ahead of the general case so that a closed page is not mistaken for a missing
        // answer.
        throw;
    } catch (const std::exception&) {
        co_return std::nullopt;
    }
}

// Wraps the first load with the loading flag and turns its failures into notices. The flag is
// cleared after success and after a failure alike; only a closed page leaves early.
QCoro::Task<> GroupDetailScreenState::loadInitialData()
{
    isLoading_ = true;
    emit changed();
    try {
        auto loading = runInitialLoad();
        co_await guarded(loading);
    } catch (const ScreenClosed&) {
        throw;
    } catch (const AppException& failure) {
        notices().show(group_session::errorNotice(container(), group_detail_screen::errorPrefix + failure.message()));
    } catch (const std::exception& failure) {
        notices().show(group_session::errorNotice(container(), group_detail_screen::errorPrefix
                                                                   + QString::fromUtf8(failure.what())));
    }
    isLoading_ = false;
    emit changed();
}

// Sends its requests one after another and fills the page once the replies are in. The group and
// the history must both answer 200, while a failed user or readings status leaves just that part
// unset. The order of the later steps matters: history, then divider, then start position, then
// live events.
QCoro::Task<> GroupDetailScreenState::runInitialLoad()
{
    auto reading = token();
    const std::optional<QString> stored = co_await guarded(reading);
    HttpRequestOptions authorized;
    authorized.headers = bearer(stored.value_or(QString()));

    auto userRequest = http_.get(u"/user"_s, authorized);
    const HttpReply user = co_await guarded(userRequest);
    if (user.status == 200) {
        // Set before the history is read, because the divider and its count tell the user's own
        // messages from others' by this id.
        currentUserId_ = group_history::textOf(user.json.toObject().value(u"id"_s));
        history_->setCurrentUserId(currentUserId_);
    }

    auto groupRequest = http_.get(group_paths::group(groupId_), authorized);
    const HttpReply groupReply = co_await guarded(groupRequest);
    // A 401 goes to the session handling, and the remaining requests are not sent.
    if (groupReply.status == 401) {
        auto ending = group_session::handleSessionFailure(*this);
        co_await guarded(ending);
        co_return;
    }

    auto historyRequest = http_.get(group_paths::histories(groupId_), authorized);
    const HttpReply historyReply = co_await guarded(historyRequest);

    HttpRequestOptions readingsOptions = authorized;
    readingsOptions.query.append({u"group_id"_s, groupId_});
    auto readingsRequest = http_.get(u"/readings"_s, readingsOptions);
    const HttpReply readingsReply = co_await guarded(readingsRequest);

    if (groupReply.status != 200 || historyReply.status != 200)
        co_return;

    const QJsonValue groupData = groupReply.json.toObject().value(u"data"_s);
    // A missing or null \"data\" leaves group_ as it was. Another type throws, and
    // loadInitialData() shows the failure.
    if (groupReply.json.isObject() && !groupData.isUndefined() && !groupData.isNull()) {
        if (!groupData.isObject())
            throw GroupHistoryFormatException(u"the group is not an object"_s);
        group_ = groupData.toObject();
    }
    const QJsonObject historyBody = historyReply.json.toObject();
    const QJsonValue historyData = historyBody.value(u"data"_s);
    if (historyReply.json.isObject() && !historyData.isUndefined() && !historyData.isNull()) {
        group_history::HistoryPage page = group_history::readFirstPage(historyBody);
        history_->reset(std::move(page.items));
        unreadChatCount_ = page.unreadChatCount;
        lastMarkedReadId_ = page.lastReadHistoryId;
        currentPage_ = page.currentPage;
        lastPage_ = page.lastPage;
        totalHistories_ = page.total;
        // The anchor is the last read id at load time, and it exists only if something was unread.
        // callMarkRead() later moves lastMarkedReadId_ but not the anchor, so the divider does not
        // slide away while the user reads.
        unreadAnchorId_ = unreadChatCount_ >= 1 ? std::optional<qint64>(lastMarkedReadId_) : std::nullopt;
        mentionIds_ = page.mentionIds;
        unreadMentionIds_ = QSet<qint64>(page.unreadMentionIds.cbegin(), page.unreadMentionIds.cend());
        // Needs both the new items and the anchor set above.
        updateDivider();
    }
    if (readingsReply.status == 200 && readingsReply.json.isObject())
        readings_ = reading_item::buildReadingItems(readingsReply.json.toObject());
    emit changed();

    // The first unread message may lie on an older page, so those pages are loaded before its row
    // is looked up.
    auto preloading = preloadUntilUnreadDivider();
    co_await guarded(preloading);

    const int divider = unreadDividerIndex();
    // Without a divider (-1) and with one at row 0 the list starts at row 0 with 0.0; a divider at
    // row 7 starts it at row 7 with 0.5.
    initialIndex_ = divider >= 1 ? divider : 0;
    chatList_->setInitialPosition(initialIndex_, initialIndex_ == 0 ? 0.0 : 0.5);

    // Comes after the history has been filled, so live entries are added in front of loaded ones.
    auto subscribing = subscribeRealtime();
    co_await guarded(subscribing);
}

// Loads older pages until the oldest loaded entry reaches the anchor, which means that the unread
// messages are all present.
QCoro::Task<> GroupDetailScreenState::preloadUntilUnreadDivider()
{
    if (!unreadAnchorId_)
        co_return;
    // The round limit keeps a very long unread stretch from holding up the page; the divider then
    // marks the oldest unread message loaded so far.
    for (int round = 0; round < group_detail_screen::maxPreloadPages; ++round) {
        const auto& items = history_->items();
        // With anchor 100 an oldest loaded id of 130 asks for another page, and one of 95 ends the
        // loop.
        if (items.isEmpty() || group_history::idOf(items.last()) <= *unreadAnchorId_)
            break;
        auto loading = loadOlderHistoryPage();
        const bool loaded = co_await guarded(loading);
        if (!loaded)
            break;
    }
}

// Fetches the next older page and returns whether it was added. False means there is no further
// page or it could not be read; the loops that search for a message or the anchor stop on it. The
// members change only after the whole reply has been read, so a failure leaves the history and the
// page numbers as they were.
QCoro::Task<bool> GroupDetailScreenState::loadOlderHistoryPage()
{
    if (currentPage_ >= lastPage_)
        co_return false;
    QList<QJsonObject> fresh;
    std::optional<qint64> replyPage;
    std::optional<qint64> replyLastPage;
    try {
        auto reading = token();
        const std::optional<QString> stored = co_await guarded(reading);
        HttpRequestOptions options;
        options.headers = bearer(stored.value_or(QString()));
        options.query.append({u"page"_s, QString::number(currentPage_ + 1)});
        auto request = http_.get(group_paths::histories(groupId_), options);
        const HttpReply reply = co_await guarded(request);
        if (reply.status != 200 || !reply.json.isObject())
            co_return false;
        const QJsonObject body = reply.json.toObject();
        const QJsonValue data = body.value(u"data"_s);
        // A missing or null list counts as an empty page and still moves paging forward; another
        // type is a failure.
        if (!data.isArray() && !data.isNull() && !data.isUndefined())
            co_return false;
        for (const QJsonValue& item : data.toArray())
            fresh << group_history::normalizeHistoryItem(item);
        replyPage = group_history::wholeNumber(body, u"current_page"_s);
        replyLastPage = group_history::wholeNumber(body, u"last_page"_s);
    } catch (const ScreenClosed&) {
        throw;
    } catch (const std::exception&) {
        // An older page that cannot be read ends paging quietly.
        co_return false;
    }
    history_->appendNew(fresh);
    // Without a page number in the reply the count goes up by one, from 3 to 4 for example. The
    // callers' loops depend on this progress to come to an end.
    currentPage_ = replyPage.value_or(currentPage_ + 1);
    lastPage_ = replyLastPage.value_or(lastPage_);
    updateDivider();
    emit changed();
    co_return true;
}

// ---- read markers -----------------------------------------------------------

void GroupDetailScreenState::onItemPositionsChanged()
{
    // The button depends on the scroll position alone, so it is updated even while another tab is
    // shown; the read tracking below needs the chat to be visible.
    updateScrollDownButton();
    if (!isChatVisible_)
        return;
    // Starting from the id already marked means that scrolling back through older messages
    // schedules nothing.
    qint64 newest = lastMarkedReadId_;
    for (const ItemPosition& position : chatList_->positions()) {
        // A report may still name a row that the history does not have, so the index is checked
        // before it is used.
        if (!position.isVisible() || position.index < 0 || position.index >= history_->count())
            continue;
        newest = std::max(newest, group_history::idOf(history_->at(position.index)));
    }
    if (newest > lastMarkedReadId_)
        scheduleMarkRead(newest);
    trackMentionDwell(
        chat_mention_nav::visibleUnreadMentions(chatList_->positions(), history_->items(), unreadMentionIds_));
}

// Restarts the delay with each newer id, so a scroll through many messages ends in one request for
// the last scheduled one.
void GroupDetailScreenState::scheduleMarkRead(qint64 id)
{
    pendingMarkReadId_ = id;
    markReadTimer_->stop();
    markReadTimer_->start(group_detail_screen::markReadDelay);
}

// Tells the server how far the user has read and takes over its view of the state. Without numbers
// in the answer, the id just sent counts as read and the unread count becomes 0.
QCoro::Task<> GroupDetailScreenState::callMarkRead(qint64 id)
{
    try {
        auto reading = token();
        const std::optional<QString> stored = co_await guarded(reading);
        QJsonObject body;
        body.insert(u"last_history_id"_s, id);
        HttpRequestOptions options;
        options.headers = bearer(stored.value_or(QString()));
        auto request = http_.post(group_paths::markRead(groupId_), HttpBody::json(body), options);
        const HttpReply reply = co_await guarded(request);
        if (reply.status != 200)
            co_return;
        const QJsonObject answer = reply.json.toObject();
        const qint64 lastRead = group_history::wholeNumber(answer, u"last_read_history_id"_s).value_or(id);
        const qint64 unread = group_history::wholeNumber(answer, u"unread_chat_count"_s).value_or(0);
        lastMarkedReadId_ = lastRead;
        unreadChatCount_ = unread;
        emit changed();
    } catch (const ScreenClosed&) {
        throw;
    } catch (const std::exception&) {
        // Ignored: the next scroll schedules mark-read again.
    }
}

// Shows the button once the user is at least two screenfuls of rows away from the newest message.
void GroupDetailScreenState::updateScrollDownButton()
{
    const auto& positions = chatList_->positions();
    // An empty report says nothing about the position, so the button stays as it is.
    if (positions.isEmpty())
        return;
    int visible = 0;
    int smallest = std::numeric_limits<int>::max();
    for (const ItemPosition& position : positions) {
        if (!position.isVisible())
            continue;
        ++visible;
        smallest = std::min(smallest, position.index);
    }
    // With 8 visible rows the button appears from row 16 on; at 15 it is hidden. The count test
    // also covers a report without visible rows, where smallest is still the maximum.
    const bool show = visible >= 1 && smallest >= 2 * visible;
    if (show == showScrollDown_)
        return;
    // Applied by a queued call, after the position report that is being handled has finished.
    QMetaObject::invokeMethod(
        this,
        [this, show] {
            // Tested again when the call runs: the page may have been closed, or an earlier queued
            // call may have set the same value.
            if (!mounted() || show == showScrollDown_)
                return;
            showScrollDown_ = show;
            emit changed();
        },
        Qt::QueuedConnection);
}

// Animates to the newest message from nearby and jumps when the lowest reported row is beyond
// farJumpRows, so a long way is not scrolled through. Without reported positions smallest stays -1
// and the list scrolls.
void GroupDetailScreenState::scrollToBottom()
{
    if (!chatList_->isAttached())
        return;
    const auto& positions = chatList_->positions();
    int smallest = -1;
    for (const ItemPosition& position : positions)
        smallest = smallest < 0 ? position.index : std::min(smallest, position.index);
    if (smallest > group_detail_screen::farJumpRows)
        chatList_->jumpTo(0);
    else
        chatList_->scrollTo(0, 350, true);
}

// ---- live events ------------------------------------------------------------

QCoro::Task<> GroupDetailScreenState::subscribeRealtime()
{
    if (realtimeSubscribed_)
        co_return;
    auto& service = container().read(group_realtime_service::groupRealtimeServiceProvider);
    // The service holds the callbacks and may call them after the page is gone; the guarded
    // pointer is then null and the event is dropped.
    QPointer<GroupDetailScreenState> self(this);
    try {
        auto subscribing = service.subscribeGroup(
            groupId_,
            [self](const QVariantMap& payload) {
                if (self)
                    self->handleActivityEvent(payload);
            },
            [self](const QVariantMap& payload) {
                if (self)
                    self->handleReactionEvent(payload);
            });
        co_await guarded(subscribing);
        // Set only after success, so releaseSubscription() does not end a subscription that never
        // came about.
        realtimeSubscribed_ = true;
    } catch (const ScreenClosed&) {
        // The page closed while the group was being subscribed: nobody would
        // end that subscription later.
        fireAndForget(service.unsubscribeGroup(groupId_), u"[GroupDetail] "_s);
        throw;
    } catch (const std::exception&) {
        // A failed subscription is written to the console and not thrown on, so the loaded page
        // stays usable without live events.
        console::line(group_detail_screen::subscribeFailurePrefix + describeCurrentException());
    }
}

// Adds a live history entry to the front of the list and brings the counters, mentions and divider
// up to date with it.
void GroupDetailScreenState::handleActivityEvent(const QVariantMap& payload)
{
    if (!mounted())
        return;
    const QJsonValue entry = QJsonValue::fromVariant(payload.value(u"history"_s));
    if (!entry.isObject())
        return;
    const QJsonObject item = entry.toObject();
    // The entry may be known already, for instance because send() added the user's own message
    // first.
    if (history_->containsId(item.value(u"id"_s)))
        return;
    const bool chat = group_history::textOf(item.value(u"type"_s)) == u"chat"_s;
    const bool fromOther = group_history::textOf(item.value(u"user_id"_s)) != currentUserId_;
    const std::optional<qint64> id = group_history::parsedId(item.value(u"id"_s));
    const auto mentioned = group_history::mentionedUserIds(item);
    const bool mentionsMe = fromOther && currentUserId_ && mentioned && mentioned->contains(*currentUserId_);

    history_->prepend(group_history::normalizeHistoryItem(item));
    // Counted only while the chat is hidden; in the visible chat the position reports take care of
    // reading.
    if (chat && fromOther && !isChatVisible_)
        ++unreadChatCount_;
    if (mentionsMe && id) {
        // Inserts in ascending order, which the mention navigation's indices rely on: 25 goes
        // between 20 and 30.
        mentionIds_.insert(std::lower_bound(mentionIds_.begin(), mentionIds_.end(), *id), *id);
        unreadMentionIds_.insert(*id);
    }
    // The entry in front has moved the other rows by one, so the divider's row is worked out
    // again.
    updateDivider();
    emit changed();
    if (isChatVisible_ && chatList_->isAttached())
        chatList_->scrollTo(0, 300, false);
}

// Replaces the reactions of one message; an event without an id is ignored, and one without
// reactions empties the list.
void GroupDetailScreenState::handleReactionEvent(const QVariantMap& payload)
{
    if (!mounted())
        return;
    const QJsonValue id = QJsonValue::fromVariant(payload.value(u"history_id"_s));
    if (id.isNull() || id.isUndefined())
        return;
    QJsonValue reactions = QJsonValue::fromVariant(payload.value(u"reactions"_s));
    if (reactions.isNull() || reactions.isUndefined())
        reactions = QJsonArray();
    history_->setReactions(id, reactions);
}

// ---- pages ------------------------------------------------------------------

QString GroupDetailScreenState::infoStandInText() const
{
    return group_ ? group_history::textOf(group_->value(u"description"_s)).value_or(QString()) : QString();
}

QString GroupDetailScreenState::recapText() const
{
    return hasLeft() ? group_detail_screen::recapLeftText : QString();
}

int GroupDetailScreenState::tabOfPage(int page) const
{
    return detail_rules::tabOfPage(page);
}

void GroupDetailScreenState::setPageViewAttached(bool attached)
{
    pageViewAttached_ = attached;
}

// Asks the view to move to the nearest page that shows the tab. viewPage_ is left alone here,
// since the view reports the page it reaches through onPageChanged().
void GroupDetailScreenState::goToPage(int tab)
{
    if (!pageViewAttached_)
        return;
    const int target = detail_rules::targetPage(viewPage_, tab);
    if (target != viewPage_)
        emit pageRequested(target);
}

// Takes the page the view has reached and derives the current tab and the chat's visibility from
// it.
void GroupDetailScreenState::onPageChanged(int page)
{
    viewPage_ = page;
    const int tab = detail_rules::tabOfPage(page);
    if (tab != currentTab_) {
        currentTab_ = tab;
        emit changed();
    }
    const bool chatVisible = tab == detail_rules::Chat;
    if (chatVisible != isChatVisible_) {
        isChatVisible_ = chatVisible;
        // Showing the chat need not change any position, so the report is run by hand to mark what
        // is now in view. Hiding it forgets the dwell times, so time on another tab does not count
        // as reading.
        if (chatVisible)
            onItemPositionsChanged();
        else
            mentionFirstSeen_.clear();
    }
}

void GroupDetailScreenState::goBack()
{
    navigator().pop();
}

void GroupDetailScreenState::cancelReply()
{
    if (!replyTo_)
        return;
    replyTo_.reset();
    emit changed();
}

void GroupDetailScreenState::reportLeft()
{
    if (embedded_)
        emit left();
}

// ---- composer -----------------------------------------------------------------

void GroupDetailScreenState::composerEdited(const QString& text, int selectionStart, int selectionEnd,
                                            int cursorPosition)
{
    // The selection's base is the end the cursor is not at.
    const int base = cursorPosition == selectionEnd ? selectionStart : selectionEnd;
    const int caret = chat_composer::caretOf(text, selectionStart, selectionEnd, base);
    const bool textChanged = composerText_ != text;
    // A moved caret matters even with the same text, because the mention being typed is looked up
    // at the caret.
    if (!textChanged && caret == composerCaret_)
        return;
    composerText_ = text;
    composerCaret_ = caret;
    if (textChanged)
        emit composerTextChanged();
    onComposerChanged();
}

// Recomputes the member suggestions and the pinning of the mention navigation from the text and
// caret.
void GroupDetailScreenState::onComposerChanged()
{
    const std::optional<chat_composer::MentionToken> token =
        chat_composer::activeMentionToken(composerText_, composerCaret_);
    QList<MentionMember> found;
    if (token)
        found = chat_composer::filterSuggestions(chat_composer::mentionableMembers(group_, currentUserId_),
                                                 token->query);
    // Pinning begins when a mention is being typed and the group has mentions for the user. It
    // then lasts while an \"@\" remains in the text, even if the caret has left the mention;
    // deleting the last \"@\" ends it.
    const bool pinned = (mentionNavPinned_ || (token && !mentionIds_.isEmpty()))
        && composerText_.contains(QLatin1Char('@'));
    if (!mounted())
        return;
    // Most keystrokes change neither result, and leaving here spares the page a reset of the list
    // and a signal.
    if (pinned == mentionNavPinned_ && chat_composer::sameMembers(found, suggestions_.rows()))
        return;
    suggestions_.reset(found);
    mentionNavPinned_ = pinned;
    if (!showMentionNav())
        mentionCursor_.reset();
    emit changed();
}

bool GroupDetailScreenState::showsSuggestions() const
{
    return suggestions_.count() > 0 && !hasLeft() && !isArchived();
}

// The navigation needs at least one mention, and then either an unread one or the pin set by the
// composer.
bool GroupDetailScreenState::showMentionNav() const
{
    if (mentionIds_.isEmpty())
        return false;
    return !unreadMentionIds_.isEmpty() || mentionNavPinned_;
}

// Completes the mention at the caret with the chosen member. Nothing happens for a row out of
// range or when there is no place to insert.
void GroupDetailScreenState::insertMention(int row)
{
    if (row < 0 || row >= suggestions_.count())
        return;
    const MentionMember member = suggestions_.rows().at(row);
    const std::optional<chat_composer::Insertion> insertion =
        chat_composer::insertMention(composerText_, composerCaret_, member.name);
    if (!insertion)
        return;
    // The text holds only the name, so the user id is remembered here for send() to look up.
    chat_composer::remember(pickedMentions_, member.name, member.userId);
    composerText_ = insertion->text;
    composerCaret_ = insertion->caret;
    suggestions_.reset({});
    emit composerTextChanged();
    // The field reports its new text with the caret where it was; the caret
    // goes after the inserted space.
    composerCaret_ = insertion->caret;
    emit composerCaretRequested(insertion->caret);
    // The caret now stands after the finished mention, so the suggestions are worked out anew.
    onComposerChanged();
    emit changed();
}

// Starts one send at a time; a text of spaces alone is not sent.
void GroupDetailScreenState::sendChat()
{
    if (isSending_)
        return;
    const QString content = composerText_.trimmed();
    if (content.isEmpty())
        return;
    launch(send(content));
}

// Posts the message and clears the composer only on a 201 with a readable message. After a failure
// the text, the reply target and the picked mentions stay, so the user can send again.
QCoro::Task<> GroupDetailScreenState::send(QString content)
{
    isSending_ = true;
    emit changed();
    QJsonObject body;
    body.insert(u"content"_s, content);
    // Picked members whose mention has since been deleted from the text are left out.
    const QStringList ids = chat_composer::idsStillMentioned(pickedMentions_, content);
    if (!ids.isEmpty())
        body.insert(u"mention_user_ids"_s, QJsonArray::fromStringList(ids));
    if (replyTo_)
        body.insert(u"reply_to_id"_s, replyTo_->value(u"id"_s));

    auto posting = authorizedSend("POST", group_paths::chat(groupId_), HttpBody::json(body));
    const std::optional<HttpReply> reply = co_await guarded(posting);
    // Without a reply this is JSON null; the test below looks at the reply first.
    const QJsonValue created = reply ? reply->json.toObject().value(u"data"_s) : QJsonValue();
    if (!reply || (reply->status == 201 && !created.isObject())) {
        // No answer, or a created message that cannot be read.
        notices().show(group_session::errorNotice(container(), group_detail_screen::sendFailed));
    } else if (reply->status == 201) {
        setComposerText(QString());
        // The channel may have brought the same message first.
        if (!history_->containsId(created.toObject().value(u"id"_s)))
            history_->prepend(group_history::normalizeHistoryItem(created));
        replyTo_.reset();
        pickedMentions_.clear();
        mentionNavPinned_ = false;
        suggestions_.reset({});
        updateDivider();
    } else if (reply->status == 422 || reply->status == 429) {
        // For these two statuses the server's own message is shown if it is text, otherwise the
        // general one.
        const QJsonValue message = reply->json.toObject().value(u"message"_s);
        notices().show(group_session::errorNotice(
            container(), message.isString() ? message.toString() : group_detail_screen::sendFailed));
    } else if (reply->status >= 400) {
        notices().show(group_session::errorNotice(container(), group_detail_screen::sendFailed));
    }
    // authorizedSend() returns none for a failed request instead of throwing, so the flag is
    // cleared after that too and sending is possible again.
    isSending_ = false;
    emit changed();
}

// ---- message hooks and the highlight pulse --------------------------------------

void GroupDetailScreenState::replyToRow(int row)
{
    if (row < 0 || row >= history_->count())
        return;
    replyTo_ = history_->at(row);
    emit changed();
}

void GroupDetailScreenState::requestMessageMenu(int row)
{
    // Groups that were left or archived are read-only, so their messages get no menu.
    if (row < 0 || row >= history_->count() || hasLeft() || isArchived())
        return;
    const QJsonObject& item = history_->at(row);
    if (chat_rows::kindOf(item) == chat_rows::Kind::Chat)
        emit messageMenuRequested(item);
}

// Scrolls to a loaded message and highlights it. The pulse starts even when the list is not
// attached, and an id without a row is ignored.
void GroupDetailScreenState::scrollToMessage(qint64 id)
{
    const int row = history_->rowOfId(id);
    if (row < 0)
        return;
    if (chatList_->isAttached())
        chatList_->scrollTo(row, 300, QEasingCurve::InOutCubic, 0.3);
    startPulse(id);
}

void GroupDetailScreenState::startPulse(qint64 id)
{
    highlightedMessageId_ = id;
    history_->setHighlightedId(id);
    // A second jump during a pulse restarts the time, so the new message is highlighted for the
    // full duration.
    pulseTimer_->stop();
    pulseTimer_->start(group_detail_screen::pulseDuration);
}

// Reached from the timer and from a press on the page; without a highlighted message it does
// nothing.
void GroupDetailScreenState::stopPulse()
{
    if (!highlightedMessageId_)
        return;
    pulseTimer_->stop();
    highlightedMessageId_.reset();
    history_->setHighlightedId(std::nullopt);
}

// Watches presses through an event filter on the window, which sees them before the items in it
// do.
void GroupDetailScreenState::watchPresses(QQuickItem* screen)
{
    pressScreen_ = screen;
    if (!screen)
        return;
    const auto watch = [this](QQuickWindow* window) {
        if (window)
            window->installEventFilter(this);
    };
    // The item may not be in a window yet or may move to another, so the filter is set on the
    // current window and on each later one.
    watch(screen->window());
    connect(screen, &QQuickItem::windowChanged, this, watch);
}

// Only looks at presses and leaves the result to the base class, so the items below still receive
// them.
bool GroupDetailScreenState::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::TouchBegin) {
        const auto* press = static_cast<QPointerEvent*>(event);
        if (!press->points().isEmpty())
            pointerPressed(press->points().first().scenePosition());
    }
    return ScreenState::eventFilter(watched, event);
}

void GroupDetailScreenState::pointerPressed(QPointF scenePosition)
{
    QQuickItem* screen = pressScreen_;
    // The filter sees presses in the whole window; those outside this page, or while it is hidden,
    // are not its concern.
    if (!screen || !screen->isVisible() || !screen->window()
        || !screen->contains(screen->mapFromScene(scenePosition)))
        return;
    stopPulse();
    QQuickItem* focused = screen->window()->activeFocusItem();
    // Focus is taken away only from an item inside this page and only if the press fell outside
    // that item, so a tap in the text field keeps it focused.
    if (!focused || !screen->isAncestorOf(focused) || focused->contains(focused->mapFromScene(scenePosition)))
        return;
    focused->setFocus(false);
}
