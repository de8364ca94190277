#pragma once

#include "features/admin/data/admin_user_list.h"
#include "features/admin/data/admin_user_update.h"

#include "core/models/list_model.h"
#include "core/navigation/screen_state.h"
#include "core/network/http_client.h"
#include "core/widgets/pull_to_refresh_controller.h"

#include <QColor>
#include <QJsonObject>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

namespace admin_user_management_screen {
inline const QString title = QStringLiteral("Pengguna");
inline const QString searchHint = QStringLiteral("Cari berdasarkan nama atau WhatsApp...");
inline const QString emptyText = QStringLiteral("Tidak ada pengguna ditemukan.");
inline const QString noNameText = QStringLiteral("Pengguna Tanpa Nama");
inline const QString loadFailedText = QStringLiteral("Gagal mengambil data pengguna.");
inline const QString savedText = QStringLiteral("Informasi pengguna berhasil disimpan.");
inline const QString updateFailedText = QStringLiteral("Gagal memperbarui pengguna.");
inline const QString allDevicesText = QStringLiteral("Semua perangkat");
inline const QString blockedBadge = QStringLiteral("Terblokir");
inline const QString clearSearchText = QStringLiteral("Hapus pencarian");

using admin_user_list::onChipFill;
using admin_user_list::roleIdentityColor;
} // namespace admin_user_management_screen

// One account's card.
struct AdminUserRow
{
    Q_GADGET
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString role MEMBER role)
    Q_PROPERTY(QString roleIcon MEMBER roleIcon)
    Q_PROPERTY(QString picture MEMBER picture)
    Q_PROPERTY(bool blocked MEMBER blocked)
    Q_PROPERTY(QString reasonLine MEMBER reasonLine)
    Q_PROPERTY(QString status MEMBER status)
    Q_PROPERTY(QString statusEmoji MEMBER statusEmoji)
    Q_PROPERTY(QString statusLine MEMBER statusLine)
    Q_PROPERTY(QString deviceLine MEMBER deviceLine)
    Q_PROPERTY(QString deviceIcon MEMBER deviceIcon)
    // What a screen reader says for the card: name, number, status and
    // the block reason.
    Q_PROPERTY(QString accessibleName MEMBER accessibleName)
public:
    QString id;
    QString name;
    QString role;
    QString roleIcon;
    QString picture;
    bool blocked = false;
    QString reasonLine;
    QString status;
    QString statusEmoji;
    QString statusLine;
    QString deviceLine;
    QString deviceIcon;
    QString accessibleName;

    static AdminUserRow of(const QJsonObject& record, const QDateTime& now);
    bool operator==(const AdminUserRow&) const = default;
};

// One row of the list: one card, or two side by side in two columns (the
// second cell empty after an odd count).
struct AdminUserCardRow
{
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(AdminUserRow first MEMBER first)
    Q_PROPERTY(AdminUserRow second MEMBER second)
    Q_PROPERTY(bool hasSecond MEMBER hasSecond)
public:
    QString key;
    AdminUserRow first;
    AdminUserRow second;
    bool hasSecond = false;
};

// "Pengguna": every account in one request, the signed-in user's own hidden,
// searched by name or WhatsApp number, filtered by device status and
// platform with live counts; a card opens the editor, whose save comes back
// here (updateUser) and reloads the list.
class AdminUserManagementScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString searchQuery READ searchQuery WRITE setSearchQuery NOTIFY listChanged)
    Q_PROPERTY(QString statusFilter READ statusFilter NOTIFY listChanged)
    Q_PROPERTY(QString platformFilter READ platformFilter NOTIFY listChanged)
    Q_PROPERTY(ListModelBase* items READ items CONSTANT)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY listChanged)
    Q_PROPERTY(QVariantList statusChips READ statusChips NOTIFY listChanged)
    Q_PROPERTY(QVariantList platformChips READ platformChips NOTIFY listChanged)
    Q_PROPERTY(double windowWidth READ windowWidth WRITE setWindowWidth NOTIFY layoutChanged)
    Q_PROPERTY(double availableWidth READ availableWidth WRITE setAvailableWidth NOTIFY layoutChanged)
    Q_PROPERTY(int columns READ columns NOTIFY layoutChanged)
    Q_PROPERTY(bool compact READ compact NOTIFY layoutChanged)
    Q_PROPERTY(double maxWidth READ maxWidth NOTIFY layoutChanged)
    Q_PROPERTY(PullToRefreshController* refresher READ refresher CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString searchHint READ searchHint CONSTANT)
    Q_PROPERTY(QString emptyText READ emptyText CONSTANT)
    Q_PROPERTY(QString blockedBadge READ blockedBadge CONSTANT)
    Q_PROPERTY(QString clearSearchText READ clearSearchText CONSTANT)
public:
    AdminUserManagementScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                   QObject* parent = nullptr);
    ~AdminUserManagementScreenState() override;

    bool isLoading() const { return loading_; }
    QString searchQuery() const { return query_.search; }
    void setSearchQuery(const QString& query);
    QString statusFilter() const { return query_.status.value_or(QString()); }
    QString platformFilter() const { return query_.platform.value_or(QString()); }
    ListModelBase* items() { return &items_; }
    int shownCount() const { return int(result_.shown.size()); }
    QVariantList statusChips() const;
    QVariantList platformChips() const;
    double windowWidth() const { return windowWidth_; }
    void setWindowWidth(double width);
    double availableWidth() const { return availableWidth_; }
    void setAvailableWidth(double width);
    int columns() const { return admin_user_list::columnsFor(windowWidth_, availableWidth_); }
    bool compact() const { return windowWidth_ >= 600; }
    double maxWidth() const { return windowWidth_ >= 600 ? 1080 : 760; }
    PullToRefreshController* refresher() { return &refresher_; }
    QString title() const { return admin_user_management_screen::title; }
    QString searchHint() const { return admin_user_management_screen::searchHint; }
    QString emptyText() const { return admin_user_management_screen::emptyText; }
    QString blockedBadge() const { return admin_user_management_screen::blockedBadge; }
    QString clearSearchText() const { return admin_user_management_screen::clearSearchText; }

    const QList<admin_user_list::Entry>& users() const { return users_; }
    const admin_user_list::Result& result() const { return result_; }
    // The signed-in user's id of this run, "" when nobody signed in.
    QString ownId() const;

    // A status chip ("" for "Semua"): selects it, or clears the filter when
    // it was selected.
    Q_INVOKABLE void chooseStatus(const QString& status);
    Q_INVOKABLE void choosePlatform(const QString& platform);
    Q_INVOKABLE void clearSearch() { setSearchQuery(QString()); }
    // A card: opens the editor for that account.
    Q_INVOKABLE void openUser(const QString& id);
    // Colours of the cards and chips in the theme shown.
    Q_INVOKABLE QColor roleColor(const QString& role, bool dark) const;
    Q_INVOKABLE QColor statusColor(const QString& status, bool dark) const;
    Q_INVOKABLE QColor textOnChip(const QColor& fill) const { return admin_user_list::onChipFill(fill); }

    QCoro::Task<> loadUsers();
    // Saves one account's fields; completes after a 200 (the list reloads)
    // or after a 401 has ended the session; otherwise shows why and throws.
    QCoro::Task<> updateUser(QString id, AdminUserUpdate body);
    void navigateToEdit(const QJsonObject& user);

signals:
    void isLoadingChanged();
    void listChanged();
    void layoutChanged();

private:
    void setLoading(bool loading);
    void rebuild();
    void showError(const QString& text);

    HttpClient http_;
    ListModel<AdminUserCardRow> items_{[](const AdminUserCardRow& row) { return row.key; }};
    PullToRefreshController refresher_;
    QList<admin_user_list::Entry> users_;
    admin_user_list::Query query_;
    admin_user_list::Result result_;
    bool loading_ = true;
    double windowWidth_ = 0;
    double availableWidth_ = 0;
};
