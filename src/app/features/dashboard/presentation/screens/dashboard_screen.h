#pragma once

#include "core/models/list_model.h"
#include "core/navigation/screen_state.h"
#include "core/network/http_client.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QSet>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

class GroupRealtimeService;
class PendingInvitationCardState;

namespace dashboard_screen {
inline const QString title = QStringLiteral("Tavelin");
inline const QString joinLabel = QStringLiteral("Gabung");
inline const QString helpTooltip = QStringLiteral("Bantuan dan tutorial");
inline const QString welcome = QStringLiteral("Selamat Datang,");
inline const QString groupsHeading = QStringLiteral("Grup TVL Anda");
inline const QString noGroups = QStringLiteral("Anda belum bergabung dengan grup TVL apa pun.");
inline const QString ownerLabel = QStringLiteral("Pembuat");
inline const QString defaultName = QStringLiteral("Grup TVL");
inline const QString defaultDescription = QStringLiteral("Tidak ada deskripsi.");
inline const QString defaultInviter = QStringLiteral("Pengguna TVL");
} // namespace dashboard_screen

// One group card of the home page, as the view reads it.
struct DashboardGroupCard
{
    Q_GADGET
    QML_VALUE_TYPE(dashboardGroupCard)
    Q_PROPERTY(QString groupId MEMBER groupId)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString memberLine MEMBER memberLine)
    Q_PROPERTY(QString moderatorLine MEMBER moderatorLine)
    Q_PROPERTY(bool isOwner MEMBER isOwner)
    Q_PROPERTY(int unreadChatCount MEMBER unreadChatCount)
    Q_PROPERTY(int unopenedCount MEMBER unopenedCount)
    Q_PROPERTY(QString dayText MEMBER dayText)
    Q_PROPERTY(QString accessibleName READ accessibleName)
public:
    QString groupId;
    QString name;           // "Grup TVL" when absent
    QString description;    // "Tidak ada deskripsi." when absent
    QString memberLine;     // "24 Anggota"
    QString moderatorLine;  // "2 Moderator"
    bool isOwner = false;
    int unreadChatCount = 0;  // the chat badge, shown from 1
    int unopenedCount = 0;    // the reading badge, shown from 1
    QString dayText;          // "Hari ke-3", or "" for no chip

    static DashboardGroupCard of(const QVariantMap& group, int unopenedCount, QDate today);
    // What a screen reader says for the card: the name, the unread
    // messages and unopened readings that the badges show, and the day.
    QString accessibleName() const;
    bool operator==(const DashboardGroupCard&) const = default;
};

// The home page: the greeting, the pending invitations, the user's groups
// with a live chat badge and a badge of the readings that are due and not
// yet opened. Opening a group's or an invitation's page reloads the lists
// when that page closes.
class DashboardScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString userName READ userName NOTIFY userChanged)
    Q_PROPERTY(QString userPhone READ userPhone NOTIFY userChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY userChanged)
    Q_PROPERTY(ListModelBase* groups READ groupItems CONSTANT)
    Q_PROPERTY(bool hasGroups READ hasGroups NOTIFY groupsChanged)
    Q_PROPERTY(QList<QObject*> invitationCards READ invitationCards NOTIFY invitationsChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString joinLabel READ joinLabel CONSTANT)
    Q_PROPERTY(QString helpTooltip READ helpTooltip CONSTANT)
    Q_PROPERTY(QString welcome READ welcome CONSTANT)
    Q_PROPERTY(QString groupsHeading READ groupsHeading CONSTANT)
    Q_PROPERTY(QString noGroups READ noGroups CONSTANT)
    Q_PROPERTY(QString ownerLabel READ ownerLabel CONSTANT)
public:
    // `name` and `phone` greet the user when both are given (even empty);
    // otherwise the signed-in or stored user does.
    DashboardScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                         std::optional<QString> name, std::optional<QString> phone, QObject* parent = nullptr);
    ~DashboardScreenState() override;

    QString userName() const { return userName_; }
    QString userPhone() const { return userPhone_; }
    bool isLoading() const { return isLoading_; }
    ListModelBase* groupItems() { return &items_; }
    bool hasGroups() const { return !groups_.isEmpty(); }
    QList<QObject*> invitationCards() const;

    QString title() const { return dashboard_screen::title; }
    QString joinLabel() const { return dashboard_screen::joinLabel; }
    QString helpTooltip() const { return dashboard_screen::helpTooltip; }
    QString welcome() const { return dashboard_screen::welcome; }
    QString groupsHeading() const { return dashboard_screen::groupsHeading; }
    QString noGroups() const { return dashboard_screen::noGroups; }
    QString ownerLabel() const { return dashboard_screen::ownerLabel; }

    // The records of the last successful loads, in the server's order.
    const QList<QVariantMap>& groups() const { return groups_; }
    const QList<QVariantMap>& pendingInvitations() const { return pendingInvitations_; }
    const QHash<QString, int>& unopenedCounts() const { return unopenedCounts_; }
    const QSet<QString>& subscribedGroupIds() const { return subscribedGroupIds_; }
    const std::optional<QString>& myUserId() const { return myUserId_; }

    // "Gabung": the join page; nothing reloads after it.
    Q_INVOKABLE void openJoin();
    // The help button: the welcome dialog.
    Q_INVOKABLE void openHelp();
    // A group card: the group's page; the lists reload when it closes.
    Q_INVOKABLE void openGroup(const QString& groupId);
    // An invitation card (its place in the list): the invitation's page; the
    // lists reload when it closes.
    Q_INVOKABLE void openInvitation(int index);

    // Loads the groups (then their counts, the own id and the live
    // subscriptions) and the invitations, side by side.
    void loadDashboardData();
    // The unread rule of one live event of a subscribed group.
    void handleChatActivity(const QString& groupId, const QVariantMap& payload);

signals:
    void userChanged();
    void groupsChanged();
    void invitationsChanged();

protected:
    void onDispose() override;

private:
    struct Outcome
    {
        std::optional<HttpReply> reply;
        QString error;
    };
    QCoro::Task<Outcome> fetch(QString path, QString token, QList<QPair<QString, QString>> query);
    QCoro::Task<QString> readToken();

    QCoro::Task<> afterFirstFrame();
    QCoro::Task<> loadUserInfo(std::optional<QString> name, std::optional<QString> phone);
    QCoro::Task<> loadGroups();
    QCoro::Task<> loadPendingInvitations();
    QCoro::Task<> ensureUserId(QString token);
    QCoro::Task<> fetchUnreadCountForGroup(QString groupId, QVariantMap group, QString token);
    QCoro::Task<> groupPage(QString groupId);
    QCoro::Task<> invitationPage(QVariantMap invitation);
    QCoro::Task<> joinPage();
    QCoro::Task<> helpDialog();
    void subscribeAllGroups();
    void showGroups();
    void showInvitations();
    QDate today() const;

    HttpClient http_;
    ListModel<DashboardGroupCard> items_{[](const DashboardGroupCard& card) { return card.groupId; }};
    QList<PendingInvitationCardState*> cards_;
    QPointer<GroupRealtimeService> realtime_;

    QString userName_;
    QString userPhone_;
    std::optional<QString> myUserId_;
    bool isLoading_ = true;
    QList<QVariantMap> groups_;
    QList<QVariantMap> pendingInvitations_;
    QHash<QString, int> unopenedCounts_;
    QSet<QString> subscribedGroupIds_;
    // Groups whose page closed since this screen subscribed them.
    QSet<QString> pageClosedGroupIds_;
};
