#pragma once

#include "core/navigation/screen_state.h"
#include "features/auth/data/models/wa_verify_info.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

#include <optional>

class AuthBackend;

namespace register_screen {
inline const QString pageTitle = QStringLiteral("Daftar Akun");
inline const QString heading = QStringLiteral("Buat Akun Baru");
inline const QString subtitle = QStringLiteral("Isi data Anda untuk mulai menikmati layanan Tavelin.");
inline const QString nameLabel = QStringLiteral("Nama Lengkap");
inline const QString nameHint = QStringLiteral("Contoh: Maria Simanjuntak");
inline const QString phoneLabel = QStringLiteral("Nomor WhatsApp");
inline const QString phoneHint = QStringLiteral("Contoh: 081234567890");
inline const QString submitLabel = QStringLiteral("Daftar");
inline const QString fillBothText = QStringLiteral("Isi nama dan nomor WhatsApp.");
inline const QString registeredText = QStringLiteral("Registrasi berhasil! Silakan kirim dan verifikasi kode OTP.");
} // namespace register_screen

// A new WhatsApp request as the account pages start it: the request, or the
// refusal's text; a failure of another kind gives neither.
struct StartedRequest
{
    std::optional<WaVerifyInfo> info;
    std::optional<QString> refusal;
};
namespace account_start {
QCoro::Task<StartedRequest> start(AuthBackend& backend, QString phone, WaVerifyPurpose purpose,
                                  std::optional<QString> name);
// The WhatsApp way of registration and password recovery: takes up the
// number's pending or verified request, else starts one and opens it; ends
// when the opened page has left. A refused start is shown as an error.
// Ends the awaiting coroutine when `page` closes meanwhile.
QCoro::Task<> verifyByMessage(ScreenState& page, QString phone, WaVerifyPurpose purpose, std::optional<QString> name);
} // namespace account_start

// RegisterScreen(phone?): a new account by name and WhatsApp number, through
// the WhatsApp verification or the one-time code, whichever the server uses.
class RegisterScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString pageTitle READ pageTitle CONSTANT)
    Q_PROPERTY(QString heading READ heading CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString nameLabel READ nameLabel CONSTANT)
    Q_PROPERTY(QString nameHint READ nameHint CONSTANT)
    Q_PROPERTY(QString phoneLabel READ phoneLabel CONSTANT)
    Q_PROPERTY(QString phoneHint READ phoneHint CONSTANT)
    Q_PROPERTY(QString submitLabel READ submitLabel CONSTANT)
public:
    RegisterScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                        std::optional<QString> phone, QObject* parent = nullptr);
    ~RegisterScreenState() override;

    QString name() const { return name_; }
    void setName(const QString& value);
    QString phone() const { return phone_; }
    void setPhone(const QString& value);
    // Its own flag or the auth state's.
    bool isLoading() const { return busy_ || backendLoading_; }
    QString pageTitle() const { return register_screen::pageTitle; }
    QString heading() const { return register_screen::heading; }
    QString subtitle() const { return register_screen::subtitle; }
    QString nameLabel() const { return register_screen::nameLabel; }
    QString nameHint() const { return register_screen::nameHint; }
    QString phoneLabel() const { return register_screen::phoneLabel; }
    QString phoneHint() const { return register_screen::phoneHint; }
    QString submitLabel() const { return register_screen::submitLabel; }

    // "Daftar".
    Q_INVOKABLE void submit();
    Q_INVOKABLE void goBack();

    QCoro::Task<> submitRegister();
    QCoro::Task<> submitRegisterOtp(QString name, QString phone);

signals:
    void nameChanged();
    void phoneChanged();
    void isLoadingChanged();

private:
    void setBusy(bool busy);

    AuthBackend& backend_;
    QString name_;
    QString phone_;
    bool busy_ = false;
    bool backendLoading_ = false;
};
