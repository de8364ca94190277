/*
 * Backs the settings page of one group with a state object that QML binds to, along with the value
 * types for its member rows and fixed texts. The group's JSON and the split member records are
 * kept beside what the page shows: four editable texts, a date field and one list model per member
 * list. Permissions aren't stored but worked out on request from flags(). QML calls void methods,
 * while work that waits is declared as coroutines that C++ can await. Three signals divide the
 * bindings: changed() for most of the page, fieldsChanged() for the typed texts and
 * largeAvatarChanged() for the picture view.
 */
#pragma once

#include "group_settings_rules.h"

#include "core/models/list_model.h"
#include "core/navigation/app_routes.h"
#include "core/navigation/screen_state.h"
#include "core/network/http_client.h"
#include "core/widgets/bottom_sheet_host.h"
#include "core/widgets/confirm_dialog_host.h"
#include "core/widgets/date_field_state.h"

#include <QJsonObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <cstdint>
#include <functional>

namespace group_settings_screen {
// The inline keyword gives one shared object to every source file that includes this header;
// without it each file would get its own copy, as const at namespace scope is local to a file.
inline const QString loadFailed = QStringLiteral("Gagal memuat pengaturan grup.");
inline const QString saved = QStringLiteral("Data grup berhasil diperbarui!");
inline const QString saveFailed = QStringLiteral("Gagal memperbarui grup.");
inline const QString done = QStringLiteral("Selesai.");
inline const QString policyFailed = QStringLiteral("Gagal menyimpan pengaturan.");
inline const QString roleFailed = QStringLiteral("Gagal mengubah peran.");
inline const QString moderationFailed = QStringLiteral("Gagal memproses.");
inline const QString leftGroup = QStringLiteral("Anda telah keluar dari grup.");
inline const QString leaveFailed = QStringLiteral("Gagal keluar dari grup.");
inline const QString leaveOffline = QStringLiteral("Gagal keluar dari grup. Periksa koneksi Anda.");
inline const QString leaveTitle = QStringLiteral("Keluar dari grup?");
inline const QString leaveText = QStringLiteral(
    "Riwayat bacaan dan chat Anda tetap tersimpan. Setelah keluar, Anda tidak lagi menerima menu bacaan, "
    "notifikasi, maupun chat dari grup ini, dan tidak bisa mengirim chat lagi.");
inline const QString leaveConfirm = QStringLiteral("Keluar");
inline const QString fallbackTitle = QStringLiteral("Pengaturan Grup");
inline const QString fallbackGroupName = QStringLiteral("Grup TVL");
} // namespace group_settings_screen

// One member row of a list on the settings page.
struct GroupMemberRow
{
    // A gadget has no signals, so a delegate can't learn that a field of its row changed. A change
    // has to reach QML through the model that holds the row.
    Q_GADGET
    QML_VALUE_TYPE(groupMemberRow)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(int row MEMBER row)
    Q_PROPERTY(QString name MEMBER name)
    Q_PROPERTY(QString picture MEMBER picture)
    Q_PROPERTY(QString initials MEMBER initials)
    Q_PROPERTY(QString subtitle MEMBER subtitle)
    Q_PROPERTY(bool isCreator MEMBER isCreator)
    Q_PROPERTY(bool isPending MEMBER isPending)
    Q_PROPERTY(bool isLast MEMBER isLast)
    Q_PROPERTY(bool showsModerator MEMBER showsModerator)
public:
    QString key;
    int row = 0;
    QString name;
    QString picture;
    QString initials;
    QString subtitle;
    bool isCreator = false;
    bool isPending = false;
    bool isLast = false;
    bool showsModerator = false;

    // Compares every field, and a newly added one joins in by itself. Position fields count too:
    // two rows for the same member that differ only in isLast are unequal.
    bool operator==(const GroupMemberRow&) const = default;
};

// The settings page's fixed texts, read by its QML files.
struct GroupSettingsTexts
{
    // CONSTANT tells QML that a value won't change, so bindings on these texts aren't run again. A
    // text that depends on the group's state belongs in a property with a notify signal, as
    // dayLabel is.
    Q_GADGET
    QML_VALUE_TYPE(groupSettingsTexts)
    Q_PROPERTY(QString nameSection MEMBER nameSection CONSTANT)
    Q_PROPERTY(QString nameLabel MEMBER nameLabel CONSTANT)
    Q_PROPERTY(QString descriptionLabel MEMBER descriptionLabel CONSTANT)
    Q_PROPERTY(QString settingsSection MEMBER settingsSection CONSTANT)
    Q_PROPERTY(QString startDateLabel MEMBER startDateLabel CONSTANT)
    Q_PROPERTY(QString maxMemberLabel MEMBER maxMemberLabel CONSTANT)
    Q_PROPERTY(QString maxMemberHelp MEMBER maxMemberHelp CONSTANT)
    Q_PROPERTY(QString joinWindowLabel MEMBER joinWindowLabel CONSTANT)
    Q_PROPERTY(QString joinWindowHelp MEMBER joinWindowHelp CONSTANT)
    Q_PROPERTY(QString policyCaption MEMBER policyCaption CONSTANT)
    Q_PROPERTY(QString policyNote MEMBER policyNote CONSTANT)
    Q_PROPERTY(QString save MEMBER save CONSTANT)
    Q_PROPERTY(QString noMembers MEMBER noMembers CONSTANT)
    Q_PROPERTY(QString noPending MEMBER noPending CONSTANT)
    Q_PROPERTY(QString leave MEMBER leave CONSTANT)
    Q_PROPERTY(QString creator MEMBER creator CONSTANT)
    Q_PROPERTY(QString pending MEMBER pending CONSTANT)
    Q_PROPERTY(QString moderator MEMBER moderator CONSTANT)
    Q_PROPERTY(QString addMember MEMBER addMember CONSTANT)
    Q_PROPERTY(QString back MEMBER back CONSTANT)
    Q_PROPERTY(QString close MEMBER close CONSTANT)
    Q_PROPERTY(QString photo MEMBER photo CONSTANT)
    Q_PROPERTY(QString viaPhone MEMBER viaPhone CONSTANT)
    Q_PROPERTY(QString viaCode MEMBER viaCode CONSTANT)
    Q_PROPERTY(QString viaCodeSubtitle MEMBER viaCodeSubtitle CONSTANT)
public:
    // A new text needs both a member here and a Q_PROPERTY line above, or QML can't read it.
    // QStringLiteral keeps the characters in static data, so building this struct copies no text.
    QString nameSection = QStringLiteral("Nama Grup");
    QString nameLabel = QStringLiteral("nama grup");
    QString descriptionLabel = QStringLiteral("deskripsi grup");
    QString settingsSection = QStringLiteral("Pengaturan Grup");
    QString startDateLabel = QStringLiteral("Tanggal Mulai Bacaan");
    QString maxMemberLabel = QStringLiteral("Max Member");
    QString maxMemberHelp = QStringLiteral("Kosongkan bila jumlah anggota tidak dibatasi.");
    QString joinWindowLabel = QStringLiteral("Hari setelah mulai bacaan boleh menambah anggota");
    QString joinWindowHelp = QStringLiteral(
        "Anggota baru masih boleh ditambahkan sampai sekian hari setelah tanggal mulai. Kosongkan bila selalu boleh.");
    QString policyCaption = QStringLiteral("Siapa yang bisa mengundang");
    QString policyNote = QStringLiteral("Hanya pembuat grup, admin, atau developer yang bisa mengubah ini.");
    QString save = QStringLiteral("Simpan");
    QString noMembers = QStringLiteral("Belum ada anggota.");
    QString noPending = QStringLiteral("Tidak ada undangan yang menunggu.");
    QString leave = QStringLiteral("Keluar dari Grup");
    QString creator = QStringLiteral("Pembuat Grup");
    QString pending = QStringLiteral("menunggu");
    QString moderator = QStringLiteral("moderator");
    QString addMember = QStringLiteral("Tambah anggota");
    QString back = QStringLiteral("Kembali");
    QString close = QStringLiteral("Tutup");
    QString photo = QStringLiteral("Foto profil");
    QString viaPhone = QStringLiteral("Undang via nomor WhatsApp");
    QString viaCode = QStringLiteral("QR & Kode Gabung");
    QString viaCodeSubtitle = QStringLiteral("Calon anggota scan QR atau ketik kode");
};

// GroupSettingsScreen: one group's data and settings, its member lists with
// their moderation, adding members and leaving. Embedded in the group page
// (no app bar) or pushed read-only for somebody looking at the group.
class GroupSettingsScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY changed)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY changed)
    Q_PROPERTY(bool isLeaving READ isLeaving NOTIFY changed)
    Q_PROPERTY(bool showAppBar READ showAppBar CONSTANT)
    Q_PROPERTY(bool readOnly READ readOnly CONSTANT)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString dayLabel READ dayLabel NOTIFY changed)
    Q_PROPERTY(QString lockBanner READ lockBanner NOTIFY changed)
    Q_PROPERTY(bool canEditName READ canEditName NOTIFY changed)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed)
    Q_PROPERTY(bool canEditStartDate READ canEditStartDate NOTIFY changed)
    Q_PROPERTY(bool canChangeInvitePolicy READ canChangeInvitePolicy NOTIFY changed)
    Q_PROPERTY(bool canInvite READ canInvite NOTIFY changed)
    Q_PROPERTY(bool canLeave READ canLeave NOTIFY changed)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString description READ description WRITE setDescription NOTIFY fieldsChanged)
    Q_PROPERTY(QString maxMember READ maxMember WRITE setMaxMember NOTIFY fieldsChanged)
    Q_PROPERTY(QString joinWindow READ joinWindow WRITE setJoinWindow NOTIFY fieldsChanged)
    Q_PROPERTY(DateFieldState* startField READ startField CONSTANT)
    Q_PROPERTY(QString startDateText READ startDateText NOTIFY changed)
    Q_PROPERTY(bool hasStartDate READ hasStartDate NOTIFY changed)
    Q_PROPERTY(QString invitePolicy READ invitePolicy NOTIFY changed)
    Q_PROPERTY(QString invitePolicyHelp READ invitePolicyHelp NOTIFY changed)
    Q_PROPERTY(QVariantList policySegments READ policySegments CONSTANT)
    Q_PROPERTY(QVariantMap expanded READ expanded NOTIFY changed)
    Q_PROPERTY(QString activeTitle READ activeTitle NOTIFY changed)
    Q_PROPERTY(QString exitedTitle READ exitedTitle NOTIFY changed)
    Q_PROPERTY(QString blockedTitle READ blockedTitle NOTIFY changed)
    Q_PROPERTY(QString pendingTitle READ pendingTitle NOTIFY changed)
    Q_PROPERTY(ListModelBase* activeMembers READ activeMembers CONSTANT)
    Q_PROPERTY(ListModelBase* pendingMembers READ pendingMembers CONSTANT)
    Q_PROPERTY(ListModelBase* exitedMembers READ exitedMembers CONSTANT)
    Q_PROPERTY(ListModelBase* blockedMembers READ blockedMembers CONSTANT)
    Q_PROPERTY(BottomSheetHost* sheets READ sheets CONSTANT)
    Q_PROPERTY(ConfirmDialogHost* confirm READ confirm CONSTANT)
    Q_PROPERTY(bool largeAvatarOpen READ largeAvatarOpen NOTIFY largeAvatarChanged)
    Q_PROPERTY(QString largeAvatarName READ largeAvatarName NOTIFY largeAvatarChanged)
    Q_PROPERTY(QString largeAvatarPicture READ largeAvatarPicture NOTIFY largeAvatarChanged)
    Q_PROPERTY(QString largeAvatarInitials READ largeAvatarInitials NOTIFY largeAvatarChanged)
    Q_PROPERTY(GroupSettingsTexts texts READ texts CONSTANT)
public:
    // The args are taken by value, so the state owns its copy. Loading isn't part of construction:
    // initState() has to be called afterwards, and until then the page counts as loading.
    GroupSettingsScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                             GroupSettingsArgs args, QObject* parent = nullptr);
    ~GroupSettingsScreenState() override;

    // Starts the first load; the route's factory calls it.
    void initState();

    const GroupSettingsArgs& args() const { return args_; }
    bool isLoading() const { return isLoading_; }
    bool isSaving() const { return isSaving_; }
    bool isLeaving() const { return isLeaving_; }
    // Declared CONSTANT, as is readOnly, so args_ must not change once QML has bound to them: the
    // page wouldn't notice.
    bool showAppBar() const { return args_.showAppBar; }
    bool readOnly() const { return args_.readOnly; }
    QString title() const;
    QString dayLabel() const;
    QString lockBanner() const;
    // Gathers the permissions in one value. The six getters below each call it again and pick one
    // field, so no stored permission can go stale, but QML still shows the old answer until
    // changed() is emitted. It runs once per binding and should therefore stay cheap.
    group_settings::Flags flags() const;
    bool canEditName() const { return flags().canEditName; }
    bool canEdit() const { return flags().canEdit; }
    bool canEditStartDate() const { return flags().canEditStartDate; }
    bool canChangeInvitePolicy() const { return flags().canChangeInvitePolicy; }
    bool canInvite() const { return flags().canInvite; }
    bool canLeave() const { return flags().canLeave; }
    QString name() const { return name_; }
    // The four text fields notify through fieldsChanged() and not changed(), so a keystroke
    // doesn't re-run the bindings of titles, permissions and banner.
    void setName(const QString& value);
    QString description() const { return description_; }
    void setDescription(const QString& value);
    // Held as text because an empty field has a meaning of its own: maxMemberHelp tells the user
    // to leave it empty for no limit, which a plain number could express only with a special
    // value.
    QString maxMember() const { return maxMember_; }
    void setMaxMember(const QString& value);
    // Text for the same reason as maxMember: by joinWindowHelp, 7 lets members be added until
    // seven days after the start date, and an empty field sets no end.
    QString joinWindow() const { return joinWindow_; }
    void setJoinWindow(const QString& value);
    // Points at a member of this state, so it is valid exactly as long as the state and must not
    // be deleted. QML doesn't take ownership of objects it gets from a property getter; the same
    // goes for the models, sheets() and confirm().
    DateFieldState* startField() { return &startField_; }
    std::optional<QDate> startDate() const;
    QString startDateText() const;
    // Reads the date field but is notified by changed(), like startDateText. After a new date,
    // changed() has to be emitted or the page keeps showing the old one.
    bool hasStartDate() const { return startField_.hasDate(); }
    QString invitePolicy() const;
    QString invitePolicyHelp() const;
    QVariantList policySegments() const;
    QVariantMap expanded() const { return expanded_; }
    QString activeTitle() const;
    QString exitedTitle() const;
    QString blockedTitle() const;
    QString pendingTitle() const;
    // QML sees the models through their non-template base, since moc can't process class
    // templates. The pointers are CONSTANT, so new rows have to go into the same model object.
    ListModelBase* activeMembers() { return &activeModel_; }
    ListModelBase* pendingMembers() { return &pendingModel_; }
    ListModelBase* exitedMembers() { return &exitedModel_; }
    ListModelBase* blockedMembers() { return &blockedModel_; }
    // The typed views give C++ callers the rows with their real type, and const keeps them from
    // changing a model behind the state's back.
    const ListModel<GroupMemberRow>& activeRows() const { return activeModel_; }
    const ListModel<GroupMemberRow>& pendingRows() const { return pendingModel_; }
    const ListModel<GroupMemberRow>& exitedRows() const { return exitedModel_; }
    const ListModel<GroupMemberRow>& blockedRows() const { return blockedModel_; }
    BottomSheetHost* sheets() { return &sheets_; }
    ConfirmDialogHost* confirm() { return &confirm_; }
    bool largeAvatarOpen() const { return largeAvatarOpen_; }
    QString largeAvatarName() const { return largeAvatar_.name; }
    QString largeAvatarPicture() const { return largeAvatar_.picture; }
    QString largeAvatarInitials() const { return largeAvatar_.initials; }
    GroupSettingsTexts texts() const;
    // A reference into the state. A coroutine that needs the value after a co_await should keep a
    // copy, which is cheap because QJsonObject shares its data until one side is modified.
    const QJsonObject& groupData() const { return groupData_; }

    // The page's arrangement at this width.
    Q_INVOKABLE static bool twoColumns(double width) { return group_settings::layoutFor(width).twoColumns; }
    // Both width helpers are static and take the width as an argument, so a QML binding that
    // passes its own width is worked out again on each resize and no stored width can fall behind.
    Q_INVOKABLE static double contentWidth(double width) { return group_settings::layoutFor(width).maxWidth; }

    Q_INVOKABLE void reload();
    // The app bar's back button.
    Q_INVOKABLE void close();
    // A key that isn't in the map gives an invalid QVariant, which toBool() turns into false, so
    // an unknown or untouched section counts as closed. A method call has no notify signal of its
    // own: a binding must also read `expanded` to follow a toggle.
    Q_INVOKABLE bool isExpanded(const QString& key) const { return expanded_.value(key).toBool(); }
    Q_INVOKABLE void toggleSection(const QString& key);
    // The start date field: the date choice on the allowed days.
    Q_INVOKABLE void chooseStartDate();
    // "Simpan".
    Q_INVOKABLE void saveSettings();
    // A segment of the invite policy.
    Q_INVOKABLE void updateInvitePolicy(const QString& policy);
    // "Keluar dari Grup".
    Q_INVOKABLE void confirmLeave();
    // A tap on a member row of `list` ("active", "pending", "exited", "blocked").
    Q_INVOKABLE void memberTapped(const QString& list, int row);
    // A tap on a member's avatar: the large picture view.
    Q_INVOKABLE void avatarTapped(const QString& list, int row);
    Q_INVOKABLE void closeLargeAvatar();
    // The round "+" of the members section.
    Q_INVOKABLE void showAddMemberOptions();
    // The member sheet's answer (the entry's action) and the add sheet's.
    Q_INVOKABLE void finishSheet(const QString& action) { sheets_.finish(action); }

    // A C++ caller can co_await these tasks and so knows when the work has ended; the void methods
    // above give QML no such handle. State read before a suspension may have changed when the
    // coroutine resumes.
    QCoro::Task<> loadGroupSettings();
    QCoro::Task<> save();
    // Coroutine parameters must stay by value, here and in the tasks below. They are then kept in
    // the coroutine's frame, while a reference could dangle after the first suspension, when the
    // caller's object may be gone.
    QCoro::Task<> sendInvitePolicy(QString policy);
    QCoro::Task<> leave();
    QCoro::Task<> onMemberTap(QJsonObject member, bool rowIsCreator);
    QCoro::Task<> updateMemberRole(QJsonObject member, QString role);
    QCoro::Task<> moderateMember(QJsonObject member, QString action);
    QCoro::Task<> addMemberOptions();
    QCoro::Task<> pickStartDate();
    // Not a coroutine, so a const reference is enough here.
    void openMemberStatistics(const QJsonObject& member);

signals:
    // One coarse signal for flags, permissions, titles and dates. Emit it after all fields of an
    // update are set: bindings run at once, and an emission halfway would show QML a mixture of
    // old and new.
    void changed();
    // Also needed when the four texts are replaced from code and not by typing; otherwise the
    // input fields keep their former content.
    void fieldsChanged();
    void largeAvatarChanged();

protected:
    void onDispose() override;

private:
    // Holds copies of the texts and no row index, so rows that move or vanish on a reload can't
    // change the picture view while it is open.
    struct LargeAvatar
    {
        QString name;
        QString picture;
        QString initials;
    };
    // Returns a pointer, so callers must test it for null, and check the row against the list's
    // size, before indexing: both the list name and the row come from QML.
    const QList<QJsonObject>* listOf(const QString& list) const;
    void fill(const QJsonObject& record);
    void setLoading(bool loading);
    void setSaving(bool saving);
    void setLeaving(bool leaving);
    // Getting the token may suspend, so anything checked before awaiting it can be outdated
    // afterwards.
    QCoro::Task<QString> token();
    QCoro::Task<> reloadAfterChange();
    // The optional keeps two outcomes apart: no reply at all, for which transportText is passed
    // in, and a reply whose content tells how the request went.
    void showOutcome(const std::optional<HttpReply>& reply, const QString& transportText);
    // Being const, it only derives rows from the JSON records; putting them into a model is up to
    // the caller.
    QList<GroupMemberRow> rowsOf(const QList<QJsonObject>& members, const QString& list, bool markCreator) const;

    GroupSettingsArgs args_;
    HttpClient http_;
    // Starts true, so the first frame shows the loading state and not an empty group. Saving and
    // leaving have flags of their own, so each can be shown without blanking the page as a load
    // would.
    bool isLoading_ = true;
    bool isSaving_ = false;
    bool isLeaving_ = false;
    QJsonObject groupData_;
    // The full JSON records behind the models. A row carries only what is displayed, whereas
    // onMemberTap(), updateMemberRole() and moderateMember() take the whole record. A row number
    // must mean the same member in both, so models and records have to be replaced together.
    group_settings::Split members_;
    // Working copies of the editable texts, apart from groupData_, so unsaved typing leaves the
    // loaded record as it was.
    QString name_;
    QString description_;
    QString maxMember_;
    QString joinWindow_;
    DateFieldState startField_;
    QVariantMap expanded_;
    ListModel<GroupMemberRow> activeModel_;
    ListModel<GroupMemberRow> pendingModel_;
    ListModel<GroupMemberRow> exitedModel_;
    ListModel<GroupMemberRow> blockedModel_;
    BottomSheetHost sheets_;
    ConfirmDialogHost confirm_;
    // A flag of its own, because the texts can't tell open from closed: a member may have no
    // picture.
    bool largeAvatarOpen_ = false;
    LargeAvatar largeAvatar_;
    // A counter like this lets a load remember its number before a co_await and compare it
    // afterwards, so a slow older answer can't overwrite a newer one. Being unsigned, it has no
    // undefined overflow.
    std::uint64_t loadGeneration_ = 0;
};
