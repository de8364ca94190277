/*
 * Holds what the sign-in page shows and what its controls can do, for binding from QML. The two
 * typed fields are writable properties, while the hiding and loading flags are read-only there, so
 * QML changes the hiding flag through its toggle and can only watch the loading one. The labels
 * are CONSTANT properties that read the namespace strings. The sign-in itself is a coroutine, so
 * C++ code can await its end, while the page uses plain invokables.
 */
#pragma once

#include "core/navigation/screen_state.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

// A forward declaration is enough because the class holds only a reference; code that calls the
// backend has to include its header.
class AuthBackend;

namespace login_screen {
// Inline constants give the whole program one object per text although many files may include this
// header, and QStringLiteral stores the characters at compile time, so returning a copy allocates
// nothing.
inline const QString fillAllFieldsText = QStringLiteral("Harap isi semua field");
inline const QString welcomeBackPrefix = QStringLiteral("Selamat datang kembali, ");
inline const QString notRegisteredText = QStringLiteral("Nomor WhatsApp belum terdaftar.");
inline const QString notVerifiedText = QStringLiteral("Nomor WhatsApp belum diverifikasi.");
inline const QString phoneHint = QStringLiteral("Contoh: 081234567890");
inline const QString welcomeTitle = QStringLiteral("Selamat Datang");
inline const QString welcomeSubtitle = QStringLiteral("Mari mulai perjalanan membaca firman Anda hari ini.");
inline const QString phoneLabel = QStringLiteral("Masuk dengan Nomor WhatsApp");
inline const QString passwordLabel = QStringLiteral("Password");
inline const QString passwordHint = QStringLiteral("Masukkan password Anda");
inline const QString forgotPasswordLabel = QStringLiteral("Lupa Password?");
inline const QString loginLabel = QStringLiteral("Masuk");
inline const QString noAccountText = QStringLiteral("Belum punya akun?");
inline const QString registerLabel = QStringLiteral("Daftar Baru");
// Unlike the wording above, this and the next constant are codes to compare with, not text to
// show; translating or rewording them would break the match.
inline const QString phoneNotRegisteredCode = QStringLiteral("PHONE_NOT_REGISTERED");
inline const QString phoneNotVerifiedCode = QStringLiteral("PHONE_NOT_VERIFIED");
} // namespace login_screen

// The state of the sign-in page: the two fields, the password-hiding flag,
// and the sign-in with every branch by verification method and error code.
class LoginScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(bool obscurePassword READ obscurePassword NOTIFY obscurePasswordChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString phoneHint READ phoneHint CONSTANT)
    Q_PROPERTY(QString welcomeTitle READ welcomeTitle CONSTANT)
    Q_PROPERTY(QString welcomeSubtitle READ welcomeSubtitle CONSTANT)
    Q_PROPERTY(QString phoneLabel READ phoneLabel CONSTANT)
    Q_PROPERTY(QString passwordLabel READ passwordLabel CONSTANT)
    Q_PROPERTY(QString passwordHint READ passwordHint CONSTANT)
    Q_PROPERTY(QString forgotPasswordLabel READ forgotPasswordLabel CONSTANT)
    Q_PROPERTY(QString loginLabel READ loginLabel CONSTANT)
    Q_PROPERTY(QString noAccountText READ noAccountText CONSTANT)
    Q_PROPERTY(QString registerLabel READ registerLabel CONSTANT)
public:
    LoginScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                     QObject* parent = nullptr);
    ~LoginScreenState() override;

    QString phone() const { return phone_; }
    void setPhone(const QString& phone);
    QString password() const { return password_; }
    void setPassword(const QString& password);
    // There is no WRITE accessor for this flag, so QML cannot assign it and has to call the
    // toggle.
    bool obscurePassword() const { return obscurePassword_; }
    bool isLoading() const;
    // The namespace qualifier is required here and in the getters below: inside the class the bare
    // name means the method itself, not the constant.
    QString phoneHint() const { return login_screen::phoneHint; }
    QString welcomeTitle() const { return login_screen::welcomeTitle; }
    QString welcomeSubtitle() const { return login_screen::welcomeSubtitle; }
    QString phoneLabel() const { return login_screen::phoneLabel; }
    QString passwordLabel() const { return login_screen::passwordLabel; }
    QString passwordHint() const { return login_screen::passwordHint; }
    QString forgotPasswordLabel() const { return login_screen::forgotPasswordLabel; }
    QString loginLabel() const { return login_screen::loginLabel; }
    QString noAccountText() const { return login_screen::noAccountText; }
    QString registerLabel() const { return login_screen::registerLabel; }

    // The eye button.
    Q_INVOKABLE void toggleObscurePassword();
    // "Masuk".
    Q_INVOKABLE void submit();
    // "Lupa Password?" and "Daftar Baru".
    Q_INVOKABLE void openForgotPassword();
    Q_INVOKABLE void openRegister();

    // The sign-in; returns when it has shown or opened what it leads to.
    QCoro::Task<> login();

signals:
    // Bindings re-read a property only after its NOTIFY signal, so a change to a field without the
    // matching emission leaves the page showing the old value.
    void phoneChanged();
    void passwordChanged();
    void obscurePasswordChanged();
    void isLoadingChanged();

private:
    // Held by reference and not owned, so the backend must outlive this state.
    AuthBackend& backend_;
    QString phone_;
    QString password_;
    // Starts true, so the password is hidden until the user asks to see it.
    bool obscurePassword_ = true;
    bool loading_ = false;
};
