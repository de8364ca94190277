/*
 * Holds the texts and the QML-facing state of the password change page. QML writes the three
 * password fields through properties and calls the invokables, which check the flags and launch
 * the matching coroutine. Progress returns to QML through the change signals of currentVerified
 * and loading, while messages go to the notice area. The typed texts stay in the object between
 * the two steps, because saving needs the current password again.
 */
#pragma once

#include "core/navigation/screen_state.h"
#include "core/network/http_client.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

namespace change_password_screen {
// The texts are inline variables, so every source file that includes this header shares one copy
// of each.
inline const QString title = QStringLiteral("Ubah Password");
inline const QString currentTitle = QStringLiteral("Keamanan Akun");
inline const QString currentText = QStringLiteral(
    "Untuk menjaga keamanan akun Anda, silakan masukkan password Anda saat ini terlebih dahulu.");
inline const QString currentLabel = QStringLiteral("Password Sekarang");
inline const QString forgotLabel = QStringLiteral("Lupa Password?");
inline const QString verifyLabel = QStringLiteral("Verifikasi Password");
inline const QString newTitle = QStringLiteral("Tentukan Password Baru");
inline const QString newText = QStringLiteral("Masukkan password baru Anda minimal 6 karakter.");
inline const QString newLabel = QStringLiteral("Password Baru");
inline const QString confirmLabel = QStringLiteral("Konfirmasi Password Baru");
inline const QString saveLabel = QStringLiteral("Simpan Password Baru");
inline const QString emptyCurrentText = QStringLiteral("Silakan masukkan password saat ini.");
// Passed to the verify request in the .cpp; the notice then shows the message of the result.
inline const QString wrongCurrentText = QStringLiteral("Password saat ini salah.");
inline const QString tooShortText = QStringLiteral("Password minimal harus 6 karakter.");
inline const QString mismatchText = QStringLiteral("Password dan konfirmasi password tidak cocok.");
inline const QString changedText = QStringLiteral("Password berhasil diubah.");
inline const QString changeFailedText = QStringLiteral("Gagal mengubah password.");
// Compared with QString::size() of the new password. The number 6 is also written out in newText
// and tooShortText, so a new limit means changing all three.
inline constexpr int minimumLength = 6;
// The one-time-code page that resets a forgotten password, and its mode.
} // namespace change_password_screen

// The password change of a signed-in user, in two steps on one page: the
// server checks the current password, then the new one is entered twice and
// saved with the current one. "Lupa Password?" resets it by one-time code
// instead. The page closes with true once the password was changed either way.
class ChangePasswordScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString currentPassword READ currentPassword WRITE setCurrentPassword NOTIFY currentPasswordChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY newPasswordChanged)
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY confirmationChanged)
    Q_PROPERTY(bool currentVerified READ currentVerified NOTIFY currentVerifiedChanged)
    Q_PROPERTY(bool loading READ loading NOTIFY loadingChanged)
    Q_PROPERTY(bool obscureCurrent READ obscureCurrent NOTIFY obscureChanged)
    Q_PROPERTY(bool obscureNew READ obscureNew NOTIFY obscureChanged)
    Q_PROPERTY(bool obscureConfirm READ obscureConfirm NOTIFY obscureChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString currentTitle READ currentTitle CONSTANT)
    Q_PROPERTY(QString currentText READ currentText CONSTANT)
    Q_PROPERTY(QString currentLabel READ currentLabel CONSTANT)
    Q_PROPERTY(QString forgotLabel READ forgotLabel CONSTANT)
    Q_PROPERTY(QString verifyLabel READ verifyLabel CONSTANT)
    Q_PROPERTY(QString newTitle READ newTitle CONSTANT)
    Q_PROPERTY(QString newText READ newText CONSTANT)
    Q_PROPERTY(QString newLabel READ newLabel CONSTANT)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)
public:
    // The phone number is only needed for the code page of the forgotten-password path; neither
    // password request sends it.
    ChangePasswordScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices, QString phone,
                              QObject* parent = nullptr);
    ~ChangePasswordScreenState() override;

    QString currentPassword() const { return current_; }
    void setCurrentPassword(const QString& text);
    QString newPassword() const { return new_; }
    void setNewPassword(const QString& text);
    QString confirmation() const { return confirmation_; }
    void setConfirmation(const QString& text);
    // Tells the two steps apart: false allows verify() and forgotPassword(), true allows save().
    bool currentVerified() const { return currentVerified_; }
    bool loading() const { return loading_; }
    bool obscureCurrent() const { return obscureCurrent_; }
    bool obscureNew() const { return obscureNew_; }
    bool obscureConfirm() const { return obscureConfirm_; }
    // The label properties are CONSTANT and have no change signal, so these getters must keep
    // returning the same text.
    QString title() const { return change_password_screen::title; }
    QString currentTitle() const { return change_password_screen::currentTitle; }
    QString currentText() const { return change_password_screen::currentText; }
    QString currentLabel() const { return change_password_screen::currentLabel; }
    QString forgotLabel() const { return change_password_screen::forgotLabel; }
    QString verifyLabel() const { return change_password_screen::verifyLabel; }
    QString newTitle() const { return change_password_screen::newTitle; }
    QString newText() const { return change_password_screen::newText; }
    QString newLabel() const { return change_password_screen::newLabel; }
    QString confirmLabel() const { return change_password_screen::confirmLabel; }
    QString saveLabel() const { return change_password_screen::saveLabel; }

    // Each field's own show/hide button.
    Q_INVOKABLE void toggleObscureCurrent();
    Q_INVOKABLE void toggleObscureNew();
    Q_INVOKABLE void toggleObscureConfirm();
    // "Verifikasi Password", "Simpan Password Baru", "Lupa Password?"
    // (nothing while a request runs) and the back arrow (always).
    Q_INVOKABLE void verify();
    // Does nothing until currentVerified is true, even when both new fields are filled in.
    Q_INVOKABLE void save();
    Q_INVOKABLE void forgotPassword();
    Q_INVOKABLE void goBack();

    // These coroutines test neither loading_ nor currentVerified_ themselves. Start them through
    // the invokables above, or two requests could run at once and a save could run before the
    // check.
    QCoro::Task<> verifyCurrentPassword();
    QCoro::Task<> submitNewPassword();
    QCoro::Task<> handleForgotPassword();

signals:
    void currentPasswordChanged();
    void newPasswordChanged();
    void confirmationChanged();
    // Sent when the server accepts the current password; there is no signal for the way back, as
    // the flag is not reset.
    void currentVerifiedChanged();
    void loadingChanged();
    // Shared by the three show/hide flags, so one toggle makes QML read all three again, though
    // only one has changed.
    void obscureChanged();

private:
    // Signals real changes only; both request coroutines set it before the token read and clear it
    // after the reply.
    void setLoading(bool loading);

    QString phone_;
    // One client serves both requests. It is a member so that it lives across the suspensions of
    // the coroutines that use it.
    HttpClient http_;
    // Must survive the first step: submitNewPassword() sends it along with the new password and
    // its confirmation.
    QString current_;
    QString new_;
    QString confirmation_;
    bool currentVerified_ = false;
    // Covers the token read as well as the request that follows it.
    bool loading_ = false;
    // All three fields start hidden, and each is toggled independently of the others.
    bool obscureCurrent_ = true;
    bool obscureNew_ = true;
    bool obscureConfirm_ = true;
};
