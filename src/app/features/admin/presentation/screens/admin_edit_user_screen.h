/*
 * Declares the state object behind a QML form that edits one account, together with the texts and
 * link helpers the form uses. The list page opens it with a copy of the account's JSON record, the
 * signed-in user's id and a pointer to itself. QML reads and writes the fields through properties,
 * and saveBody turns their current values into the update that goes out. Buttons call the void
 * invokable methods, while the coroutine methods give C++ callers something to await. Properties
 * that change together share one notify signal, so a method that alters several of them can update
 * them all before emitting once.
 */
#pragma once

#include "features/admin/data/admin_user_update.h"

#include "core/navigation/screen_state.h"
#include "core/widgets/confirm_dialog_host.h"

#include <QJsonObject>
#include <QPointer>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

// A forward declaration is enough here because this header only names the class inside a QPointer.
// Code that calls into the list page, such as its updateUser, needs the full header.
class AdminUserManagementScreenState;

namespace admin_edit_user_screen {
// As inline variables these strings exist once in the whole program, however many sources include
// the header. QStringLiteral stores their characters at compile time, so copying one into a
// property allocates nothing.
inline const QString title = QStringLiteral("Edit Informasi Pengguna");
inline const QString resetPasswordLabel = QStringLiteral("Reset Password");
inline const QString nameLabel = QStringLiteral("Nama Lengkap");
inline const QString phoneLabel = QStringLiteral("Nomor WhatsApp");
inline const QString phoneExample = QStringLiteral("Contoh: 081234567890");
inline const QString whatsAppLabel = QStringLiteral("Hubungi melalui WhatsApp");
inline const QString roleLabel = QStringLiteral("Level / Role");
inline const QString blockedText = QStringLiteral("Akun Terblokir");
inline const QString activeText = QStringLiteral("Akun Aktif");
inline const QString selfBlockHint = QStringLiteral("* Anda tidak dapat memblokir akun Anda sendiri.");
inline const QString reasonLabel = QStringLiteral("Alasan Pemblokiran");
inline const QString saveLabel = QStringLiteral("Simpan Perubahan");
inline const QString backLabel = QStringLiteral("Kembali");
inline const QString reasonRequiredText = QStringLiteral("Silakan masukkan alasan pemblokiran.");
inline const QString invalidNumberText = QStringLiteral("Nomor WhatsApp belum valid.");
inline const QString cannotOpenWhatsAppText = QStringLiteral("Tidak dapat membuka WhatsApp.");
inline const QString resetTitle = QStringLiteral("Reset password?");
inline const QString resetConfirmLabel = QStringLiteral("Reset");
inline const QString resetFailedText = QStringLiteral("Gagal reset password.");
inline const QString resultTitle = QStringLiteral("Password sementara");
inline const QString resultText = QStringLiteral("Sampaikan ke pengguna. Password ini hanya ditampilkan sekali.");
inline const QString copyLabel = QStringLiteral("Salin");
inline const QString copiedText = QStringLiteral("Password disalin");
inline const QString sendLabel = QStringLiteral("Kirim via WhatsApp");
inline const QString doneLabel = QStringLiteral("Selesai");
inline const QString someoneText = QStringLiteral("pengguna ini");

// "Password <name> akan diganti ..." of the reset question.
QString resetQuestion(const QString& name);
// The message offered for WhatsApp with a temporary password.
QString temporaryPasswordMessage(const QString& password);
// The digits of a number as WhatsApp takes them: PhoneFormatter.format, then
// only 0-9.
QString whatsAppDigits(const QString& number);
// The WhatsApp application's chat link and the web click-to-chat link.
QUrl appChatLink(const QString& digits);
QUrl webChatLink(const QString& digits);
QUrl webChatLinkWithText(const QString& digits, const QString& text);
// The role choices offered for an account whose role (as received) is
// `targetRole`: {label, value} maps; "Developer" only for a developer.
QVariantList roleChoices(const QString& targetRole);
} // namespace admin_edit_user_screen

// "Edit Informasi Pengguna": one account's device activity, name, number,
// role and block state; the reset to a temporary password and (for
// developers) a WhatsApp chat. Saving goes through the list page's save.
class AdminEditUserScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY fieldsChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY fieldsChanged)
    Q_PROPERTY(QString reason READ reason WRITE setReason NOTIFY fieldsChanged)
    Q_PROPERTY(QString selectedRole READ selectedRole WRITE setSelectedRole NOTIFY fieldsChanged)
    Q_PROPERTY(int selectedRoleIndex READ selectedRoleIndex NOTIFY fieldsChanged)
    Q_PROPERTY(bool isBlocked READ isBlocked WRITE setBlocked NOTIFY fieldsChanged)
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)
    Q_PROPERTY(bool isCurrentUserDeveloper READ isCurrentUserDeveloper NOTIFY rulesChanged)
    Q_PROPERTY(bool isEditingSelf READ isEditingSelf CONSTANT)
    Q_PROPERTY(bool canResetPassword READ canResetPassword NOTIFY rulesChanged)
    Q_PROPERTY(QVariantList roleChoices READ roleChoices CONSTANT)
    Q_PROPERTY(QString devicePath READ devicePath CONSTANT)
    Q_PROPERTY(QString deviceTitle READ deviceTitle CONSTANT)
    Q_PROPERTY(ConfirmDialogHost* confirm READ confirm CONSTANT)
    Q_PROPERTY(bool passwordShown READ passwordShown NOTIFY passwordChanged)
    Q_PROPERTY(QString temporaryPassword READ temporaryPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool canSendPassword READ canSendPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
public:
    // The record and the id come in by value, so this object keeps its own snapshot: a reload of
    // the list behind the form does not alter what is being edited. The list page itself comes in
    // as a QPointer because this object does not own it and may outlive it.
    AdminEditUserScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                             QJsonObject user, QString currentUserId,
                             QPointer<AdminUserManagementScreenState> onSave, QObject* parent = nullptr);
    ~AdminEditUserScreenState() override;

    QString name() const { return name_; }
    void setName(const QString& name);
    QString phone() const { return phone_; }
    void setPhone(const QString& phone);
    QString reason() const { return reason_; }
    void setReason(const QString& reason);
    QString selectedRole() const { return selectedRole_; }
    void setSelectedRole(const QString& role);
    // This has no setter: a choice is made by writing selectedRole. It shares fieldsChanged with
    // that property, so QML reads the index again whenever the signal is emitted.
    int selectedRoleIndex() const;
    bool isBlocked() const { return blocked_; }
    void setBlocked(bool blocked);
    bool isSaving() const { return saving_; }
    bool isCurrentUserDeveloper() const { return currentUserDeveloper_; }
    // QML sees this as CONSTANT and does not re-evaluate bindings on it, so the answer has to stay
    // the same for the object's whole life. The same holds for roleChoices, devicePath and
    // deviceTitle.
    bool isEditingSelf() const;
    // Unlike isEditingSelf this may change while the form is open. Whatever changes its answer
    // must emit rulesChanged, or the QML bindings keep the old value.
    bool canResetPassword() const;
    QVariantList roleChoices() const;
    QString devicePath() const;
    QString deviceTitle() const;
    ConfirmDialogHost* confirm() { return &confirm_; }
    bool passwordShown() const { return passwordShown_; }
    QString temporaryPassword() const { return temporaryPassword_; }
    // At least eight characters are needed: 7 give false, while the 12 of "081234567890" give
    // true. The member starts empty, so the answer is false until a number has been stored in it.
    bool canSendPassword() const { return passwordDigits_.size() >= 8; }
    QString title() const { return admin_edit_user_screen::title; }
    QVariantMap texts() const;

    // The body the save sends, from the fields as they are.
    AdminUserUpdate saveBody() const;

    // These invokables return void because plain QML handlers do not await a QCoro task. C++ code
    // that needs to know when the work has finished uses the task-returning methods further down.
    Q_INVOKABLE void submit();
    Q_INVOKABLE void openWhatsAppChat();
    Q_INVOKABLE void startPasswordReset();
    // The temporary-password dialog's buttons.
    Q_INVOKABLE void copyPassword();
    Q_INVOKABLE void sendPasswordViaWhatsApp();
    Q_INVOKABLE void closePasswordDialog();
    Q_INVOKABLE void back();

    // Completes once the stored role of the signed-in user has been read.
    QCoro::Task<> readRole();
    QCoro::Task<> save();
    QCoro::Task<> openWhatsApp();
    QCoro::Task<> resetPassword();

signals:
    // Notifies six properties at once: name, phone, reason, selectedRole, selectedRoleIndex and
    // isBlocked. One emit makes QML read all six again, so a setter should store its value before
    // emitting.
    void fieldsChanged();
    void isSavingChanged();
    void rulesChanged();
    // Covers passwordShown, temporaryPassword and canSendPassword. Set the members behind all
    // three before emitting, or bindings will see a mix of old and new values.
    void passwordChanged();

private:
    void setSaving(bool saving);
    void close();
    void showError(const QString& text);

    QJsonObject user_;
    QString currentUserId_;
    // Turns null by itself when the list page is destroyed. Check it before use, and again after
    // each co_await, since the page can go away while a coroutine is suspended.
    QPointer<AdminUserManagementScreenState> onSave_;
    // Held by value, so the pointer returned by confirm() is valid exactly as long as this object
    // lives.
    ConfirmDialogHost confirm_;
    QString name_;
    QString phone_;
    QString reason_;
    QString selectedRole_;
    bool blocked_ = false;
    bool saving_ = false;
    // Starts as false, so the form treats the signed-in user as no developer until a role has been
    // read.
    bool currentUserDeveloper_ = false;
    bool passwordShown_ = false;
    QString temporaryPassword_;
    QString passwordDigits_;
    QString passwordMessage_;
};
