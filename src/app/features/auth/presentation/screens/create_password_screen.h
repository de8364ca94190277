#pragma once

#include "core/navigation/screen_state.h"
#include "features/auth/data/models/wa_verify_info.h"

#include <QString>
#include <QtQml/qqmlregistration.h>

class WaVerifyApi;

namespace create_password_screen {
inline const QString resetTitle = QStringLiteral("Password Baru");
inline const QString registerTitle = QStringLiteral("Buat Password");
inline const QString resetSubtitle = QStringLiteral("Buat password baru untuk akun Anda.");
inline const QString registerSubtitle = QStringLiteral("Buat password untuk masuk ke aplikasi.");
inline const QString passwordLabel = QStringLiteral("Password (min. 6 karakter)");
inline const QString confirmLabel = QStringLiteral("Ulangi password");
inline const QString saveLabel = QStringLiteral("Simpan");
inline const QString tooShortText = QStringLiteral("Password minimal 6 karakter.");
inline const QString mismatchText = QStringLiteral("Konfirmasi password tidak sama.");
inline const QString resetDoneText = QStringLiteral("Password berhasil diganti.");
inline const QString registerDoneText = QStringLiteral("Pendaftaran berhasil. Selamat datang!");
inline constexpr int minimumLength = 6;
} // namespace create_password_screen

// The last page of the WhatsApp verification: the user chooses a password,
// which completes the verified request and signs the user in; the dashboard
// then becomes the only page. Leaving is blocked while the password is saved.
class CreatePasswordScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY passwordChanged)
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY confirmationChanged)
    Q_PROPERTY(bool obscure READ obscure NOTIFY obscureChanged)
    Q_PROPERTY(bool saving READ saving NOTIFY savingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString verifiedText READ verifiedText CONSTANT)
    Q_PROPERTY(QString subtitle READ subtitle CONSTANT)
    Q_PROPERTY(QString passwordLabel READ passwordLabel CONSTANT)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)
public:
    CreatePasswordScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices, QString phone,
                              WaVerifyPurpose purpose, QObject* parent = nullptr);
    ~CreatePasswordScreenState() override;

    QString password() const { return password_; }
    void setPassword(const QString& password);
    QString confirmation() const { return confirmation_; }
    void setConfirmation(const QString& confirmation);
    bool obscure() const { return obscure_; }
    bool saving() const { return saving_; }
    // The message under the fields; empty when there is none.
    QString error() const { return error_; }
    QString title() const;
    QString verifiedText() const;
    QString subtitle() const;
    QString passwordLabel() const { return create_password_screen::passwordLabel; }
    QString confirmLabel() const { return create_password_screen::confirmLabel; }
    QString saveLabel() const { return create_password_screen::saveLabel; }

    // One show/hide flag for both fields.
    Q_INVOKABLE void toggleObscure();
    // "Simpan" and Enter in the repeat field; nothing while saving.
    Q_INVOKABLE void submit();
    // The app bar's back control (blocked while saving).
    Q_INVOKABLE void goBack();

    // The save: both rules, then the completion request.
    QCoro::Task<> save();

signals:
    void passwordChanged();
    void confirmationChanged();
    void obscureChanged();
    void savingChanged();
    void errorChanged();

private:
    bool isReset() const { return purpose_ == WaVerifyPurpose::ResetPassword; }
    void setSaving(bool saving);
    void setError(const QString& error);

    QString phone_;
    WaVerifyPurpose purpose_;
    WaVerifyApi* api_;
    QString password_;
    QString confirmation_;
    bool obscure_ = true;
    bool saving_ = false;
    QString error_;
};
