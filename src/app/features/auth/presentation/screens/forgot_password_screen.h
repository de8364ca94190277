/*
 * Holds the texts and the QML-facing state of the page that asks for a number to reset a password.
 * QML writes the phone, calls submit() and follows isLoading, which merges two sources of work.
 * The outcome is not a property: it appears as a notice or as a change of page.
 */
#pragma once

#include "core/navigation/screen_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// A forward declaration is enough because the class only keeps a reference.
class AuthBackend;

namespace forgot_password_screen {
inline const QString pageTitle = QStringLiteral("Lupa Password");
inline const QString heading = QStringLiteral("Reset Password Anda");
inline const QString subtitle =
    QStringLiteral("Masukkan nomor WhatsApp Anda. Kami akan mengirimkan kode OTP untuk mereset password Anda.");
inline const QString phoneLabel = QStringLiteral("Nomor WhatsApp");
inline const QString phoneHint = QStringLiteral("Contoh: 081234567890");
inline const QString submitLabel = QStringLiteral("Kirim OTP");
inline const QString phoneRequiredText = QStringLiteral("Masukkan nomor WhatsApp Anda.");
inline const QString sentText = QStringLiteral("OTP untuk reset password berhasil dikirim. Silakan verifikasi.");
} // namespace forgot_password_screen

// ForgotPasswordScreen: a forgotten password reset through the WhatsApp
// verification or the one-time code, whichever the server uses.
class ForgotPasswordScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle CONSTANT)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString phoneLabel READ phoneLabel CONSTANT)
    Q_PROPERTY(QString phoneHint READ phoneHint CONSTANT)
    Q_PROPERTY(QString submitLabel READ submitLabel CONSTANT)
public:
    ForgotPasswordScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                              QObject* parent = nullptr);
    ~ForgotPasswordScreenState() override;

    QString phone() const { return phone_; }
    void setPhone(const QString& value);
    // True while either source is busy. Code that changes one of the flags has to compare this
    // value before and after to signal correctly.
    bool isLoading() const { return busy_ || backendLoading_; }
    QString pageTitle() const { return forgot_password_screen::pageTitle; }
    QString heading() const { return forgot_password_screen::heading; }
    QString subtitle() const { return forgot_password_screen::subtitle; }
    QString phoneLabel() const { return forgot_password_screen::phoneLabel; }
    QString phoneHint() const { return forgot_password_screen::phoneHint; }
    QString submitLabel() const { return forgot_password_screen::submitLabel; }

    // "Kirim OTP".
    Q_INVOKABLE void submit();
    // Does not look at isLoading, so it also asks the navigator to leave while work is running.
    Q_INVOKABLE void goBack();

    // Does not check isLoading itself; submit() does that before launching it.
    QCoro::Task<> submitForgotPassword();

signals:
    void phoneChanged();
    // Sent when the combined value flips, not for each change of one flag.
    void isLoadingChanged();

private:
    void setBusy(bool busy);

    // Must stay declared before backendLoading_: members are initialised in declaration order, and
    // that flag's initialiser reads the backend's state.
    AuthBackend& backend_;
    QString phone_;
    // Set by this page's own steps through setBusy(); kept apart from the backend's flag so that
    // neither can clear the other.
    bool busy_ = false;
    // A copy of the backend's isLoading, refreshed on each stateChanged.
    bool backendLoading_ = false;
};
