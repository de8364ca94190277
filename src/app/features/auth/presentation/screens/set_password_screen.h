/*
 * Backs a single password page that serves two situations, told apart by whether the route
 * arguments hold a name. That one test settles the title, the explaining line and the way back,
 * and later the page that follows. As the arguments do not change after construction, all of these
 * can be CONSTANT properties. The typed values and the hiding flags are the page's own state,
 * while loading follows the backend.
 */
#pragma once

#include "core/navigation/app_routes.h"
#include "core/navigation/screen_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

class AuthBackend;

namespace set_password_screen {
// The constants starting with otp belong to the page after a one-time code and those starting with
// temporary to the forced change; the others appear in both.
inline const QString otpTitle = QStringLiteral("Tentukan Password");
inline const QString temporaryTitle = QStringLiteral("Ganti Password");
inline const QString heading = QStringLiteral("Buat Password Baru");
inline const QString otpLine = QStringLiteral("Gunakan password yang kuat dan mudah diingat untuk mengamankan akun Anda.");
inline const QString temporaryLine =
    QStringLiteral("Anda masuk dengan password sementara dari admin. Buat password baru sebelum melanjutkan.");
inline const QString passwordLabel = QStringLiteral("Password Baru");
// This is display text only: changing the number here changes no check in this class.
inline const QString passwordHint = QStringLiteral("Minimal 6 karakter");
inline const QString confirmLabel = QStringLiteral("Konfirmasi Password Baru");
inline const QString confirmHint = QStringLiteral("Ulangi password baru");
inline const QString saveLabel = QStringLiteral("simpan password baru");
inline const QString savedText = QStringLiteral("Password baru berhasil disimpan. Silakan masuk.");
inline const QString changedText = QStringLiteral("Password berhasil diganti.");
} // namespace set_password_screen

// SetPasswordScreen(token, name?, phone?): sets the password with the token
// of a one-time-code sign-in (no name; then on to the login page) or
// replaces an administrator's temporary password (a name, even an empty
// one; no way back; then on to the dashboard).
class SetPasswordScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY confirmationChanged)
    Q_PROPERTY(bool obscurePassword READ obscurePassword NOTIFY obscureChanged)
    Q_PROPERTY(bool obscureConfirmation READ obscureConfirmation NOTIFY obscureChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(bool canGoBack READ canGoBack CONSTANT)
    Q_PROPERTY(QString pageTitle READ pageTitle CONSTANT)
    Q_PROPERTY(QString line READ line CONSTANT)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString passwordLabel READ passwordLabel CONSTANT)
    Q_PROPERTY(QString passwordHint READ passwordHint CONSTANT)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)
    Q_PROPERTY(QString confirmHint READ confirmHint CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)
public:
    // The arguments are taken by value and moved into the member, so the page keeps its own copy
    // of the token after the route is gone.
    SetPasswordScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                           SetPasswordArgs args, QObject* parent = nullptr);
    ~SetPasswordScreenState() override;

    QString password() const { return password_; }
    // Setting an equal value returns without a signal, which keeps a two-way binding with the
    // input field from echoing.
    void setPassword(const QString& value);
    QString confirmation() const { return confirmation_; }
    void setConfirmation(const QString& value);
    bool obscurePassword() const { return obscurePassword_; }
    bool obscureConfirmation() const { return obscureConfirmation_; }
    bool isLoading() const { return loading_; }
    // Only the page after a one-time code has a way back.
    bool canGoBack() const { return !args_.name.has_value(); }
    // Without a name this gives "Tentukan Password"; with a name, even "", it gives "Ganti
    // Password".
    QString pageTitle() const { return canGoBack() ? set_password_screen::otpTitle : set_password_screen::temporaryTitle; }
    // Uses the same test as the title, so the two cannot describe different situations.
    QString line() const { return canGoBack() ? set_password_screen::otpLine : set_password_screen::temporaryLine; }
    QString heading() const { return set_password_screen::heading; }
    QString passwordLabel() const { return set_password_screen::passwordLabel; }
    QString passwordHint() const { return set_password_screen::passwordHint; }
    QString confirmLabel() const { return set_password_screen::confirmLabel; }
    QString confirmHint() const { return set_password_screen::confirmHint; }
    QString saveLabel() const { return set_password_screen::saveLabel; }

    Q_INVOKABLE void toggleObscurePassword();
    Q_INVOKABLE void toggleObscureConfirmation();
    // Ignored while loading, so a double press sends one request.
    Q_INVOKABLE void submit();
    // The app bar's back arrow (only without a name).
    Q_INVOKABLE void goBack();

    // Does not compare the password with its confirmation; both go to the backend, whose error
    // text is shown on refusal. Awaiting it directly skips the loading test in submit().
    QCoro::Task<> submitPassword();

signals:
    void passwordChanged();
    void confirmationChanged();
    // Serves both hiding flags, so a handler cannot tell from it which one changed.
    void obscureChanged();
    void isLoadingChanged();

private:
    AuthBackend& backend_;
    // Must stay unchanged after construction: canGoBack and the texts derived from it are
    // CONSTANT, so QML would not notice a new value.
    SetPasswordArgs args_;
    QString password_;
    QString confirmation_;
    bool obscurePassword_ = true;
    bool obscureConfirmation_ = true;
    // The initial value is replaced in the constructor by the backend's current flag.
    bool loading_ = false;
};
