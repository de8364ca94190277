#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class BottomSheetAnswer;

namespace delete_account_dialog {
inline const QString confirmationWord = QStringLiteral("HAPUS");
inline const QString confirmTitle = QStringLiteral("Hapus Akun");
inline const QString confirmText = QStringLiteral(
    "Akun dan data Anda akan dihapus dan Anda akan keluar dari aplikasi. Tindakan ini tidak dapat dibatalkan.");
inline const QString typePrefix = QStringLiteral("Ketik ");
inline const QString typeSuffix = QStringLiteral(" untuk melanjutkan.");
inline const QString passwordTitle = QStringLiteral("Masukkan Password");
inline const QString passwordText = QStringLiteral("Untuk keamanan, masukkan password akun Anda.");
inline const QString passwordLabel = QStringLiteral("Password");
inline const QString cancelLabel = QStringLiteral("Batal");
inline const QString continueLabel = QStringLiteral("Lanjut");
inline const QString deleteLabel = QStringLiteral("Hapus Akun");
} // namespace delete_account_dialog

// The two-step account deletion dialog: the word "HAPUS", then the
// password. One instance is one opening; its result is the password as
// typed, or none when the user cancelled at either step (or the dialog
// went away).
class DeleteAccountDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the profile page")
    Q_PROPERTY(QString confirmation READ confirmation WRITE setConfirmation NOTIFY changed)
    Q_PROPERTY(QString password READ password WRITE setPassword NOTIFY changed)
    Q_PROPERTY(bool passwordStep READ passwordStep NOTIFY changed)
    Q_PROPERTY(bool obscured READ obscured NOTIFY changed)
    Q_PROPERTY(bool wordOk READ wordOk NOTIFY changed)
    Q_PROPERTY(bool passwordOk READ passwordOk NOTIFY changed)
    Q_PROPERTY(bool finished READ finished NOTIFY closed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString confirmationWord READ confirmationWord CONSTANT)
    Q_PROPERTY(QString confirmText READ confirmText CONSTANT)
    Q_PROPERTY(QString typePrefix READ typePrefix CONSTANT)
    Q_PROPERTY(QString typeSuffix READ typeSuffix CONSTANT)
    Q_PROPERTY(QString passwordText READ passwordText CONSTANT)
    Q_PROPERTY(QString passwordLabel READ passwordLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString continueLabel READ continueLabel CONSTANT)
    Q_PROPERTY(QString deleteLabel READ deleteLabel CONSTANT)
public:
    explicit DeleteAccountDialogState(QObject* parent = nullptr);
    ~DeleteAccountDialogState() override;

    // The typed word, trimmed and in upper case, is "HAPUS".
    static bool wordOk(const QString& typed);

    QString confirmation() const { return confirmation_; }
    void setConfirmation(const QString& text);
    QString password() const { return password_; }
    void setPassword(const QString& text);
    bool passwordStep() const { return passwordStep_; }
    bool obscured() const { return obscured_; }
    bool wordOk() const { return wordOk(confirmation_); }
    bool passwordOk() const { return !password_.isEmpty(); }
    bool finished() const;
    QString title() const;
    QString confirmationWord() const { return delete_account_dialog::confirmationWord; }
    QString confirmText() const { return delete_account_dialog::confirmText; }
    QString typePrefix() const { return delete_account_dialog::typePrefix; }
    QString typeSuffix() const { return delete_account_dialog::typeSuffix; }
    QString passwordText() const { return delete_account_dialog::passwordText; }
    QString passwordLabel() const { return delete_account_dialog::passwordLabel; }
    QString cancelLabel() const { return delete_account_dialog::cancelLabel; }
    QString continueLabel() const { return delete_account_dialog::continueLabel; }
    QString deleteLabel() const { return delete_account_dialog::deleteLabel; }

    // "Lanjut": to the password step, only while the word is right.
    Q_INVOKABLE void proceed();
    // "Hapus Akun": ends with the password, only while one is typed.
    Q_INVOKABLE void submit();
    // "Batal" (either step) and Escape.
    Q_INVOKABLE void cancel();
    // The eye button.
    Q_INVOKABLE void toggleObscured();

    // The password, or none when cancelled.
    QCoro::Task<std::optional<QString>> result();

signals:
    void changed();
    void closed();

private:
    void finish(const std::optional<QString>& password);

    QString confirmation_;
    QString password_;
    bool passwordStep_ = false;
    bool obscured_ = true;
    std::shared_ptr<BottomSheetAnswer> answer_;
};
