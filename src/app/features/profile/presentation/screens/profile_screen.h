/*
 * Gives QML the profile page's values, texts and actions. Name and number exist in three forms:
 * the field being edited, the value shown on the page, and the loaded value that edits are
 * measured against. Each changing property is refreshed through one of three shared signals, so a
 * method that writes members must emit the matching signal once its writes are done. QML calls the
 * invokable methods, which start the coroutines declared after them.
 */
#pragma once

#include "core/navigation/screen_state.h"
#include "core/network/http_client.h"
#include "core/widgets/bottom_sheet_host.h"

#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "features/profile/presentation/widgets/delete_account_dialog.h"
class RouteTable;

namespace profile_screen {
inline const QString nameEmptyText = QStringLiteral("Nama lengkap tidak boleh kosong.");
inline const QString phoneEmptyText = QStringLiteral("Nomor WhatsApp tidak boleh kosong.");
inline const QString savedText = QStringLiteral("Profil berhasil diperbarui.");
inline const QString saveFailedText = QStringLiteral("Gagal memperbarui profil.");
inline const QString pictureSavedText = QStringLiteral("Foto profil berhasil diperbarui.");
inline const QString pictureUploadFailedText = QStringLiteral("Gagal mengunggah foto profil.");
inline const QString pictureDeletedText = QStringLiteral("Foto profil berhasil dihapus.");
inline const QString pictureDeleteFailedText = QStringLiteral("Gagal menghapus foto profil.");
inline const QString errorPrefix = QStringLiteral("Terjadi kesalahan: ");
inline const QString accountDeletedText = QStringLiteral("Akun Anda telah dihapus.");
inline const QString accountDeleteFailedText = QStringLiteral("Gagal menghapus akun.");
inline const QString defaultName = QStringLiteral("Pengguna Tavelin");
inline const QString defaultPhone = QStringLiteral("-");
inline const QString devicesPath = QStringLiteral("/user/devices");
inline const QString devicesTitle = QStringLiteral("Perangkat & Riwayat");
// Names the sheet given to BottomSheetHost::present(); its answers "gallery" and "delete" are
// matched as text in showPhotoOptionsBottomSheet().
inline const QString photoSheet = QStringLiteral("photo");
inline const QString changePasswordRoute = QStringLiteral("ChangePasswordScreen");
// The page body from which the two columns stand side by side (on a window
// that is not compact).
inline constexpr double twoColumnMinWidth = 1000;

// Two columns: a body at least 1000 wide on a window that is not compact.
bool twoColumns(double bodyWidth, double windowWidth);

// Registers "ProfileScreen".
void registerRoutes(RouteTable& table);
} // namespace profile_screen

// The signed-in user's own page: picture, name and number with their save,
// device activity, theme, notification settings, password change and the
// account deletion.
class ProfileScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString nameField READ nameField WRITE setNameField NOTIFY fieldsChanged)
    Q_PROPERTY(QString phoneField READ phoneField WRITE setPhoneField NOTIFY fieldsChanged)
    Q_PROPERTY(QString shownName READ shownName NOTIFY userChanged)
    Q_PROPERTY(QString shownPhone READ shownPhone NOTIFY userChanged)
    Q_PROPERTY(QString pictureUrl READ pictureUrl NOTIFY userChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY userChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY busyChanged)
    Q_PROPERTY(bool hasChanges READ hasChanges NOTIFY fieldsChanged)
    Q_PROPERTY(BottomSheetHost* sheets READ sheets CONSTANT)
    Q_PROPERTY(QVariant texts READ textsValue CONSTANT)
    Q_PROPERTY(QString devicesPath READ devicesPath CONSTANT)
    Q_PROPERTY(QString devicesTitle READ devicesTitle CONSTANT)
public:
    ProfileScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                       QObject* parent = nullptr);
    ~ProfileScreenState() override;

    QString nameField() const { return nameField_; }
    void setNameField(const QString& text);
    QString phoneField() const { return phoneField_; }
    void setPhoneField(const QString& text);
    QString shownName() const { return shownName_; }
    QString shownPhone() const { return shownPhone_; }
    // QML sees an empty string when there is no picture, so it needs no separate null case.
    QString pictureUrl() const { return pictureUrl_.value_or(QString()); }
    QString initials() const;
    bool busy() const { return busy_; }
    bool hasChanges() const;
    BottomSheetHost* sheets() const { return sheets_; }
    QVariantMap texts() const;
    // Wraps the map in a QVariant, the type the `texts` property is declared with.
    QVariant textsValue() const { return texts(); }
    QString devicesPath() const { return profile_screen::devicesPath; }
    QString devicesTitle() const { return profile_screen::devicesTitle; }
    QString loadedPhone() const { return loadedPhone_; }

    // Depends only on its arguments, so a QML binding that passes both widths is evaluated again
    // whenever either changes.
    Q_INVOKABLE bool twoColumns(double bodyWidth, double windowWidth) const
    {
        return profile_screen::twoColumns(bodyWidth, windowWidth);
    }

    // Opening: reads the user.
    void start();
    // "Reset": the loaded values back into the fields.
    Q_INVOKABLE void resetFields();
    // "Simpan".
    Q_INVOKABLE void save();
    // A tap on the avatar.
    Q_INVOKABLE void showPhotoOptions();
    // "Ubah Password".
    Q_INVOKABLE void openChangePassword();
    // "Hapus Akun".
    Q_INVOKABLE void deleteAccount();

    // Overwrites the fields as well as the shown values, so text not yet saved gives way to the
    // session's values. It also clears `busy_`.
    QCoro::Task<> loadUserProfile();
    // The coroutines from here on do not test `busy_` themselves; save(), showPhotoOptions(),
    // openChangePassword() and deleteAccount() do. A direct call skips that gate.
    QCoro::Task<> onSavePressed();
    QCoro::Task<> saveProfileNameOnly();
    QCoro::Task<> showPhotoOptionsBottomSheet();
    QCoro::Task<> pickAndUploadImage();
    QCoro::Task<> deleteProfilePicture();
    QCoro::Task<> confirmDeleteAccount();
    QCoro::Task<> changePassword();

signals:
    // Also refreshes `hasChanges`, so it is due when the loaded values change, not only after
    // typing.
    void fieldsChanged();
    // Covers `initials` too, which is worked out from the shown name.
    void userChanged();
    void busyChanged();
    // The page opens a DeleteAccountDialog over `dialog` (owned by the state).
    void deleteAccountDialogRequested(DeleteAccountDialogState* dialog);

private:
    void setBusy(bool busy);
    void showError(const QString& text);
    void showSuccess(const QString& text);

    BottomSheetHost* sheets_;
    // Raw text as typed; trimming and formatting happen on comparison and on save.
    QString nameField_;
    QString phoneField_;
    // Changed only by a load, so typing does not alter what the page shows as the current user.
    QString shownName_;
    QString shownPhone_;
    std::optional<QString> pictureUrl_;
    // The values resetFields() returns to. They are set together with the fields on each load.
    QString loadedName_;
    QString loadedPhone_;
    // True from the start, so the guarded actions stay closed until the first load has filled the
    // page.
    bool busy_ = true;
};
