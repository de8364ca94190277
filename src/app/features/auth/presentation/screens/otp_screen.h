/*
 * Exposes the one-time-code page to QML, with wording shared with similar pages taken from
 * otp_send.h. Little is stored: title and line are computed from sent_ and the number, and the
 * resend text from the countdown, so each of them uses the NOTIFY signal of the value it depends
 * on. Writing the code property can itself start the verification.
 */
#pragma once

#include "core/navigation/screen_state.h"
#include "otp_send.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

class AuthBackend;
// Only a pointer is held, so the header does without the full type; that is also why
// cooldownSeconds() is defined in the source file.
class Countdown;

namespace otp_screen {
inline const QString noPhoneLine = QStringLiteral("Kirim dan masukkan 4 digit kode OTP yang dikirimkan ke nomor WhatsApp Anda");
inline const QString phoneMissingText = QStringLiteral("Nomor telepon tidak ditemukan. Silakan kembali.");
inline const QString verifiedText = QStringLiteral("Nomor WhatsApp berhasil diverifikasi! Silakan tentukan password baru.");
} // namespace otp_screen

// OtpScreen(phone): the user asks for a code, types it and is signed in;
// the password page follows. Not sent until the first successful send;
// each send starts a doubling resend wait, a refusal the server's own.
class OtpScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString phone READ phone CONSTANT)
    Q_PROPERTY(bool sent READ sent NOTIFY sentChanged)
    Q_PROPERTY(QString code READ code WRITE setCode NOTIFY codeChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(int cooldownSeconds READ cooldownSeconds NOTIFY cooldownChanged)
    Q_PROPERTY(QString title READ title NOTIFY sentChanged)
    Q_PROPERTY(QString line READ line NOTIFY sentChanged)
    Q_PROPERTY(QString resendText READ resendText NOTIFY cooldownChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle CONSTANT)
    Q_PROPERTY(QString sendLabel READ sendLabel CONSTANT)
    Q_PROPERTY(QString verifyLabel READ verifyLabel CONSTANT)
    Q_PROPERTY(QString codeHelp READ codeHelp CONSTANT)
public:
    // The number has no setter and stays fixed for the life of the page. It may be empty: line()
    // then shows noPhoneLine, and sending or verifying ends in phoneMissingText.
    OtpScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices, QString phone,
                   QObject* parent = nullptr);
    ~OtpScreenState() override;

    QString phone() const { return phone_; }
    bool sent() const { return sent_; }
    QString code() const { return code_; }
    void setCode(const QString& code);
    bool isLoading() const { return loading_; }
    int cooldownSeconds() const;
    // Counts successful sends only; a refused one does not lengthen later waits.
    int sendCount() const { return sendCount_; }
    QString title() const { return sent_ ? otp_send::enterTitle : otp_send::sendTitle; }
    QString line() const;
    // With 45 seconds left this gives "Kirim Ulang OTP dalam 45 detik", and at 0 the plain "Kirim
    // Ulang OTP".
    QString resendText() const { return otp_send::resendText(cooldownSeconds()); }
    QString pageTitle() const { return otp_send::pageTitle; }
    QString sendLabel() const { return otp_send::sendLabel; }
    QString verifyLabel() const { return otp_send::verifyLabel; }
    QString codeHelp() const { return otp_send::codeHelp; }

    // "Kirim OTP" and "Kirim Ulang OTP".
    Q_INVOKABLE void send();
    // "Verifikasi" (the fourth digit runs it too).
    Q_INVOKABLE void verify();
    Q_INVOKABLE void goBack();

    // Awaiting this or verifyCode() directly bypasses the loading test that send() and verify()
    // make.
    QCoro::Task<> sendOtp();
    QCoro::Task<> verifyCode();

signals:
    // Emitted at most once per page, because sent_ never returns to false.
    void sentChanged();
    void codeChanged();
    void isLoadingChanged();
    void cooldownChanged();

protected:
    void onDispose() override;

private:
    AuthBackend& backend_;
    // Owned through the QObject parent, so it needs no delete; onDispose() merely stops it.
    Countdown* cooldown_;
    QString phone_;
    QString code_;
    bool sent_ = false;
    bool loading_ = false;
    int sendCount_ = 0;
};
