/*
 * Gives QML the state of a three-step page that confirms an account change by code. Bound
 * properties read the members, and setters and slots change them and emit the matching signal. The
 * slots send, verify and submit are the entry points that respect the loading lock; the coroutines
 * behind them do the work. Constant labels come from otp_send or from the namespace below.
 */
#pragma once

#include "core/navigation/app_routes.h"
#include "core/navigation/screen_state.h"
#include "core/network/http_client.h"
#include "otp_send.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// Declaring the name is enough here, as the class holds only a reference to it.
class AuthBackend;
class Countdown;

namespace verification_otp_flow_screen {
// Used when a send fails and the auth state carries no error text of its own.
inline const QString sendFailedText = QStringLiteral("Gagal mengirim OTP. Silakan coba lagi.");
// Handed to the profile request as its failure text.
inline const QString verifyFailedText = QStringLiteral("Gagal memverifikasi OTP.");
inline const QString changeFailedText = QStringLiteral("Gagal mengubah password.");
inline const QString profileSavedText = QStringLiteral("Nomor WhatsApp dan profil berhasil diperbarui.");
inline const QString passwordChangedText = QStringLiteral("Password berhasil diubah.");
inline const QString newPasswordTitle = QStringLiteral("Tentukan Password Baru");
// The 6 named here and in passwordLengthText must match the check in submitNewPassword.
inline const QString newPasswordLine = QStringLiteral("Masukkan password baru Anda minimal 6 karakter.");
inline const QString newPasswordLabel = QStringLiteral("Password Baru");
inline const QString confirmLabel = QStringLiteral("Konfirmasi Password Baru");
inline const QString saveLabel = QStringLiteral("Simpan Password Baru");
inline const QString passwordLengthText = QStringLiteral("Password minimal harus 6 karakter.");
inline const QString passwordMismatchText = QStringLiteral("Password dan konfirmasi password tidak cocok.");
} // namespace verification_otp_flow_screen

// VerificationOtpFlowScreen(phone, name, mode): a signed-in user's account
// change confirmed by a one-time code. Step 0 sends the code, step 1 takes
// it; "phoneUpdate" then saves name and number with the code, while
// "passwordReset" goes on to step 2, the new password sent with the code.
// The page closes with true once the server saved the change. The page's
// own requests follow the account pages' reply rule (`account_page_reply`).
class VerificationOtpFlowScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(int step READ step NOTIFY stepChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(QString newPassword READ newPassword WRITE setNewPassword NOTIFY newPasswordChanged)
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY confirmationChanged)
    Q_PROPERTY(bool obscureNew READ obscureNew NOTIFY obscureChanged)
    Q_PROPERTY(bool obscureConfirm READ obscureConfirm NOTIFY obscureChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(int cooldownSeconds READ cooldownSeconds NOTIFY cooldownChanged)
    Q_PROPERTY(QString resendText READ resendText NOTIFY cooldownChanged)
    Q_PROPERTY(QString title READ title NOTIFY stepChanged)
    Q_PROPERTY(QString line READ line NOTIFY stepChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle CONSTANT)
    Q_PROPERTY(QString sendLabel READ sendLabel CONSTANT)
    Q_PROPERTY(QString verifyLabel READ verifyLabel CONSTANT)
    Q_PROPERTY(QString codeHelp READ codeHelp CONSTANT)
    Q_PROPERTY(QString newPasswordLabel READ newPasswordLabel CONSTANT)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)
public:
    // The arguments are taken by value and moved into args_, so the page keeps its own copy for
    // its whole life.
    VerificationOtpFlowScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                                   VerificationOtpFlowArgs args, QObject* parent = nullptr);
    ~VerificationOtpFlowScreenState() override;

    int step() const { return step_; }
    QString code() const { return code_; }
    // Keeps digits only and may start verification when the code becomes complete.
    void setCode(const QString& code);
    QString newPassword() const { return newPassword_; }
    void setNewPassword(const QString& value);
    QString confirmation() const { return confirmation_; }
    void setConfirmation(const QString& value);
    bool obscureNew() const { return obscureNew_; }
    bool obscureConfirm() const { return obscureConfirm_; }
    bool isLoading() const { return loading_; }
    int cooldownSeconds() const;
    int sendCount() const { return sendCount_; }
    // Built from the remaining seconds at each read, which is why its property is notified by
    // cooldownChanged.
    QString resendText() const { return otp_send::resendText(cooldownSeconds()); }
    QString title() const;
    QString line() const;
    QString pageTitle() const { return otp_send::pageTitle; }
    QString sendLabel() const { return otp_send::sendLabel; }
    QString verifyLabel() const { return otp_send::verifyLabel; }
    QString codeHelp() const { return otp_send::codeHelp; }
    QString newPasswordLabel() const { return verification_otp_flow_screen::newPasswordLabel; }
    QString confirmLabel() const { return verification_otp_flow_screen::confirmLabel; }
    QString saveLabel() const { return verification_otp_flow_screen::saveLabel; }

    // Ignored while a request is running, as are verify and submit.
    Q_INVOKABLE void send();
    Q_INVOKABLE void verify();
    Q_INVOKABLE void submit();
    Q_INVOKABLE void toggleObscureNew();
    Q_INVOKABLE void toggleObscureConfirm();
    Q_INVOKABLE void goBack();

    // These coroutines don't test loading_ themselves. A direct caller must make sure that no
    // other request is running.
    QCoro::Task<> sendOtp();
    QCoro::Task<> verifyOtp();
    QCoro::Task<> updatePhoneAndProfile();
    QCoro::Task<> submitNewPassword();

signals:
    // Also refreshes title and line, which are derived from the step.
    void stepChanged();
    void codeChanged();
    void newPasswordChanged();
    void confirmationChanged();
    // Shared by both visibility flags, so toggling one makes QML read both again.
    void obscureChanged();
    void isLoadingChanged();
    void cooldownChanged();

protected:
    void onDispose() override;

private:
    // Emits only on a real change, as setLoading does.
    void setStep(int step);
    void setLoading(bool loading);
    // Reads the stored token anew for each request, so nothing here keeps an old one.
    QCoro::Task<HttpRequestOptions> authorised();

    // Not owned. It comes from the container and must outlive the page, because a profile update
    // may still use it after the page has closed.
    AuthBackend& backend_;
    VerificationOtpFlowArgs args_;
    HttpClient http_;
    // Created with this object as its Qt parent, which deletes it.
    Countdown* cooldown_;
    // Holds digits only. It is kept after step 1 because the password request needs it too.
    QString code_;
    QString newPassword_;
    QString confirmation_;
    // 0 sends the code, 1 takes it and 2 takes the new password; only a password reset reaches 2.
    int step_ = 0;
    // Counts successful sends only and selects the length of the next cooldown.
    int sendCount_ = 0;
    // True from just before the token is read or a code is requested until the reply is in.
    bool loading_ = false;
    // Both password fields start hidden.
    bool obscureNew_ = true;
    bool obscureConfirm_ = true;
};
