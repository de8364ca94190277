#pragma once

#include "group_history_model.h"

#include "core/models/list_model.h"
#include "features/group/presentation/chat/chat_composer_rules.h"

#include "core/navigation/screen_state.h"
#include "core/network/http_client.h"
#include "core/widgets/bottom_sheet_host.h"
#include "core/widgets/emoji/emoji_panel_state.h"
#include "core/widgets/positioned_list.h"
#include "features/group/data/reading_item.h"
#include "features/group/presentation/detail/group_readings_tab.h"

#include <QDateTime>
#include <QHash>
#include <QJsonObject>
#include <QJsonValue>
#include <QSet>
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <optional>

class AppTimer;
class QQuickItem;

namespace group_detail_screen {
inline const QString fallbackTitle = QStringLiteral("Grup");
inline const QString errorPrefix = QStringLiteral("Error: ");
inline const QString recapLeftText = QStringLiteral(
    "Anda sudah keluar dari grup ini, sehingga perkembangan absen anggota lain tidak lagi ditampilkan.");
inline const QString leftNotice = QStringLiteral(
    "Anda sudah keluar dari grup ini. Riwayat chat sampai saat Anda keluar tetap bisa dilihat, tetapi tidak bisa "
    "mengirim pesan.");
inline const QString archivedNotice = QStringLiteral(
    "Grup ini sudah ditutup (arsip). Riwayat chat tetap bisa dilihat, tetapi tidak bisa mengirim pesan.");
inline const QString notMemberText =
    QStringLiteral("Anda tidak dapat mengirimkan chat karena bukan Anggota maupun Moderator.");
inline const QString composerHint = QStringLiteral("Ketik pesan...");
inline const QString replyPrefix = QStringLiteral("Membalas ke: ");
inline const QString replySomeone = QStringLiteral("Seseorang");
inline const QString noReadings = QStringLiteral("Belum ada bacaan.");
// Accessible names of the header's buttons.
inline const QString backLabel = QStringLiteral("Kembali");
inline const QString recapTabLabel = QStringLiteral("Rekap");
inline const QString chatTabLabel = QStringLiteral("Chat");
inline const QString readingsTabLabel = QStringLiteral("Bacaan");
inline const QString sendLabel = QStringLiteral("Kirim");
inline const QString cancelReplyLabel = QStringLiteral("Batal membalas");
inline const QString scrollDownLabel = QStringLiteral("Ke pesan terbaru");
inline const QString sendFailed = QStringLiteral("Gagal mengirim pesan");
inline const QString subscribeFailurePrefix = QStringLiteral("[GroupDetail] failed to subscribe realtime: ");

// Mark-read waits this long after the last change of the visible entries.
inline constexpr std::chrono::milliseconds markReadDelay{600};
// At most this many older pages are loaded to reach the unread divider.
inline constexpr int maxPreloadPages = 10;
// A jump to the newest entry from further than this many rows is done at once.
inline constexpr int farJumpRows = 60;
// How long a message reached by a jump pulses.
inline constexpr std::chrono::milliseconds pulseDuration{10000};

inline const QString mentionNotFound = QStringLiteral("Pesan tidak ditemukan.");
// A visible unread mention is checked this long after the last change of
// the visible rows, and counts as read when it was seen `mentionDwell` before.
inline constexpr std::chrono::milliseconds mentionDwellCheck{1500};
inline constexpr std::chrono::milliseconds mentionDwell{1450};
// Mentions read within this time go out in one report.
inline constexpr std::chrono::milliseconds mentionReadBatch{700};
inline constexpr std::chrono::milliseconds searchDebounce{400};
// The search offers itself from this many history entries on.
inline constexpr int searchFromEntries = 50;
// Names of the chat's sheets.
inline const QString messageMenuSheet = QStringLiteral("messageMenu");
inline const QString emojiPickerSheet = QStringLiteral("emojiPicker");
inline const QString reactionDetailsSheet = QStringLiteral("reactionDetails");
} // namespace group_detail_screen

// The page of one reading group: the header with the group's name, day and
// tab buttons, the endless four-page view (readings, info, recap, chat), the
// chat's history with its unread divider, read markers and live events, and
// the composer with its mention suggestions, reply target and sending. The
// highlight pulse marks a message reached by a jump for ten seconds.
//
// The message menu, the mention navigation and the search of later work
// hook in through `messageMenuRequested`, `scrollToMessage`, `startPulse`
// and the history model's search highlight, sharing `http()`.
class GroupDetailScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString groupId READ groupId CONSTANT)
    Q_PROPERTY(bool embedded READ embedded CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString dayLine READ dayLine NOTIFY changed)
    Q_PROPERTY(int currentTab READ currentTab NOTIFY changed)
    Q_PROPERTY(int initialPage READ initialPage CONSTANT)
    Q_PROPERTY(int unreadChatCount READ unreadChatCount NOTIFY changed)
    Q_PROPERTY(int unopenedReadingsCount READ unopenedReadingsCount NOTIFY changed)
    Q_PROPERTY(GroupReadingsTab* readingsTab READ readingsTab CONSTANT)
    Q_PROPERTY(bool hasLeft READ hasLeft NOTIFY changed)
    Q_PROPERTY(bool isArchived READ isArchived NOTIFY changed)
    Q_PROPERTY(bool canSend READ isUserMemberOrModerator NOTIFY changed)
    Q_PROPERTY(QString readOnlyNotice READ readOnlyNotice NOTIFY changed)
    Q_PROPERTY(bool showScrollDown READ showScrollDown NOTIFY changed)
    Q_PROPERTY(bool isSending READ isSending NOTIFY changed)
    Q_PROPERTY(bool hasReply READ hasReply NOTIFY changed)
    Q_PROPERTY(QString replyLine READ replyLine NOTIFY changed)
    Q_PROPERTY(QString replyContent READ replyContent NOTIFY changed)
    Q_PROPERTY(QString composerText READ composerText WRITE setComposerText NOTIFY composerTextChanged)
    Q_PROPERTY(ListModelBase* mentionSuggestions READ mentionSuggestions CONSTANT)
    Q_PROPERTY(bool showsSuggestions READ showsSuggestions NOTIFY changed)
    Q_PROPERTY(int unreadDividerCount READ unreadDividerCount NOTIFY changed)
    Q_PROPERTY(QStringList readingTitles READ readingTitles NOTIFY changed)
    Q_PROPERTY(GroupHistoryModel* history READ history CONSTANT)
    Q_PROPERTY(PositionedListController* chatList READ chatList CONSTANT)
    Q_PROPERTY(QString fallbackTitle READ fallbackTitle CONSTANT)
    Q_PROPERTY(QString recapLeftText READ recapLeftText CONSTANT)
    Q_PROPERTY(QString notMemberText READ notMemberText CONSTANT)
    Q_PROPERTY(QString composerHint READ composerHint CONSTANT)
    Q_PROPERTY(QString noReadingsText READ noReadingsText CONSTANT)
    Q_PROPERTY(QString backLabel MEMBER backLabel_ CONSTANT)
    Q_PROPERTY(QString recapTabLabel MEMBER recapTabLabel_ CONSTANT)
    Q_PROPERTY(QString chatTabLabel MEMBER chatTabLabel_ CONSTANT)
    Q_PROPERTY(QString readingsTabLabel MEMBER readingsTabLabel_ CONSTANT)
    Q_PROPERTY(QString sendLabel MEMBER sendLabel_ CONSTANT)
    Q_PROPERTY(QString cancelReplyLabel MEMBER cancelReplyLabel_ CONSTANT)
    Q_PROPERTY(QString scrollDownLabel MEMBER scrollDownLabel_ CONSTANT)
    Q_PROPERTY(int footer READ footerKind NOTIFY changed)
    Q_PROPERTY(QString infoStandInText READ infoStandInText NOTIFY changed)
    Q_PROPERTY(QString recapText READ recapText NOTIFY changed)
    // Mention navigation, message menu, reactions and search.
    Q_PROPERTY(bool showMentionNav READ showMentionNav NOTIFY changed)
    Q_PROPERTY(bool hasOlderMention READ hasOlderMention NOTIFY changed)
    Q_PROPERTY(bool hasNewerMention READ hasNewerMention NOTIFY changed)
    Q_PROPERTY(int olderUnreadMentions READ olderUnreadMentions NOTIFY changed)
    Q_PROPERTY(int olderReadMentions READ olderReadMentions NOTIFY changed)
    Q_PROPERTY(int newerUnreadMentions READ newerUnreadMentions NOTIFY changed)
    Q_PROPERTY(int newerReadMentions READ newerReadMentions NOTIFY changed)
    Q_PROPERTY(BottomSheetHost* sheets READ sheets CONSTANT)
    Q_PROPERTY(EmojiPanelState* emojiPanel READ emojiPanel NOTIFY emojiPanelChanged)
    Q_PROPERTY(QStringList quickReactions READ quickReactions CONSTANT)
    Q_PROPERTY(QString reactionDetailsTitle READ reactionDetailsTitle NOTIFY reactionDetailsChanged)
    Q_PROPERTY(QVariantList reactionDetailsRows READ reactionDetailsRows NOTIFY reactionDetailsChanged)
    Q_PROPERTY(bool showSearchArea READ showSearchArea NOTIFY changed)
    Q_PROPERTY(bool isSearchOpen READ isSearchOpen NOTIFY changed)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY changed)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int searchCount READ searchCount NOTIFY changed)
    Q_PROPERTY(int searchPosition READ searchPosition NOTIFY changed)
    Q_PROPERTY(bool hasSearchQuery READ hasSearchQuery NOTIFY changed)
    Q_PROPERTY(bool canSearchOlder READ canSearchOlder NOTIFY changed)
    Q_PROPERTY(bool canSearchNewer READ canSearchNewer NOTIFY changed)
public:
    // Footer of the chat page, the first that applies.
    enum class Footer { LeftNotice, ArchivedNotice, Composer, NotMember };
    Q_ENUM(Footer)

    GroupDetailScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                           QString groupId, bool embedded, QObject* parent = nullptr);
    ~GroupDetailScreenState() override;

    // Starts the first load; the route's factory calls it.
    void initState();

    const QString& groupId() const { return groupId_; }
    bool embedded() const { return embedded_; }
    bool isLoading() const { return isLoading_; }
    QString title() const;
    QString dayLine() const;
    int currentTab() const { return currentTab_; }
    int initialPage() const;
    int unreadChatCount() const { return int(unreadChatCount_); }
    int unopenedReadingsCount() const { return readingsTab_->unopenedCount(); }
    GroupReadingsTab* readingsTab() const { return readingsTab_; }
    bool hasLeft() const;
    bool isArchived() const;
    std::optional<QDateTime> leftAt() const;
    bool isUserMemberOrModerator() const;
    Footer footer() const;
    int footerKind() const { return int(footer()); }
    QString readOnlyNotice() const;
    bool showScrollDown() const { return showScrollDown_; }
    bool isSending() const { return isSending_; }
    bool hasReply() const { return replyTo_.has_value(); }
    QString replyLine() const;
    QString replyContent() const;
    const QString& composerText() const { return composerText_; }
    void setComposerText(const QString& text);
    QStringList readingTitles() const;
    GroupHistoryModel* history() const { return history_; }
    PositionedListController* chatList() const { return chatList_; }

    QString fallbackTitle() const { return group_detail_screen::fallbackTitle; }
    QString recapLeftText() const { return group_detail_screen::recapLeftText; }
    QString notMemberText() const { return group_detail_screen::notMemberText; }
    QString composerHint() const { return group_detail_screen::composerHint; }
    QString noReadingsText() const { return group_detail_screen::noReadings; }

    // What the page and later parts read.
    HttpClient& http() { return http_; }
    const std::optional<QJsonObject>& group() const { return group_; }
    const std::optional<QString>& currentUserId() const { return currentUserId_; }
    const QList<ReadingItem::Ptr>& readings() const { return readings_; }
    bool isChatVisible() const { return isChatVisible_; }
    bool realtimeSubscribed() const { return realtimeSubscribed_; }
    qint64 lastMarkedReadId() const { return lastMarkedReadId_; }
    std::optional<qint64> unreadAnchorId() const { return unreadAnchorId_; }
    int currentHistoryPage() const { return int(currentPage_); }
    int lastHistoryPage() const { return int(lastPage_); }
    int totalHistories() const { return int(totalHistories_); }
    const QList<qint64>& mentionIds() const { return mentionIds_; }
    const QSet<qint64>& unreadMentionIds() const { return unreadMentionIds_; }
    int viewPage() const { return viewPage_; }
    // The oldest loaded unread chat entry of another member (-1: none).
    int unreadDividerIndex() const;

    // The first load (also run again after an attendance).
    QCoro::Task<> loadInitialData();
    // Loads the next older history page; false when there is none or it failed.
    QCoro::Task<bool> loadOlderHistoryPage();

    // The info page until it is built: the group's description.
    QString infoStandInText() const;
    // The recap page's text: the left text once the user has left.
    QString recapText() const;
    // The tab that page `page` of the page view shows.
    Q_INVOKABLE int tabOfPage(int page) const;

    // Moves the page view to the nearest page that shows `tab`.
    Q_INVOKABLE void goToPage(int tab);
    // The page view shows `page` now.
    Q_INVOKABLE void onPageChanged(int page);
    // The page view exists (after the first load) or is gone.
    Q_INVOKABLE void setPageViewAttached(bool attached);
    Q_INVOKABLE void scrollToBottom();
    // The back button: closes the page without a result.
    Q_INVOKABLE void goBack();
    Q_INVOKABLE void cancelReply();

    // The composer: its text and selection as the field has them now.
    Q_INVOKABLE void composerEdited(const QString& text, int selectionStart, int selectionEnd, int cursorPosition);
    // Replaces the "@" token at the caret by the suggestion at `row`.
    Q_INVOKABLE void insertMention(int row);
    // The send button and the field's submit; ignored while a send runs.
    Q_INVOKABLE void sendChat();
    // Answers the message at `row` (the message menu's "Reply").
    Q_INVOKABLE void replyToRow(int row);
    // A long press on the entry at `row`: asks for the message menu of a chat
    // message while the group can still be written to.
    Q_INVOKABLE void requestMessageMenu(int row);
    // Brings a loaded message into view and makes it pulse (a reply quote).
    Q_INVOKABLE void scrollToMessage(qint64 id);
    // Ends the highlight pulse.
    Q_INVOKABLE void stopPulse();
    // Watches the pointer presses on the group's screen, `screen`: each,
    // before the item under it sees it, ends the pulse and takes the keyboard
    // focus from the item of the screen that holds it, unless the press lands
    // on that very item (a press on the field being typed in keeps it).
    Q_INVOKABLE void watchPresses(QQuickItem* screen);
    void pointerPressed(QPointF scenePosition);
    void startPulse(qint64 id);
    std::optional<qint64> highlightedMessageId() const { return highlightedMessageId_; }

    ListModelBase* mentionSuggestions() { return &suggestions_; }
    const QList<MentionMember>& suggestionRows() const { return suggestions_.rows(); }
    bool showsSuggestions() const;
    bool mentionNavPinned() const { return mentionNavPinned_; }
    // The mention navigation is offered: there are mentions, and unread ones
    // or a mention being written.
    bool showMentionNav() const;
    const chat_composer::PickedMentions& pickedMentions() const { return pickedMentions_; }
    int composerCaret() const { return composerCaret_; }
    int unreadDividerCount() const;
    const std::optional<QJsonObject>& replyTo() const { return replyTo_; }
    // The user left the group (the info page reports it).
    Q_INVOKABLE void reportLeft();

    // The live-event handlers given to the realtime service.
    void handleActivityEvent(const QVariantMap& payload);
    void handleReactionEvent(const QVariantMap& payload);

    // ---- mention navigation and mention reads
    std::optional<qint64> mentionCursor() const { return mentionCursor_; }
    int cursorIndex() const;
    bool hasOlderMention() const;
    bool hasNewerMention() const;
    int olderUnreadMentions() const;
    int olderReadMentions() const;
    int newerUnreadMentions() const;
    int newerReadMentions() const;
    bool isJumpingToMention() const { return isJumpingToMention_; }
    Q_INVOKABLE void onMentionUp();
    Q_INVOKABLE void onMentionDown();
    Q_INVOKABLE void onMentionButton();
    // Walks older pages until the mention is loaded, then brings it into view;
    // a second jump while one loads pages is ignored.
    QCoro::Task<> jumpToMention(qint64 id);
    // The unread mentions on screen now (from the list's positions).
    void trackMentionDwell(const QList<qint64>& visibleIds);
    void markMentionsSeen(const QList<qint64>& ids);
    QCoro::Task<> flushMentionReads();

    // ---- message menu and reactions
    BottomSheetHost* sheets() const { return sheets_; }
    EmojiPanelState* emojiPanel() const { return emojiPanel_; }
    QStringList quickReactions() const;
    // The menu of a chat message: a quick reaction, the emoji picker, "Reply"
    // or "Copy"; nothing for other entries.
    void showContextMenu(const QJsonObject& item);
    // The menu's choices (each closes it first).
    Q_INVOKABLE void menuReact(const QString& emoji);
    Q_INVOKABLE void menuPicker();
    Q_INVOKABLE void menuReply();
    Q_INVOKABLE void menuCopy();
    void showEmojiPicker(const QJsonObject& item);
    QCoro::Task<> react(QJsonObject item, QString emoji);
    // The details sheet of the reactions of the message at `row`.
    Q_INVOKABLE void showReactionDetailsOfRow(int row);
    void showReactionDetails(const QJsonValue& reactions);
    // What the details sheet shows.
    const QString& reactionDetailsTitle() const { return reactionDetailsTitle_; }
    const QVariantList& reactionDetailsRows() const { return reactionDetailsRows_; }

    // ---- search
    bool showSearchArea() const;
    bool isSearchOpen() const { return isSearchOpen_; }
    bool isSearching() const { return isSearching_; }
    const QString& searchText() const { return searchText_; }
    // The field's text; every change runs the search's rule.
    void setSearchText(const QString& text);
    const QString& searchQuery() const { return searchQuery_; }
    const QList<qint64>& searchResultIds() const { return searchResultIds_; }
    int searchIndex() const { return searchIndex_; }
    int searchCount() const { return int(searchResultIds_.size()); }
    int searchPosition() const { return searchIndex_ + 1; }
    bool hasSearchQuery() const { return !searchQuery_.isEmpty(); }
    bool canSearchOlder() const { return searchIndex_ < searchCount() - 1; }
    bool canSearchNewer() const { return searchIndex_ >= 1; }
    Q_INVOKABLE void openSearch();
    Q_INVOKABLE void closeSearch();
    Q_INVOKABLE void searchOlder();
    Q_INVOKABLE void searchNewer();
    QCoro::Task<> runSearch(QString query);
    QCoro::Task<> jumpToSearchResult();

signals:
    void changed();
    void composerTextChanged();
    // The page view should move to `page` (animated over 300 ms).
    void pageRequested(int page);
    // The user left the group while the page is the group list's detail pane.
    void left();
    // The field should put its caret here (after a mention was inserted).
    void composerCaretRequested(int position);
    // The message menu of this chat message should open.
    void messageMenuRequested(const QJsonObject& item);
    void emojiPanelChanged();
    void reactionDetailsChanged();
    void searchTextChanged();
    // The search bar closed: the field gives the keyboard focus back.
    void searchFocusReleased();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void onDispose() override;

private:
    QCoro::Task<> runInitialLoad();
    QCoro::Task<std::optional<QString>> token();
    QCoro::Task<std::optional<HttpReply>> authorizedSend(QByteArray method, QString path, HttpBody body = {},
                                                         HttpRequestOptions options = {});
    QCoro::Task<> preloadUntilUnreadDivider();
    QCoro::Task<> subscribeRealtime();
    QCoro::Task<> callMarkRead(qint64 id);
    void onItemPositionsChanged();
    void scheduleMarkRead(qint64 id);
    void updateScrollDownButton();
    void updateDivider();
    void releaseSubscription();
    void onComposerChanged();
    QCoro::Task<> send(QString content);
    void setUpChatTools(ProviderContainer& container);
    void stopChatTools();
    void onSearchChanged();
    void onMentionDwellTimeout();
    QCoro::Task<> runContextMenu(QJsonObject item);
    QCoro::Task<> runEmojiPicker(QJsonObject item);
    QCoro::Task<> runReactionDetails(QVariantMap arguments);
    void launchMentionJump(std::optional<qint64> id);

    QString groupId_;
    bool embedded_ = false;
    HttpClient http_;

    std::optional<QJsonObject> group_;
    GroupHistoryModel* history_;
    QList<ReadingItem::Ptr> readings_;
    bool isLoading_ = true;
    bool isSending_ = false;
    std::optional<QString> currentUserId_;
    bool realtimeSubscribed_ = false;
    qint64 unreadChatCount_ = 0;
    qint64 lastMarkedReadId_ = 0;
    bool isChatVisible_ = false;
    std::unique_ptr<AppTimer> markReadTimer_;
    qint64 pendingMarkReadId_ = 0;
    QString composerText_;
    int composerCaret_ = 0;
    ListModel<MentionMember> suggestions_{[](const MentionMember& member) { return member.userId; }};
    chat_composer::PickedMentions pickedMentions_;
    bool mentionNavPinned_ = false;
    std::optional<qint64> highlightedMessageId_;
    std::unique_ptr<AppTimer> pulseTimer_;
    PositionedListController* chatList_;
    int currentTab_ = 0;
    int viewPage_ = 3000;
    bool pageViewAttached_ = false;
    std::optional<QJsonObject> replyTo_;
    QList<qint64> mentionIds_;
    QSet<qint64> unreadMentionIds_;
    std::optional<qint64> unreadAnchorId_;
    qint64 totalHistories_ = 0;
    bool showScrollDown_ = false;
    int initialIndex_ = 0;
    qint64 currentPage_ = 1;
    qint64 lastPage_ = 1;

    std::optional<qint64> mentionCursor_;
    bool isJumpingToMention_ = false;
    QHash<qint64, QDateTime> mentionFirstSeen_;
    std::unique_ptr<AppTimer> mentionDwellTimer_;
    QList<qint64> pendingMentionReads_;
    std::unique_ptr<AppTimer> mentionReadTimer_;
    BottomSheetHost* sheets_ = nullptr;
    QPointer<QQuickItem> pressScreen_;
    EmojiPanelState* emojiPanel_ = nullptr;
    QString reactionDetailsTitle_;
    QVariantList reactionDetailsRows_;
    bool isSearchOpen_ = false;
    QString searchText_;
    std::unique_ptr<AppTimer> searchDebounce_;
    QString pendingSearch_;
    bool isSearching_ = false;
    QString searchQuery_;
    QList<qint64> searchResultIds_;
    int searchIndex_ = -1;

    const QString backLabel_ = group_detail_screen::backLabel;
    const QString recapTabLabel_ = group_detail_screen::recapTabLabel;
    const QString chatTabLabel_ = group_detail_screen::chatTabLabel;
    const QString readingsTabLabel_ = group_detail_screen::readingsTabLabel;
    const QString sendLabel_ = group_detail_screen::sendLabel;
    const QString cancelReplyLabel_ = group_detail_screen::cancelReplyLabel;
    const QString scrollDownLabel_ = group_detail_screen::scrollDownLabel;
    // The readings tab: its rows, badge count and the opening of a reading.
    GroupReadingsTab* readingsTab_ = new GroupReadingsTab(*this);
};
