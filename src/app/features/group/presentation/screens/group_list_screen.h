#pragma once

#include "features/group/data/group_record.h"

#include "core/layout/master_detail_layout.h"
#include "core/models/list_model.h"
#include "core/navigation/screen_state.h"
#include "core/network/http_client.h"
#include "core/widgets/bottom_sheet_host.h"
#include "core/widgets/date_field_state.h"
#include "core/widgets/pull_to_refresh_controller.h"

#include <QColor>
#include <QPointer>
#include <QSet>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <optional>

class GroupRealtimeService;
struct ThemeData;

namespace group_list_screen {
inline const QString title = QStringLiteral("Grup TVL");
inline const QString joinLabel = QStringLiteral("Gabung");
inline const QString createLabel = QStringLiteral("Buat Grup");
inline const QString searchHint = QStringLiteral("Cari nama atau deskripsi...");
inline const QString filterTooltip = QStringLiteral("Filter");
inline const QString detailPlaceholder = QStringLiteral("Pilih grup untuk melihat detail");
inline const QString noMatch = QStringLiteral("Tidak ada grup yang cocok dengan pencarian/filter.");
inline const QString noGroups = QStringLiteral("Anda belum bergabung dengan grup TVL apa pun.");
inline const QString loadFailed = QStringLiteral("Gagal mengambil daftar grup.");
inline const QString filterTitle = QStringLiteral("Filter Grup");
inline const QString resetLabel = QStringLiteral("Reset");
inline const QString applyLabel = QStringLiteral("TERAPKAN");
inline const QString createSheetTitle = QStringLiteral("Buat Grup TVL Baru");
inline const QString cancelLabel = QStringLiteral("Batal");
inline const QString ownerLabel = QStringLiteral("Pembuat");
inline const QString defaultName = QStringLiteral("Grup TVL");
inline const QString defaultDescription = QStringLiteral("Tidak ada deskripsi.");
inline const QString scopeSection = QStringLiteral("Tampilkan");
inline const QString statusSection = QStringLiteral("Status");
inline const QString bucketSection = QStringLiteral("Jumlah Anggota");
inline const QString dateSection = QStringLiteral("Periode Tanggal Mulai");
inline const QString clearSearchLabel = QStringLiteral("Hapus pencarian");
inline const QString groupNameLabel = QStringLiteral("Nama Grup");
inline const QString groupDescriptionLabel = QStringLiteral("Deskripsi Grup");
inline const QString startDateLabel = QStringLiteral("Tanggal Mulai Baca");
inline const QString startDateHelp = QStringLiteral(
    "Tanggal dimulainya bacaan menu pertama (Matius 1-3). Waktu dari hari ini sampai tanggal ini dipakai untuk "
    "mengumpulkan orang agar bergabung, lalu mulai membaca bersama-sama di tanggal ini.");
inline const QString startDatePlaceholder = QStringLiteral("Pilih tanggal (wajib)");
inline const QString nameRequired = QStringLiteral("Nama grup wajib diisi.");
inline const QString startRequired = QStringLiteral("Tanggal mulai wajib diisi.");
inline const QString created = QStringLiteral("Grup baru berhasil dibuat.");
inline const QString createFailed = QStringLiteral("Gagal membuat grup.");
} // namespace group_list_screen

// One card of the group list, as the view reads it.
struct GroupCard
{
    Q_GADGET
    QML_VALUE_TYPE(groupCard)
    Q_PROPERTY(QString groupId MEMBER groupId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString memberLine MEMBER memberLine)
    Q_PROPERTY(QString moderatorLine MEMBER moderatorLine)
    Q_PROPERTY(bool isOwner MEMBER isOwner)
    Q_PROPERTY(bool isMember MEMBER isMember)
    Q_PROPERTY(int unreadCount MEMBER unreadCount)
    Q_PROPERTY(QString statusText MEMBER statusText)
    Q_PROPERTY(QString statusIcon MEMBER statusIcon)
    Q_PROPERTY(QString dayText MEMBER dayText)
public:
    QString groupId;
    QString name;
    QString description;
    QString memberLine;     // "12 Anggota"
    QString moderatorLine;  // "2 Moderator"
    bool isOwner = false;
    bool isMember = false;
    int unreadCount = 0;
    QString statusText;  // "" when the card has no status badge
    QString statusIcon;
    QString dayText;     // "Hari ke-3", or ""

    static GroupCard of(const QVariantMap& group, QDate today);
    bool operator==(const GroupCard&) const = default;
};

// The state of the group list: the groups of the signed-in user (or all of
// them for the roles that may see them), filtered on the client, with live
// unread counts, and the selected group's page beside the list or pushed.
class GroupListScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(ListModelBase* items READ items CONSTANT)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool hasGroups READ hasGroups NOTIFY groupsChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY groupsChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY searchQueryChanged)
    Q_PROPERTY(QString userRole READ userRole NOTIFY userRoleChanged)
    Q_PROPERTY(bool mayListAll READ mayListAll NOTIFY userRoleChanged)
    Q_PROPERTY(int activeFilterCount READ activeFilterCount NOTIFY filtersChanged)
    Q_PROPERTY(QVariantList activeFilterChips READ activeFilterChips NOTIFY filtersChanged)
    Q_PROPERTY(MasterDetailController* selection READ selection CONSTANT)
    Q_PROPERTY(BottomSheetHost* sheets READ sheets CONSTANT)
    Q_PROPERTY(PullToRefreshController* refresher READ refresher CONSTANT)
    // The filter sheet's copies of the filters.
    Q_PROPERTY(QString draftStatus READ draftStatus WRITE setDraftStatus NOTIFY draftChanged)
    Q_PROPERTY(QString draftScope READ draftScope WRITE setDraftScope NOTIFY draftChanged)
    Q_PROPERTY(int draftBucket READ draftBucket WRITE setDraftBucket NOTIFY draftChanged)
    Q_PROPERTY(DateFieldState* draftFrom READ draftFrom CONSTANT)
    Q_PROPERTY(DateFieldState* draftTo READ draftTo CONSTANT)
    Q_PROPERTY(QVariantList scopeOptions READ scopeOptions CONSTANT)
    Q_PROPERTY(QVariantList statusOptions READ statusOptions CONSTANT)
    Q_PROPERTY(QVariantList bucketOptions READ bucketOptions CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString joinLabel READ joinLabel CONSTANT)
    Q_PROPERTY(QString createLabel READ createLabel CONSTANT)
    Q_PROPERTY(QString searchHint READ searchHint CONSTANT)
    Q_PROPERTY(QString filterTooltip READ filterTooltip CONSTANT)
    Q_PROPERTY(QString detailPlaceholder READ detailPlaceholder CONSTANT)
    Q_PROPERTY(QString filterTitle READ filterTitle CONSTANT)
    Q_PROPERTY(QString resetLabel READ resetLabel CONSTANT)
    Q_PROPERTY(QString applyLabel READ applyLabel CONSTANT)
    Q_PROPERTY(QString createSheetTitle READ createSheetTitle CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString ownerLabel READ ownerLabel CONSTANT)
    Q_PROPERTY(QString scopeSection READ scopeSection CONSTANT)
    Q_PROPERTY(QString statusSection READ statusSection CONSTANT)
    Q_PROPERTY(QString bucketSection READ bucketSection CONSTANT)
    Q_PROPERTY(QString dateSection READ dateSection CONSTANT)
    Q_PROPERTY(QString clearSearchLabel READ clearSearchLabel CONSTANT)
    // The create-group sheet's fields (one opening of the sheet).
    Q_PROPERTY(QString newGroupName READ newGroupName WRITE setNewGroupName NOTIFY newGroupChanged)
    Q_PROPERTY(QString newGroupDescription READ newGroupDescription WRITE setNewGroupDescription NOTIFY newGroupChanged)
    Q_PROPERTY(DateFieldState* newGroupStart READ newGroupStart CONSTANT)
    Q_PROPERTY(QString groupNameLabel READ groupNameLabel CONSTANT)
    Q_PROPERTY(QString groupDescriptionLabel READ groupDescriptionLabel CONSTANT)
    Q_PROPERTY(QString startDateLabel READ startDateLabel CONSTANT)
    Q_PROPERTY(QString startDateHelp READ startDateHelp CONSTANT)
public:
    enum BorderKind { NoBorder, SelectedBorder, OwnerBorder };
    Q_ENUM(BorderKind)

    GroupListScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                         QObject* parent = nullptr);
    ~GroupListScreenState() override;

    ListModelBase* items() { return &items_; }
    bool isLoading() const { return isLoading_; }
    bool hasGroups() const { return !groups_.isEmpty(); }
    QString emptyText() const { return hasGroups() ? group_list_screen::noMatch : group_list_screen::noGroups; }
    QString searchQuery() const { return searchQuery_; }
    void setSearchQuery(const QString& query);
    QString userRole() const { return userRole_; }
    bool mayListAll() const;
    int activeFilterCount() const { return filters_.activeCount(); }
    QVariantList activeFilterChips() const;
    MasterDetailController* selection() { return &selection_; }
    BottomSheetHost* sheets() { return &sheets_; }
    PullToRefreshController* refresher() { return &refresher_; }

    QString draftStatus() const { return draft_.status; }
    void setDraftStatus(const QString& status);
    QString draftScope() const { return draft_.scope; }
    void setDraftScope(const QString& scope);
    int draftBucket() const { return int(draft_.memberBucket); }
    void setDraftBucket(int bucket);
    DateFieldState* draftFrom() { return &draftFrom_; }
    DateFieldState* draftTo() { return &draftTo_; }
    QVariantList scopeOptions() const;
    QVariantList statusOptions() const;
    QVariantList bucketOptions() const;

    QString title() const { return group_list_screen::title; }
    QString joinLabel() const { return group_list_screen::joinLabel; }
    QString createLabel() const { return group_list_screen::createLabel; }
    QString searchHint() const { return group_list_screen::searchHint; }
    QString filterTooltip() const { return group_list_screen::filterTooltip; }
    QString detailPlaceholder() const { return group_list_screen::detailPlaceholder; }
    QString filterTitle() const { return group_list_screen::filterTitle; }
    QString resetLabel() const { return group_list_screen::resetLabel; }
    QString applyLabel() const { return group_list_screen::applyLabel; }
    QString createSheetTitle() const { return group_list_screen::createSheetTitle; }
    QString cancelLabel() const { return group_list_screen::cancelLabel; }
    QString ownerLabel() const { return group_list_screen::ownerLabel; }
    QString scopeSection() const { return group_list_screen::scopeSection; }
    QString statusSection() const { return group_list_screen::statusSection; }
    QString bucketSection() const { return group_list_screen::bucketSection; }
    QString dateSection() const { return group_list_screen::dateSection; }
    QString clearSearchLabel() const { return group_list_screen::clearSearchLabel; }
    QString groupNameLabel() const { return group_list_screen::groupNameLabel; }
    QString groupDescriptionLabel() const { return group_list_screen::groupDescriptionLabel; }
    QString startDateLabel() const { return group_list_screen::startDateLabel; }
    QString startDateHelp() const { return group_list_screen::startDateHelp; }

    QString newGroupName() const { return newGroupName_; }
    void setNewGroupName(const QString& name);
    QString newGroupDescription() const { return newGroupDescription_; }
    void setNewGroupDescription(const QString& description);
    DateFieldState* newGroupStart() { return &newGroupStart_; }

    // The records of the last successful load, in the server's order.
    const QList<QVariantMap>& groups() const { return groups_; }
    const GroupFilters& filters() const { return filters_; }
    const QSet<QString>& subscribedGroupIds() const { return subscribedGroupIds_; }
    const std::optional<QString>& currentUserId() const { return currentUserId_; }

    // The route of a group's page in the detail pane or pushed page.
    Q_INVOKABLE QVariant detailRoute(const QVariant& groupId, bool embedded) const;
    // How a card is outlined: selected (with two panes), owner, or not at all.
    // What a screen reader says for a card: the name, then the unread
    // messages when there are any ("Doa Pagi, 3 pesan belum dibaca").
    Q_INVOKABLE static QString cardAccessibleName(const QString& name, int unreadCount);
    Q_INVOKABLE int borderOf(const QString& groupId, bool isOwner, const QVariant& selected, bool twoPane) const;

    Q_INVOKABLE void reload();
    // "Gabung": the join page; the list reloads when it ends.
    Q_INVOKABLE void openJoin();
    // "Buat Grup": the create-group sheet, its start window read anew.
    Q_INVOKABLE void openCreateGroup();
    // The sheet's "Buat Grup": a name and a start date close the sheet and
    // create the group; a missing one is named in a notice.
    Q_INVOKABLE void submitCreateGroup();
    Q_INVOKABLE void openFilterSheet();
    // The filter sheet's "Reset": its copies back to the defaults.
    Q_INVOKABLE void resetDraft();
    // Removes one chip of the row of active filters (its `key`).
    Q_INVOKABLE void removeFilterChip(const QString& key);
    // The user chose a card: its group's page opens (beside the list or
    // pushed); the page of the group chosen before closes.
    Q_INVOKABLE void choose(const QString& groupId);
    // The embedded group page says the user left the group.
    Q_INVOKABLE void detailLeft();
    // The group page pushed on a narrow window closed.
    Q_INVOKABLE void pushedDetailClosed();

    // The unread-chat rule of one live event of a subscribed group.
    void handleChatActivity(const QString& groupId, const QVariantMap& payload);
    // Starts a load now; the task ends with it (tests await it).
    QCoro::Task<> loadGroups();
    // Opens the create-group sheet and, when it is submitted, creates the
    // group (without waiting for it).
    QCoro::Task<> showCreateGroupSheet();
    // POST "/groups"; the list reloads after a success.
    QCoro::Task<> createGroup(QString name, QString description, QDate startDate);

signals:
    void isLoadingChanged();
    void groupsChanged();
    void searchQueryChanged();
    void userRoleChanged();
    void filtersChanged();
    void draftChanged();
    void newGroupChanged();

protected:
    void onDispose() override;

private:
    QCoro::Task<> bootstrap();
    QCoro::Task<> loadUserInfo();
    QCoro::Task<> ensureUserId(QString token);
    QCoro::Task<> filterSheet();
    QCoro::Task<> joinPage();
    QCoro::Task<> reloadQuietly();
    void subscribeMemberGroups();
    void setLoading(bool loading);
    void showVisible();
    void detailClosedFor(const QString& groupId);
    ThemeData theme() const;

    HttpClient http_;
    ListModel<GroupCard> items_{[](const GroupCard& card) { return card.groupId; }};
    MasterDetailController selection_;
    BottomSheetHost sheets_;
    PullToRefreshController refresher_;
    DateFieldState draftFrom_;
    DateFieldState draftTo_;
    DateFieldState newGroupStart_;
    QPointer<GroupRealtimeService> realtime_;

    QList<QVariantMap> groups_;
    bool isLoading_ = true;
    QString userRole_ = QStringLiteral("member");
    std::optional<QString> currentUserId_;
    QString searchQuery_;
    GroupFilters filters_;
    GroupFilters draft_;
    QSet<QString> subscribedGroupIds_;
    // Groups whose page closed since this screen subscribed them.
    QSet<QString> pageClosedGroupIds_;
    QString openDetailId_;
    QString newGroupName_;
    QString newGroupDescription_;
    std::uint64_t loadGeneration_ = 0;
};
