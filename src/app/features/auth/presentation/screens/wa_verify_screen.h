#pragma once

#include "core/navigation/screen_state.h"
#include "features/auth/data/models/wa_verify_info.h"

#include <QDateTime>
#include <QMetaObject>
#include <QString>
#include <QUrl>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

class AppTimer;
class AuthBackend;
class Clock;
class Navigator;
class TimerScheduler;
class WaVerifyApi;

// How the WhatsApp verification is opened. The page itself is
// "WaVerifyScreen" (WaVerifyArgs); a request that is already verified skips
// it for "CreatePasswordScreen" (CreatePasswordArgs).
class WaVerifyScreen
{
public:
    WaVerifyScreen() = delete;

    // Pushes the page for this request and completes when it leaves the
    // stack (popped, replaced or removed).
    static QCoro::Task<QVariant> open(Navigator& navigator, QString phone, WaVerifyInfo info, bool resumed = false);

    // The number's WhatsApp request, or none when asking for it failed.
    static QCoro::Task<std::optional<WaVerifyInfo>> requestOf(AuthBackend& backend, QString phone);

    // Takes up the number's pending or verified request, if any: opens it
    // (resumed) and completes with true once that page has left the stack.
    // False when there is none and on any failure (without a message); when
    // `caller` closes meanwhile the awaiting coroutine ends (ScreenState::guarded).
    static QCoro::Task<bool> resumeIfAny(ScreenState& caller, QString phone);
};

namespace wa_verify_screen {
inline const QString title = QStringLiteral("Verifikasi Nomor WhatsApp");
inline const QString instructionsText =
    QStringLiteral("Untuk memastikan nomor ini milik Anda, kirim pesan WhatsApp ke nomor TVL. Jangan ubah isi pesannya.");
inline const QString previewLabel = QStringLiteral("Pesan yang akan dikirim:");
inline const QString sendLabel = QStringLiteral("Kirim via WhatsApp");
inline const QString resendLabel = QStringLiteral("Kirim ulang via WhatsApp");
inline const QString changeNumberLabel = QStringLiteral("Ganti nomor");
inline const QString waitingTitle = QStringLiteral("Menunggu pesan WhatsApp Anda\u2026");
inline const QString offlineText = QStringLiteral("Offline, mencoba lagi\u2026");
inline const QString longWaitText = QStringLiteral(
    "Belum menerima pesan. Pastikan pesan sudah terkirim (centang dua) lalu tekan \"Kirim ulang via WhatsApp\".");
inline const QString cannotOpenText =
    QStringLiteral("WhatsApp tidak bisa dibuka. Pastikan WhatsApp terpasang di HP ini.");
inline const QString verifiedText = QStringLiteral("Nomor terverifikasi \u2713");
inline const QString notRegisteredTitle = QStringLiteral("Nomor ini belum terdaftar");
inline const QString registerLabel = QStringLiteral("Daftar");
inline const QString expiredTitle = QStringLiteral("Permintaan kedaluwarsa");
inline const QString expiredText = QStringLiteral("Silakan ulangi dari awal.");
inline const QString retryLabel = QStringLiteral("Ulangi");

// Time between two status checks.
inline constexpr std::chrono::milliseconds pollInterval = std::chrono::seconds(3);
// Waiting longer than this (strictly) shows the long-wait hint.
inline constexpr std::chrono::seconds longWait{120};

// The service's number as the waiting view shows it: a leading "62" becomes
// "0", and a result of at least 9 digits (digits only) is grouped 4-4-rest
// with dashes; a number without "62" in front stays as it is.
QString displaySystemNumber(const std::optional<QString>& systemNumber);
// The message as the preview shows it: without its "*" marks.
QString messagePreview(const std::optional<QString>& messageText);
// The verification link may be opened: http, https and whatsapp links only.
bool isOpenableLink(const QUrl& url);
} // namespace wa_verify_screen

// The page on which the user proves a WhatsApp number: instructions with the
// message to send, then waiting while the server is asked every 3 seconds
// whether the message has arrived, or an end view when the request ended
// without it. A verified request hands over to the password creation.
class WaVerifyScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(View view READ view NOTIFY changed)
    Q_PROPERTY(bool offline READ offline NOTIFY changed)
    Q_PROPERTY(bool longWaitHintShown READ longWaitHintShown NOTIFY changed)
    Q_PROPERTY(QString phone READ phone CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString instructionsText READ instructionsText CONSTANT)
    Q_PROPERTY(QString previewLabel READ previewLabel CONSTANT)
    Q_PROPERTY(QString messagePreview READ messagePreview CONSTANT)
    Q_PROPERTY(QString sendFromText READ sendFromText CONSTANT)
    Q_PROPERTY(QString sendLabel READ sendLabel CONSTANT)
    Q_PROPERTY(QString resendLabel READ resendLabel CONSTANT)
    Q_PROPERTY(QString changeNumberLabel READ changeNumberLabel CONSTANT)
    Q_PROPERTY(QString waitingTitle READ waitingTitle CONSTANT)
    Q_PROPERTY(QString waitingText READ waitingText CONSTANT)
    Q_PROPERTY(QString offlineText READ offlineText CONSTANT)
    Q_PROPERTY(QString longWaitText READ longWaitText CONSTANT)
    Q_PROPERTY(QString endIcon READ endIcon NOTIFY changed)
    Q_PROPERTY(QString endTitle READ endTitle NOTIFY changed)
    Q_PROPERTY(QString endText READ endText NOTIFY changed)
    Q_PROPERTY(QString endButtonLabel READ endButtonLabel NOTIFY changed)
public:
    enum class View { Instructions, Waiting, Ended };
    Q_ENUM(View)

    WaVerifyScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices, QString phone,
                        WaVerifyInfo info, bool resumed, QObject* parent = nullptr);
    ~WaVerifyScreenState() override;

    // The page is shown: follows the app's return to the foreground and,
    // for a request that already existed, starts polling at once.
    void initState();

    View view() const;
    bool offline() const { return offline_; }
    bool longWaitHintShown() const { return longWaitHint_; }
    bool checking() const { return checking_; }
    bool polling() const;
    std::optional<QString> endStatus() const { return endStatus_; }
    QString phone() const { return phone_; }
    QString title() const { return wa_verify_screen::title; }
    QString instructionsText() const { return wa_verify_screen::instructionsText; }
    QString previewLabel() const { return wa_verify_screen::previewLabel; }
    QString messagePreview() const { return wa_verify_screen::messagePreview(info_.messageText); }
    QString sendFromText() const;
    QString sendLabel() const { return wa_verify_screen::sendLabel; }
    QString resendLabel() const { return wa_verify_screen::resendLabel; }
    QString changeNumberLabel() const { return wa_verify_screen::changeNumberLabel; }
    QString waitingTitle() const { return wa_verify_screen::waitingTitle; }
    QString waitingText() const;
    QString offlineText() const { return wa_verify_screen::offlineText; }
    QString longWaitText() const { return wa_verify_screen::longWaitText; }
    QString endIcon() const;
    QString endTitle() const;
    QString endText() const;
    QString endButtonLabel() const;

    // The green WhatsApp button of the instructions and waiting views.
    Q_INVOKABLE void sendWhatsApp();
    // "Ganti nomor" and the app bar's back control.
    Q_INVOKABLE void goBack();
    // The end view's button: "Daftar" or "Ulangi".
    Q_INVOKABLE void endAction();

    // One status request (skipped while one runs or after the page closed).
    QCoro::Task<> check();

signals:
    void changed();

protected:
    void onDispose() override;

private:
    void startPolling();
    void stopPolling();
    void goCreatePassword();
    void rebuild();
    bool isReset() const { return info_.purpose == WaVerifyPurpose::ResetPassword; }

    QString phone_;
    WaVerifyInfo info_;
    Clock& clock_;
    TimerScheduler& timers_;
    WaVerifyApi* api_;
    bool waiting_;
    std::unique_ptr<AppTimer> pollTimer_;
    std::optional<QDateTime> pollStartedAt_;
    bool offline_ = false;
    bool checking_ = false;
    bool longWaitHint_ = false;
    std::optional<QString> endStatus_;
    QMetaObject::Connection lifecycle_;
};
