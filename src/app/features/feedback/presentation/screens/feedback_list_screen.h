#pragma once

#include "features/feedback/data/feedback_record.h"

#include "core/layout/master_detail_layout.h"
#include "core/models/list_model.h"
#include "core/navigation/screen_state.h"
#include "core/widgets/bottom_sheet_host.h"
#include "core/widgets/date_field_state.h"
#include "core/widgets/pull_to_refresh_controller.h"

#include <QColor>
#include <QtQml/qqmlregistration.h>

#include <cstdint>

namespace feedback_list_screen {
inline const QString title = QStringLiteral("Kritik & Saran");
inline const QString addLabel = QStringLiteral("Tambah");
inline const QString detailPlaceholder = QStringLiteral("Pilih masukan untuk melihat detail");
inline const QString retryLabel = QStringLiteral("Coba Lagi");
inline const QString noMatch = QStringLiteral("Tidak ada yang cocok dengan pencarian/filter.");
inline const QString noTicketsAdmin = QStringLiteral("Belum ada kritik & saran.");
inline const QString noTicketsMember = QStringLiteral("Anda belum mengirim kritik & saran.");
inline const QString searchHintAdmin = QStringLiteral("Cari judul, isi, atau pengirim...");
inline const QString searchHintMember = QStringLiteral("Cari judul atau isi...");
inline const QString filterTooltip = QStringLiteral("Filter");
inline const QString filterTitle = QStringLiteral("Filter Kritik & Saran");
inline const QString resetLabel = QStringLiteral("Reset");
inline const QString applyLabel = QStringLiteral("TERAPKAN");
inline const QString scopeSection = QStringLiteral("Tampilkan");
inline const QString statusSection = QStringLiteral("Status");
inline const QString replySection = QStringLiteral("Tanggapan Admin");
inline const QString dateSection = QStringLiteral("Periode Tanggal Dikirim");
inline const QString fromLabel = QStringLiteral("Dari");
inline const QString toLabel = QStringLiteral("Sampai");
inline const QString closedLabel = QStringLiteral("Ditutup");
inline const QString openLabel = QStringLiteral("Terbuka");
inline const QString clearSearchLabel = QStringLiteral("Hapus pencarian");
} // namespace feedback_list_screen

// One ticket's card, as the view reads it.
struct FeedbackCard
{
    Q_GADGET
    QML_VALUE_TYPE(feedbackCard)
    Q_PROPERTY(qint64 ticketId MEMBER ticketId)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(bool isClosed MEMBER isClosed)
    Q_PROPERTY(QString statusText MEMBER statusText)
    Q_PROPERTY(bool showSender MEMBER showSender)
    Q_PROPERTY(QString senderName MEMBER senderName)
    Q_PROPERTY(int imagesCount MEMBER imagesCount)
    Q_PROPERTY(int messagesCount MEMBER messagesCount)
    Q_PROPERTY(QString timeText MEMBER timeText)
public:
    qint64 ticketId = 0;
    QString title;
    QString description;
    bool isClosed = false;
    QString statusText;
    bool showSender = false;  // administrators, on a record with a "user"
    QString senderName;
    int imagesCount = 0;
    int messagesCount = 0;
    QString timeText;  // the last activity, "" when it does not parse

    static FeedbackCard of(const QVariantMap& ticket, bool isAdmin);
    bool operator==(const FeedbackCard&) const = default;
};

// The feedback ticket list: every ticket for administrators (or their own,
// by the scope filter), the user's own for everybody else; searched and
// filtered on the client; the chosen ticket beside the list on a wide window
// or pushed on a narrow one; the form for a new ticket.
class FeedbackListScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(ListModelBase* items READ items CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(bool hasError READ hasError NOTIFY errorChanged)
    Q_PROPERTY(bool isAdmin READ isAdmin NOTIFY isAdminChanged)
    Q_PROPERTY(bool hasTickets READ hasTickets NOTIFY ticketsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY ticketsChanged)
    Q_PROPERTY(QString emptyIcon READ emptyIcon NOTIFY ticketsChanged)
    Q_PROPERTY(QString query READ query WRITE setQuery NOTIFY queryChanged)
    Q_PROPERTY(QString searchHint READ searchHint NOTIFY isAdminChanged)
    Q_PROPERTY(int activeCount READ activeCount NOTIFY filtersChanged)
    Q_PROPERTY(QVariantList chips READ chips NOTIFY filtersChanged)
    Q_PROPERTY(MasterDetailController* selection READ selection CONSTANT)
    Q_PROPERTY(BottomSheetHost* sheets READ sheets CONSTANT)
    Q_PROPERTY(PullToRefreshController* refresher READ refresher CONSTANT)
    // The filter sheet's working copy.
    Q_PROPERTY(QString draftScope READ draftScope WRITE setDraftScope NOTIFY draftChanged)
    Q_PROPERTY(QString draftStatus READ draftStatus WRITE setDraftStatus NOTIFY draftChanged)
    Q_PROPERTY(QString draftReply READ draftReply WRITE setDraftReply NOTIFY draftChanged)
    Q_PROPERTY(DateFieldState* draftFrom READ draftFrom CONSTANT)
    Q_PROPERTY(DateFieldState* draftTo READ draftTo CONSTANT)
    Q_PROPERTY(QVariantList scopeOptions READ scopeOptions CONSTANT)
    Q_PROPERTY(QVariantList statusOptions READ statusOptions CONSTANT)
    Q_PROPERTY(QVariantList replyOptions READ replyOptions CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString addLabel READ addLabel CONSTANT)
    Q_PROPERTY(QString detailPlaceholder READ detailPlaceholder CONSTANT)
    Q_PROPERTY(QString retryLabel READ retryLabel CONSTANT)
    Q_PROPERTY(QString filterTooltip READ filterTooltip CONSTANT)
    Q_PROPERTY(QString filterTitle READ filterTitle CONSTANT)
    Q_PROPERTY(QString resetLabel READ resetLabel CONSTANT)
    Q_PROPERTY(QString applyLabel READ applyLabel CONSTANT)
    Q_PROPERTY(QString scopeSection READ scopeSection CONSTANT)
    Q_PROPERTY(QString statusSection READ statusSection CONSTANT)
    Q_PROPERTY(QString replySection READ replySection CONSTANT)
    Q_PROPERTY(QString dateSection READ dateSection CONSTANT)
    Q_PROPERTY(QString clearSearchLabel READ clearSearchLabel CONSTANT)
public:
    FeedbackListScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                            QObject* parent = nullptr);
    ~FeedbackListScreenState() override;

    ListModelBase* items() { return &items_; }
    bool loading() const { return loading_; }
    QString error() const { return error_.value_or(QString()); }
    bool hasError() const { return error_.has_value(); }
    bool isAdmin() const { return isAdmin_; }
    bool hasTickets() const { return !tickets_.isEmpty(); }
    QString emptyText() const;
    QString emptyIcon() const { return hasTickets() ? QStringLiteral("filter_alt_off") : QStringLiteral("feedback"); }
    QString query() const { return query_; }
    void setQuery(const QString& query);
    QString searchHint() const;
    int activeCount() const { return filters_.activeCount(); }
    QVariantList chips() const;
    MasterDetailController* selection() { return &selection_; }
    BottomSheetHost* sheets() { return &sheets_; }
    PullToRefreshController* refresher() { return &refresher_; }

    QString draftScope() const { return draft_.scope; }
    void setDraftScope(const QString& value);
    QString draftStatus() const { return draft_.status; }
    void setDraftStatus(const QString& value);
    QString draftReply() const { return draft_.reply; }
    void setDraftReply(const QString& value);
    DateFieldState* draftFrom() { return &draftFrom_; }
    DateFieldState* draftTo() { return &draftTo_; }
    QVariantList scopeOptions() const;
    QVariantList statusOptions() const;
    QVariantList replyOptions() const;

    QString title() const { return feedback_list_screen::title; }
    QString addLabel() const { return feedback_list_screen::addLabel; }
    QString detailPlaceholder() const { return feedback_list_screen::detailPlaceholder; }
    QString retryLabel() const { return feedback_list_screen::retryLabel; }
    QString filterTooltip() const { return feedback_list_screen::filterTooltip; }
    QString filterTitle() const { return feedback_list_screen::filterTitle; }
    QString resetLabel() const { return feedback_list_screen::resetLabel; }
    QString applyLabel() const { return feedback_list_screen::applyLabel; }
    QString scopeSection() const { return feedback_list_screen::scopeSection; }
    QString statusSection() const { return feedback_list_screen::statusSection; }
    QString replySection() const { return feedback_list_screen::replySection; }
    QString dateSection() const { return feedback_list_screen::dateSection; }
    QString clearSearchLabel() const { return feedback_list_screen::clearSearchLabel; }

    // The records of the last applied load, in the server's order.
    const QList<QVariantMap>& tickets() const { return tickets_; }
    const FeedbackFilters& filters() const { return filters_; }

    // The route of a ticket's page in the detail pane or pushed.
    Q_INVOKABLE QVariant detailRoute(const QVariant& ticketId, bool twoPane) const;
    // A card is marked while two panes show and it is the selected one.
    Q_INVOKABLE bool isMarked(qint64 ticketId, const QVariant& selected, bool twoPane) const;
    // The status chip's fill and label colours for its base colour.
    Q_INVOKABLE QColor chipFill(const QColor& base) const;
    Q_INVOKABLE QColor chipForeground(const QColor& base, const QColor& onSurface) const;

    // Pull-to-refresh and "Coba Lagi".
    Q_INVOKABLE void reload();
    // "Tambah": the form; the list reloads when it returns true.
    Q_INVOKABLE void openCreate();
    Q_INVOKABLE void openFilterSheet();
    // The sheet's "Reset": the working copy back to the defaults.
    Q_INVOKABLE void resetDraft();
    // Deleting a summary chip (its `key`).
    Q_INVOKABLE void removeChip(const QString& key);
    // The ticket's page beside the list reports a change: a silent reload.
    Q_INVOKABLE void detailChanged();
    // The ticket's page pushed on a narrow window closed.
    Q_INVOKABLE void pushedDetailClosed();

    // Starts a load now; the task ends with it (tests await it).
    QCoro::Task<> load(bool silent = false);

signals:
    void loadingChanged();
    void errorChanged();
    void isAdminChanged();
    void ticketsChanged();
    void queryChanged();
    void filtersChanged();
    void draftChanged();

protected:
    void onDispose() override;

private:
    QCoro::Task<> refresh();
    QCoro::Task<> createPage();
    QCoro::Task<> filterSheet();
    void setLoading(bool loading);
    void setError(std::optional<QString> error);
    // The model brought to the tickets that pass the search and filters: a
    // new list, or with `refilter` the same one narrowed or widened in place.
    void showVisible(bool refilter = false);
    // The search keys and cards of the loaded tickets, read once per load.
    void indexTickets();

    ListModel<FeedbackCard> items_{[](const FeedbackCard& card) { return QString::number(card.ticketId); }};
    MasterDetailController selection_;
    BottomSheetHost sheets_;
    PullToRefreshController refresher_;
    DateFieldState draftFrom_;
    DateFieldState draftTo_;

    bool loading_ = true;
    std::optional<QString> error_;
    QList<QVariantMap> tickets_;
    QList<feedback_filters::TicketKey> keys_;  // one per ticket
    QList<FeedbackCard> cards_;                // one per ticket
    bool isAdmin_ = false;
    FeedbackFilters filters_;
    FeedbackFilters draft_;
    QString query_;
    // Loads are numbered as they start; an outcome applies only when no
    // later-started load has applied its own.
    std::uint64_t started_ = 0;
    std::uint64_t applied_ = 0;
    std::uint64_t lastVisibleStarted_ = 0;
};
