/*
 * Loads feedback tickets and narrows them to the cards on show. A load reads the user's role, asks
 * the server for the tickets, then builds a filter key and a card per ticket; search text, status,
 * reply and dates are applied to these held lists, while a change of scope needs another load.
 * Loads may overlap, so they are numbered and a late result can't replace a newer one. The filter
 * sheet edits a draft that becomes the active filter only when applied.
 */
#include "feedback_list_screen.h"

#include "features/feedback/data/feedback_api.h"

#include "core/di/provider_container.h"
#include "core/navigation/app_routes.h"
#include "core/session/session_store.h"
#include "core/utils/user_roles.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// The label is for display; the value is what the draft setters and filters work with.
QVariantMap option(const QString& label, const QString& value)
{
    return {{u"label"_s, label}, {u"value"_s, value}};
}

} // namespace

FeedbackCard FeedbackCard::of(const QVariantMap& ticket, bool isAdmin)
{
    using namespace feedback_record;
    FeedbackCard card;
    // A ticket without a readable id gets 0, so it still has a card.
    card.ticketId = idOf(ticket).value_or(0);
    card.title = textOf(ticket.value(u"title"_s)).value_or(u"-"_s);
    card.description = textOf(ticket.value(u"description"_s)).value_or(QString());
    card.isClosed = isTrue(ticket.value(u"is_closed"_s));
    card.statusText = card.isClosed ? feedback_list_screen::closedLabel : feedback_list_screen::openLabel;
    const QVariant user = ticket.value(u"user"_s);
    // Ordinary members don't see a sender; administrators do, provided the ticket carries a user.
    card.showSender = isAdmin && user.isValid() && !user.isNull();
    // Qualified in spite of the using directive: inside this class the plain name would find the
    // card's own senderName member.
    card.senderName = feedback_record::senderName(ticket).value_or(u"-"_s);
    card.imagesCount = countOf(ticket.value(u"images_count"_s));
    card.messagesCount = countOf(ticket.value(u"messages_count"_s));
    card.timeText = formatTime(ticket.value(u"last_activity_at"_s));
    return card;
}

FeedbackListScreenState::FeedbackListScreenState(ProviderContainer& container, Navigator& navigator,
                                                 NoticeArea& notices, QObject* parent)
    : ScreenState(container, navigator, notices, parent)
{
    refresher_.setAction([this] { return refresh(); });
    draftFrom_.setLabel(feedback_list_screen::fromLabel);
    draftTo_.setLabel(feedback_list_screen::toLabel);
    // Both ends of the range accept the same days, from the start of 2024 to the first day of
    // 2100.
    for (DateFieldState* field : {&draftFrom_, &draftTo_}) {
        field->setFirstDate(QDate(2024, 1, 1));
        field->setLastDate(QDate(2100, 1, 1));
        field->setShortForm(true);
    }
    launch(load());
}

FeedbackListScreenState::~FeedbackListScreenState() = default;

QString FeedbackListScreenState::emptyText() const
{
    // Tells an empty result of search or filters apart from having no tickets at all.
    if (hasTickets())
        return feedback_list_screen::noMatch;
    return isAdmin_ ? feedback_list_screen::noTicketsAdmin : feedback_list_screen::noTicketsMember;
}

void FeedbackListScreenState::setQuery(const QString& query)
{
    if (query == query_)
        return;
    query_ = query;
    // A keystroke narrows or widens the same list: the cards that still
    // match stay, with their delegates.
    showVisible(true);
    emit queryChanged();
}

QString FeedbackListScreenState::searchHint() const
{
    return isAdmin_ ? feedback_list_screen::searchHintAdmin : feedback_list_screen::searchHintMember;
}

QVariantList FeedbackListScreenState::chips() const
{
    QVariantList row;
    // The key comes back through removeChip(), which must know every key offered here.
    for (const feedback_filters::Chip& chip : feedback_filters::chips(filters_, isAdmin_))
        row.append(QVariantMap{{u"key"_s, chip.key}, {u"label"_s, chip.label}});
    return row;
}

void FeedbackListScreenState::setDraftScope(const QString& value)
{
    if (draft_.scope == value)
        return;
    draft_.scope = value;
    emit draftChanged();
}

void FeedbackListScreenState::setDraftStatus(const QString& value)
{
    if (draft_.status == value)
        return;
    draft_.status = value;
    emit draftChanged();
}

void FeedbackListScreenState::setDraftReply(const QString& value)
{
    if (draft_.reply == value)
        return;
    draft_.reply = value;
    emit draftChanged();
}

QVariantList FeedbackListScreenState::scopeOptions() const
{
    return {option(u"Semua"_s, u"all"_s), option(u"Milik Saya"_s, u"mine"_s)};
}

QVariantList FeedbackListScreenState::statusOptions() const
{
    return {option(u"Semua"_s, u"all"_s), option(u"Terbuka"_s, u"open"_s), option(u"Ditutup"_s, u"closed"_s)};
}

QVariantList FeedbackListScreenState::replyOptions() const
{
    return {option(u"Semua"_s, u"all"_s), option(u"Sudah Ditanggapi"_s, u"replied"_s),
            option(u"Belum Ditanggapi"_s, u"waiting"_s)};
}

QVariant FeedbackListScreenState::detailRoute(const QVariant& ticketId, bool twoPane) const
{
    // An empty variant means there is no detail page to show.
    if (MasterDetailController::isNone(ticketId))
        return {};
    return QVariant::fromValue(routes::to(FeedbackDetailArgs{ticketId.toLongLong(), twoPane}));
}

bool FeedbackListScreenState::isMarked(qint64 ticketId, const QVariant& selected, bool twoPane) const
{
    // A card is marked only beside an open detail pane.
    return twoPane && !MasterDetailController::isNone(selected) && selected.toLongLong() == ticketId;
}

QColor FeedbackListScreenState::chipFill(const QColor& base) const
{
    return feedback_colors::statusChipFill(base);
}

QColor FeedbackListScreenState::chipForeground(const QColor& base, const QColor& onSurface) const
{
    return feedback_colors::statusChipForeground(base, onSurface);
}

void FeedbackListScreenState::reload()
{
    launch(load());
}

void FeedbackListScreenState::openCreate()
{
    launch(createPage());
}

void FeedbackListScreenState::openFilterSheet()
{
    launch(filterSheet());
}

void FeedbackListScreenState::resetDraft()
{
    // Clears the draft alone; the list keeps its active filters until the sheet is applied. The
    // two date fields hold their own values, so they are cleared separately.
    draft_ = FeedbackFilters{};
    draftFrom_.setDate({});
    draftTo_.setDate({});
    emit draftChanged();
}

void FeedbackListScreenState::removeChip(const QString& key)
{
    // Both dates share one chip and go together. An unknown key changes nothing and emits nothing.
    if (key == u"scope"_s)
        filters_.scope = FeedbackFilters::all;
    else if (key == u"status"_s)
        filters_.status = FeedbackFilters::all;
    else if (key == u"reply"_s)
        filters_.reply = FeedbackFilters::all;
    else if (key == u"dates"_s)
        filters_.from.reset(), filters_.to.reset();
    else
        return;
    emit filtersChanged();
    showVisible();
    // The server applies the scope, so the held tickets may lack some that now belong. The other
    // filters only need showVisible().
    if (key == u"scope"_s)
        launch(load());
}

void FeedbackListScreenState::detailChanged()
{
    // Silent, so the list stays in place without a loading state, and a failure is not shown.
    launch(load(true));
}

void FeedbackListScreenState::pushedDetailClosed()
{
    launch(load());
}

void FeedbackListScreenState::setLoading(bool loading)
{
    if (loading_ == loading)
        return;
    loading_ = loading;
    emit loadingChanged();
}

void FeedbackListScreenState::setError(std::optional<QString> error)
{
    if (error_ == error)
        return;
    error_ = std::move(error);
    emit errorChanged();
}

// Keeps keys_ and cards_ in step with tickets_: the same position means the same ticket in all
// three. Must run after tickets_ or isAdmin_ changes, because cards depend on the role.
void FeedbackListScreenState::indexTickets()
{
    keys_.clear();
    cards_.clear();
    keys_.reserve(tickets_.size());
    cards_.reserve(tickets_.size());
    for (const QVariantMap& ticket : std::as_const(tickets_)) {
        keys_.append(feedback_filters::TicketKey::of(ticket));
        cards_.append(FeedbackCard::of(ticket, isAdmin_));
    }
}

void FeedbackListScreenState::showVisible(bool refilter)
{
    QList<FeedbackCard> cards;
    // The filter returns positions and not tickets; they index cards_ directly, which is why the
    // lists must stay parallel.
    for (const qsizetype row : feedback_filters::visibleRows(keys_, filters_, query_))
        cards.append(cards_.at(row));
    // Leaves the model untouched when the outcome is the same, for example when a reload brings
    // identical tickets.
    if (cards == items_.rows())
        return;
    if (refilter)
        items_.assign(std::move(cards));
    else
        items_.reset(std::move(cards));
}

QCoro::Task<> FeedbackListScreenState::load(bool silent)
{
    // Numbers the loads by start. If load 2 finishes before load 1, applied_ is 2, and load 1 is
    // dropped on arrival because 1 is less than 2.
    const std::uint64_t generation = ++started_;
    if (!silent) {
        lastVisibleStarted_ = generation;
        setLoading(true);
        setError(std::nullopt);
    }
    auto readingRole = container().read(session_store::sessionStoreProvider).getUserRole();
    const std::optional<QString> role = co_await guarded(readingRole);
    // A missing role is treated as a non-administrator.
    const bool admin = user_roles::isAdminRole(role.value_or(QString()));

    // Members always ask for their own tickets, whatever scope the filters hold.
    auto listing = container().read(feedback_api::feedbackApiProvider).list(admin ? filters_.scope : u"mine"_s);
    std::optional<QList<QVariantMap>> tickets;
    std::optional<QString> failure;
    try {
        tickets = co_await guarded(listing);
    } catch (const FeedbackException& error) {
        failure = error.message();
    }
    // A later-started load has shown its outcome already: this one is stale.
    if (generation < applied_)
        co_return;
    if (failure) {
        // Returns without touching applied_, so an older load still under way may deliver its
        // result.
        if (silent)
            co_return;
        applied_ = generation;
        setError(failure);
        // Only a load at least as new as the last visible one ends the loading state; an older one
        // finishing early must not hide that a newer one is running.
        if (generation >= lastVisibleStarted_)
            setLoading(false);
        co_return;
    }
    applied_ = generation;
    // Set before indexTickets(), which reads the role. The filters are announced as well because
    // chips() depends on it.
    if (isAdmin_ != admin) {
        isAdmin_ = admin;
        emit isAdminChanged();
        emit filtersChanged();
    }
    tickets_ = std::move(*tickets);
    indexTickets();
    emit ticketsChanged();
    showVisible();
    setError(std::nullopt);
    if (generation >= lastVisibleStarted_)
        setLoading(false);
    // Drops a selection whose ticket is no longer delivered. It checks the full list and not the
    // visible cards, so a ticket hidden by a search stays selected.
    if (selection_.hasValue()) {
        const qint64 selected = selection_.value().toLongLong();
        const bool listed = std::any_of(tickets_.cbegin(), tickets_.cend(), [selected](const QVariantMap& ticket) {
            return feedback_record::idOf(ticket) == selected;
        });
        if (!listed)
            selection_.clear();
    }
}

QCoro::Task<> FeedbackListScreenState::refresh()
{
    try {
        auto loading = load();
        co_await std::move(loading);
    } catch (const ScreenClosed&) {
        // The page closed during the pull.
    }
}

QCoro::Task<> FeedbackListScreenState::createPage()
{
    auto opening = navigator().push(routes::to(FeedbackFormArgs{}));
    const QVariant result = co_await guarded(opening);
    // The form returns true only after a ticket was accepted; leaving by the back arrow gives no
    // such value, and no reload.
    if (result.typeId() == QMetaType::Bool && result.toBool()) {
        auto loading = load();
        co_await std::move(loading);
    }
}

QCoro::Task<> FeedbackListScreenState::filterSheet()
{
    // Starts from the active filters each time, so edits left over from a sheet that was not
    // applied disappear.
    draft_ = filters_;
    draftFrom_.setDate(filters_.from.value_or(QDate()));
    draftTo_.setDate(filters_.to.value_or(QDate()));
    emit draftChanged();

    auto presenting = sheets_.present(u"filter"_s);
    const QVariant applied = co_await guarded(presenting);
    if (!applied.isValid())
        co_return;

    // The chosen dates live in the two fields, so they are copied in here; a cleared field means
    // no bound on that side.
    FeedbackFilters chosen = draft_;
    chosen.from = draftFrom_.hasDate() ? std::optional<QDate>(draftFrom_.date()) : std::nullopt;
    chosen.to = draftTo_.hasDate() ? std::optional<QDate>(draftTo_.date()) : std::nullopt;
    // Compared before filters_ is overwritten, as the old scope is gone afterwards.
    const bool scopeChanged = chosen.scope != filters_.scope;
    filters_ = chosen;
    emit filtersChanged();
    showVisible();
    if (scopeChanged) {
        auto loading = load();
        co_await std::move(loading);
    }
}

void FeedbackListScreenState::onDispose()
{
    // Closes a filter sheet that may still be open when the page goes away.
    sheets_.dismiss();
}
