// The group page's chat tools: the mention navigation with its dwell-based
// read reports, the message menu with reactions and the emoji picker, the
// reaction details, and the search over the group's history.
#include "group_detail_screen.h"

#include "group_paths.h"

#include "features/group/data/group_history.h"
#include "features/group/presentation/chat/chat_mention_nav.h"
#include "features/group/presentation/chat/chat_reactions.h"
#include "features/group/presentation/chat/chat_row_rules.h"
#include "features/group/presentation/group_session.h"

#include "core/di/provider_container.h"
#include "core/network/http_recipes.h"
#include "core/platform/platform_services.h"
#include "core/platform/preference_store.h"
#include "core/platform/share_service.h"
#include "core/utils/clock.h"
#include "core/widgets/bottom_sheet_host.h"
#include "core/widgets/emoji/emoji_panel_state.h"

#include <QJsonArray>

#include <algorithm>

using namespace Qt::StringLiterals;
namespace nav = chat_mention_nav;
namespace screen = group_detail_screen;

namespace {
// The message menu returns its choice as one string. The prefix keeps a chosen emoji apart from
// the three fixed words below.
const QString reactPrefix = u"react:"_s;
const QString pickerChoice = u"picker"_s;
const QString replyChoice = u"reply"_s;
const QString copyChoice = u"copy"_s;
} // namespace

// Called by the constructor. The methods below use the three timers and the sheet host without
// null checks, so this has to run before them. The timers are single-shot: each start gives one
// timeout, and the code restarts them by stop() and start() to push that timeout back.
void GroupDetailScreenState::setUpChatTools(ProviderContainer& container)
{
    auto& timers = container.services().require<TimerScheduler>();
    mentionDwellTimer_ = timers.createTimer();
    mentionDwellTimer_->setSingleShot(true);
    connect(mentionDwellTimer_.get(), &AppTimer::timeout, this, &GroupDetailScreenState::onMentionDwellTimeout);
    mentionReadTimer_ = timers.createTimer();
    mentionReadTimer_->setSingleShot(true);
    connect(mentionReadTimer_.get(), &AppTimer::timeout, this, [this] {
        if (mounted())
            launch(flushMentionReads());
    });
    searchDebounce_ = timers.createTimer();
    searchDebounce_->setSingleShot(true);
    connect(searchDebounce_.get(), &AppTimer::timeout, this, [this] {
        if (mounted())
            launch(runSearch(pendingSearch_));
    });
    sheets_ = new BottomSheetHost(this);
    // requestMessageMenu() emits this signal after its own checks, and the menu is opened from
    // here.
    connect(this, &GroupDetailScreenState::messageMenuRequested, this, &GroupDetailScreenState::showContextMenu);
}

// Called by onDispose(). Stopping the timers drops a waiting read batch or search, and dismissing
// ends a sheet that is still open.
void GroupDetailScreenState::stopChatTools()
{
    mentionDwellTimer_->stop();
    mentionReadTimer_->stop();
    searchDebounce_->stop();
    sheets_->dismiss();
}

// ---- mention navigation -----------------------------------------------------

int GroupDetailScreenState::cursorIndex() const
{
    return nav::cursorIndex(mentionIds_, mentionCursor_);
}

bool GroupDetailScreenState::hasOlderMention() const
{
    // mentionIds_ is kept ascending, so an older mention has a lower index. With ids 10, 20, 30
    // and the cursor on 20 the index is 1 and an older one exists; on 10 the index is 0 and there
    // is none.
    return cursorIndex() >= 1;
}

bool GroupDetailScreenState::hasNewerMention() const
{
    const int c = cursorIndex();
    return c >= 0 && c < mentionIds_.size() - 1;
}

int GroupDetailScreenState::olderUnreadMentions() const
{
    return nav::arrows(mentionIds_, unreadMentionIds_, mentionCursor_).olderUnread;
}

int GroupDetailScreenState::olderReadMentions() const
{
    return nav::arrows(mentionIds_, unreadMentionIds_, mentionCursor_).olderRead;
}

int GroupDetailScreenState::newerUnreadMentions() const
{
    return nav::arrows(mentionIds_, unreadMentionIds_, mentionCursor_).newerUnread;
}

int GroupDetailScreenState::newerReadMentions() const
{
    return nav::arrows(mentionIds_, unreadMentionIds_, mentionCursor_).newerRead;
}

// Shared by the three mention buttons. It drops a request without a target and one made during a
// running jump, since two jumps at once would both page through the history and move the cursor.
void GroupDetailScreenState::launchMentionJump(std::optional<qint64> id)
{
    if (id && !isJumpingToMention_)
        launch(jumpToMention(*id));
}

void GroupDetailScreenState::onMentionUp()
{
    launchMentionJump(nav::olderTarget(mentionIds_, mentionCursor_));
}

void GroupDetailScreenState::onMentionDown()
{
    launchMentionJump(nav::newerTarget(mentionIds_, mentionCursor_));
}

void GroupDetailScreenState::onMentionButton()
{
    launchMentionJump(nav::buttonTarget(mentionIds_, unreadMentionIds_, mentionCursor_));
}

// Moves the mention cursor to the id, then loads older pages until the message has a row or no
// further page can be had. The cursor and the flag are set before the first suspension, so the
// buttons already see the new state while pages load.
QCoro::Task<> GroupDetailScreenState::jumpToMention(qint64 id)
{
    if (isJumpingToMention_)
        co_return;
    mentionCursor_ = id;
    isJumpingToMention_ = true;
    emit changed();
    try {
        while (history_->rowOfId(id) < 0) {
            auto loading = loadOlderHistoryPage();
            const bool loaded = co_await guarded(loading);
            if (!loaded)
                break;
        }
    } catch (const ScreenClosed&) {
        // A closed page ends the coroutine here, without another change to its state.
        throw;
    } catch (...) {
        // Without this reset a failed load would leave the flag set, and later jumps would be
        // refused.
        isJumpingToMention_ = false;
        throw;
    }
    isJumpingToMention_ = false;
    if (history_->rowOfId(id) < 0)
        notices().show(group_session::errorNotice(container(), screen::mentionNotFound));
    else
        scrollToMessage(id);
}

// Records when each unread mention came into view; onItemPositionsChanged() calls it with the ids
// visible now. An id that has left the view loses its time, so its dwell starts over when it comes
// back.
void GroupDetailScreenState::trackMentionDwell(const QList<qint64>& visibleIds)
{
    const QDateTime now = container().services().require<Clock>().now();
    for (auto it = mentionFirstSeen_.begin(); it != mentionFirstSeen_.end();) {
        if (visibleIds.contains(it.key()))
            ++it;
        else
            it = mentionFirstSeen_.erase(it);
    }
    for (const qint64 id : visibleIds) {
        // A known id keeps its first time. Inserting it again would restart its dwell with each
        // scroll report.
        if (!mentionFirstSeen_.contains(id))
            mentionFirstSeen_.insert(id, now);
    }
    // Each report pushes the check back, so it runs once the reports have paused for the check
    // interval.
    mentionDwellTimer_->stop();
    if (!mentionFirstSeen_.isEmpty())
        mentionDwellTimer_->start(screen::mentionDwellCheck);
}

// Collects the mentions that have been in view for the full dwell and passes them on as seen. They
// leave the map here, so a second timeout does not count them again.
void GroupDetailScreenState::onMentionDwellTimeout()
{
    if (!mounted() || !isChatVisible_)
        return;
    // An id counts when its first time is at or before this moment. Were the dwell 1000 ms, a
    // check at 5000 would accept an id first seen at 3900 and leave one first seen at 4100.
    const QDateTime cutoff = container().services().require<Clock>().now().addMSecs(
        -std::chrono::milliseconds(screen::mentionDwell).count());
    QList<qint64> seen;
    for (auto it = mentionFirstSeen_.begin(); it != mentionFirstSeen_.end();) {
        if (it.value() <= cutoff) {
            seen << it.key();
            it = mentionFirstSeen_.erase(it);
        } else {
            ++it;
        }
    }
    // Gives the ids an ascending order that does not depend on how the map is walked.
    std::sort(seen.begin(), seen.end());
    if (!seen.isEmpty())
        markMentionsSeen(seen);
}

// Takes seen mentions out of the unread set and queues them for the server. The queue is filled at
// once, the unread set is changed by a queued call, and the report goes out when mentionReadTimer_
// fires.
void GroupDetailScreenState::markMentionsSeen(const QList<qint64>& ids)
{
    QList<qint64> still;
    for (const qint64 id : ids) {
        // Keeps only ids that are still unread, each once, so a mention already handled causes no
        // second report.
        if (unreadMentionIds_.contains(id) && !still.contains(id))
            still << id;
    }
    if (still.isEmpty())
        return;
    for (const qint64 id : std::as_const(still)) {
        // An id stays in the unread set until the queued call runs and may therefore pass the test
        // above twice; this check keeps it single in the batch.
        if (!pendingMentionReads_.contains(id))
            pendingMentionReads_ << id;
    }
    // The unread set changes after the current frame, not inside the
    // position report that found the mentions.
    QMetaObject::invokeMethod(
        this,
        [this, still] {
            if (!mounted())
                return;
            for (const qint64 id : still)
                unreadMentionIds_.remove(id);
            // When the last unread mention goes and nothing pins the navigation, it is hidden; the
            // cursor is dropped with it so that the next showing does not start from an old
            // position.
            if (!showMentionNav())
                mentionCursor_.reset();
            emit changed();
        },
        Qt::QueuedConnection);
    // Restarting the timer gathers mentions seen shortly after one another into one request.
    mentionReadTimer_->stop();
    mentionReadTimer_->start(screen::mentionReadBatch);
}

// Sends the queued mention ids as one batch; the reply's content is not used.
QCoro::Task<> GroupDetailScreenState::flushMentionReads()
{
    if (pendingMentionReads_.isEmpty())
        co_return;
    QJsonArray ids;
    for (const qint64 id : std::as_const(pendingMentionReads_))
        ids.append(id);
    // Emptied before the first suspension: ids queued while the request runs belong to the next
    // batch and are not cleared along with this one.
    pendingMentionReads_.clear();
    try {
        auto reading = token();
        const std::optional<QString> stored = co_await guarded(reading);
        QJsonObject body;
        body.insert(u"history_ids"_s, ids);
        HttpRequestOptions options;
        options.headers = bearer(stored.value_or(QString()));
        auto request = http_.post(group_paths::mentionsRead(groupId_), HttpBody::json(body), options);
        co_await guarded(request);
    } catch (const ScreenClosed&) {
        throw;
    } catch (const std::exception&) {
        // Read reports are not retried.
    }
}

// ---- message menu and reactions -----------------------------------------------

QStringList GroupDetailScreenState::quickReactions() const
{
    return chat_reactions::quickReactions();
}

void GroupDetailScreenState::showContextMenu(const QJsonObject& item)
{
    if (chat_rows::kindOf(item) != chat_rows::Kind::Chat)
        return;
    launch(runContextMenu(item));
}

// The menu's actions only finish the sheet with a choice; runContextMenu() is waiting for it and
// carries it out. The sheet test keeps a late tap from ending a different sheet that has opened
// since.
void GroupDetailScreenState::menuReact(const QString& emoji)
{
    if (sheets_->sheet() == screen::messageMenuSheet)
        sheets_->finish(reactPrefix + emoji);
}

void GroupDetailScreenState::menuPicker()
{
    if (sheets_->sheet() == screen::messageMenuSheet)
        sheets_->finish(pickerChoice);
}

void GroupDetailScreenState::menuReply()
{
    if (sheets_->sheet() == screen::messageMenuSheet)
        sheets_->finish(replyChoice);
}

void GroupDetailScreenState::menuCopy()
{
    if (sheets_->sheet() == screen::messageMenuSheet)
        sheets_->finish(copyChoice);
}

// Shows the menu and acts on the choice. The item is taken by value because the coroutine goes on
// after the caller's reference may be gone. A result without a value becomes an empty string and
// matches none of the branches.
QCoro::Task<> GroupDetailScreenState::runContextMenu(QJsonObject item)
{
    auto presenting = sheets_->present(screen::messageMenuSheet);
    const QVariant chosen = co_await guarded(presenting);
    const QString choice = chosen.toString();
    if (choice.startsWith(reactPrefix)) {
        // The rest after the prefix is the emoji itself; \"react:\" takes up the first six
        // characters.
        launch(react(item, choice.mid(reactPrefix.size())));
    } else if (choice == pickerChoice) {
        showEmojiPicker(item);
    } else if (choice == replyChoice) {
        replyTo_ = item;
        emit changed();
    } else if (choice == copyChoice) {
        // The clipboard is looked up with find() and tested, so copying is skipped where the
        // service is absent.
        if (auto* clipboard = container().services().find<Clipboard>())
            clipboard->setText(group_history::textOf(item.value(u"content"_s)).value_or(QString()));
    }
}

void GroupDetailScreenState::showEmojiPicker(const QJsonObject& item)
{
    // The panel is made at the first use and kept, which also means its signals are connected just
    // once.
    if (!emojiPanel_) {
        emojiPanel_ = new EmojiPanelState(container().services().find<PreferenceStore>(), {}, this);
        connect(emojiPanel_, &EmojiPanelState::picked, sheets_, [this](const QString& emoji) {
            // A pick finishes the picker sheet alone, never another sheet that has taken its
            // place.
            if (sheets_->sheet() == screen::emojiPickerSheet)
                sheets_->finish(emoji);
        });
        connect(emojiPanel_, &EmojiPanelState::closeRequested, sheets_, &BottomSheetHost::dismiss);
        emit emojiPanelChanged();
    }
    launch(runEmojiPicker(item));
}

QCoro::Task<> GroupDetailScreenState::runEmojiPicker(QJsonObject item)
{
    // The panel is reused, so an earlier search and category are put back before it is shown
    // again.
    if (emojiPanel_->searching())
        emojiPanel_->closeSearch();
    emojiPanel_->selectCategory(0);
    auto presenting = sheets_->present(screen::emojiPickerSheet);
    const QVariant chosen = co_await guarded(presenting);
    if (chosen.isValid() && !chosen.toString().isEmpty())
        launch(react(item, chosen.toString()));
}

// Posts the reaction and replaces the row's reactions with those in the reply; nothing is changed
// in the list beforehand. No answer and a status from 500 show a notice, while another status
// besides 200 ends without one.
QCoro::Task<> GroupDetailScreenState::react(QJsonObject item, QString emoji)
{
    QJsonObject body;
    body.insert(u"emoji"_s, emoji);
    const QString itemId = group_history::textOf(item.value(u"id"_s)).value_or(QString());
    auto posting = authorizedSend("POST", group_paths::reactions(groupId_, itemId), HttpBody::json(body));
    const std::optional<HttpReply> reply = co_await guarded(posting);
    if (!reply || reply->status >= 500) {
        notices().show(group_session::errorNotice(container(), chat_reactions::failedText));
        co_return;
    }
    if (reply->status != 200)
        co_return;
    QJsonValue reactions = reply->json.toObject().value(u"data"_s);
    // A reply without \"data\" is passed on as JSON null.
    if (reactions.isUndefined())
        reactions = QJsonValue::Null;
    history_->setReactions(item.value(u"id"_s), reactions);
}

void GroupDetailScreenState::showReactionDetailsOfRow(int row)
{
    if (row < 0 || row >= history_->count())
        return;
    showReactionDetails(history_->at(row).value(u"reactions"_s));
}

void GroupDetailScreenState::showReactionDetails(const QJsonValue& reactions)
{
    // entriesOf() takes a whole history item, so the bare value is wrapped in an object with the
    // same key.
    QJsonObject holder;
    holder.insert(u"reactions"_s, reactions);
    const QList<QJsonObject> entries = chat_reactions::entriesOf(holder);
    reactionDetailsTitle_ = chat_reactions::detailsTitle(int(entries.size()));
    reactionDetailsRows_ = chat_reactions::detailRows(entries, http_recipes::apiBaseUrl());
    emit reactionDetailsChanged();
    QVariantMap arguments;
    arguments.insert(u"title"_s, reactionDetailsTitle_);
    arguments.insert(u"rows"_s, reactionDetailsRows_);
    launch(runReactionDetails(arguments));
}

QCoro::Task<> GroupDetailScreenState::runReactionDetails(QVariantMap arguments)
{
    auto presenting = sheets_->present(screen::reactionDetailsSheet, std::move(arguments));
    co_await guarded(presenting);
}

// ---- search -----------------------------------------------------------------------

bool GroupDetailScreenState::showSearchArea() const
{
    return totalHistories_ >= screen::searchFromEntries || isSearchOpen_;
}

void GroupDetailScreenState::openSearch()
{
    if (isSearchOpen_)
        return;
    isSearchOpen_ = true;
    emit changed();
}

void GroupDetailScreenState::setSearchText(const QString& text)
{
    if (searchText_ == text)
        return;
    searchText_ = text;
    emit searchTextChanged();
    onSearchChanged();
}

// Decides what a changed text means. The query already shown cancels a pending one, two or more
// characters wait for the debounce, and less than that clears the search. The text is trimmed
// first: \" a \" counts as one character and clears, \"ab\" starts the timer.
void GroupDetailScreenState::onSearchChanged()
{
    const QString q = searchText_.trimmed();
    if (q == searchQuery_) {
        // Back to the shown query while another was pending: that one is
        // dropped, and the progress ring stops.
        if (searchDebounce_->isActive() || isSearching_) {
            searchDebounce_->stop();
            isSearching_ = false;
            emit changed();
        }
        return;
    }
    searchDebounce_->stop();
    if (q.size() >= 2) {
        pendingSearch_ = q;
        searchDebounce_->start(screen::searchDebounce);
        return;
    }
    searchQuery_.clear();
    searchResultIds_.clear();
    searchIndex_ = -1;
    isSearching_ = false;
    history_->setSearchHighlight(QString());
    emit changed();
}

// Fetches the matching ids and jumps to the first. The previous results stay in place until a
// reply has been accepted.
QCoro::Task<> GroupDetailScreenState::runSearch(QString query)
{
    isSearching_ = true;
    emit changed();
    HttpRequestOptions options;
    options.query.append({u"q"_s, query});
    auto fetching = authorizedSend("GET", group_paths::search(groupId_), HttpBody(), options);
    const std::optional<HttpReply> reply = co_await guarded(fetching);
    // Compares with the text as it is now: if \"ab\" was sent and the field holds \"abc\" by then,
    // the reply for \"ab\" is dropped and must not touch the newer search's state.
    if (searchText_.trimmed() != query)
        co_return; // a newer text took over
    // A failed search only ends the progress; the last query, its results and the highlight
    // remain.
    if (!reply || reply->status >= 500) {
        isSearching_ = false;
        emit changed();
        co_return;
    }
    QList<qint64> ids;
    if (reply->status == 200 && reply->json.isObject())
        ids = group_history::intList(reply->json.toObject().value(u"history_ids"_s));
    // Index 0 has to be the newest hit: ids 5, 9, 12 become 12, 9, 5, and searchOlder() then moves
    // from 12 to 9.
    std::reverse(ids.begin(), ids.end());
    searchQuery_ = query;
    searchResultIds_ = ids;
    searchIndex_ = ids.isEmpty() ? -1 : 0;
    isSearching_ = false;
    history_->setSearchHighlight(isSearchOpen_ ? searchQuery_ : QString());
    emit changed();
    if (!ids.isEmpty())
        launch(jumpToSearchResult());
}

// Brings the current hit into view, loading older pages while it has no row. If paging ends before
// it is found, scrollToMessage() returns without doing anything.
QCoro::Task<> GroupDetailScreenState::jumpToSearchResult()
{
    if (searchIndex_ < 0 || searchIndex_ >= searchResultIds_.size())
        co_return;
    // Read before the first suspension, so a change of index or results during loading does not
    // alter this jump's target.
    const qint64 id = searchResultIds_.at(searchIndex_);
    while (history_->rowOfId(id) < 0) {
        auto loading = loadOlderHistoryPage();
        const bool loaded = co_await guarded(loading);
        if (!loaded)
            break;
    }
    scrollToMessage(id);
}

void GroupDetailScreenState::searchOlder()
{
    if (!canSearchOlder())
        return;
    // The results run from newest to oldest, so an older hit has the higher index.
    ++searchIndex_;
    emit changed();
    launch(jumpToSearchResult());
}

void GroupDetailScreenState::searchNewer()
{
    if (!canSearchNewer())
        return;
    --searchIndex_;
    emit changed();
    launch(jumpToSearchResult());
}

// Resets the whole search state. A search under way has a query of at least two characters, so
// with the text emptied here its reply fails the comparison in runSearch() and is discarded.
void GroupDetailScreenState::closeSearch()
{
    searchDebounce_->stop();
    if (!searchText_.isEmpty()) {
        searchText_.clear();
        emit searchTextChanged();
    }
    emit searchFocusReleased();
    isSearchOpen_ = false;
    searchQuery_.clear();
    searchResultIds_.clear();
    searchIndex_ = -1;
    isSearching_ = false;
    history_->setSearchHighlight(QString());
    emit changed();
}
