/*
 * Holds the texts and the screen state for inviting a member by phone number. QML writes phone and
 * message, calls checkPhoneNumber() and then sendInvitation(), and reads the outcome through
 * properties computed from three optionals. Those optionals are the shared state: a check fills
 * them, and editing the number or resetting the form takes the result away again. Everything
 * except the two text fields is announced by the single changed() signal, so code that touches a
 * result field or the checking flag must emit it.
 */
#pragma once

#include "core/navigation/app_routes.h"
#include "core/navigation/screen_state.h"
#include "core/network/http_client.h"

#include <QtQml/qqmlregistration.h>

#include <optional>

namespace add_member_screen {
inline const QString title = QStringLiteral("Tambah Anggota Baru");
inline const QString intro = QStringLiteral(
    "Masukkan nomor WhatsApp anggota baru atau pilih dari daftar kontak Anda untuk bergabung dengan grup TVL ini.");
inline const QString phoneLabel = QStringLiteral("Nomor WhatsApp");
inline const QString phoneHint = QStringLiteral("Contoh: 081234567890");
inline const QString emptyNumber = QStringLiteral("Silakan masukkan nomor WhatsApp terlebih dahulu.");
inline const QString checkFailed = QStringLiteral("Gagal memeriksa nomor WhatsApp.");
inline const QString inviteRefused = QStringLiteral("Anda tidak bisa mengundang anggota ke grup ini.");
inline const QString sendFailed = QStringLiteral("Gagal mengirim undangan.");
inline const QString sentInApp = QStringLiteral("Undangan berhasil dikirim dalam aplikasi!");
inline const QString linkNotReady =
    QStringLiteral("Tautan undangan belum siap. Silakan klik tombol panah terlebih dahulu.");
inline const QString registeredMessage = QStringLiteral(
    "Hai, mari bergabung dengan grup TVL kami untuk bersama-sama membaca Kitab Suci dan bertumbuh dalam iman bersama "
    "komunitas!");
// Put into message_ after a check finds no account; shareText() then adds the link and the warning
// below it.
inline const QString unregisteredMessage = QStringLiteral(
    "Halo! Aku ingin mengundangmu bergabung ke Tavelin,\n"
    "sebuah aplikasi untuk membaca Kitab Suci bersama-sama setiap hari.\n"
    "Yuk, download aplikasinya sekarang!");
// Used twice, in the card and in the shared text, so the preview and what is sent keep the same
// wording.
inline const QString linkIntro = QStringLiteral("Silahkan klik link berikut ini untuk bergabung:");
inline const QString cardWarning = QStringLiteral("*###!!! Jangan Ubah Isi Pesan Ini !!!###*");
// Closes the shared text. The card shows cardWarning instead, which differs in its capitals, so a
// change to one doesn't reach the other.
inline const QString shareWarning = QStringLiteral("*###!!! Jangan ubah isi pesan ini !!!###*");
inline const QString notRegistered = QStringLiteral("Nomor WhatsApp belum terdaftar di aplikasi TVL.");
inline const QString messageCaption = QStringLiteral("Pesan Undangan:");
inline const QString inviteLabel = QStringLiteral("Undang");

// The card's line for a registered number; without a name it names none.
QString registeredText(const std::optional<QString>& name);
// The text shared for a number without an account.
QString shareText(const QString& message, const QString& link);
} // namespace add_member_screen

// AddMemberScreen(groupId): checks a WhatsApp number and invites its owner,
// in the app for a number with an account, by a shared link otherwise.
class AddMemberScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString phone READ phone WRITE setPhone NOTIFY phoneChanged)
    Q_PROPERTY(QString message READ message WRITE setMessage NOTIFY messageChanged)
    Q_PROPERTY(bool isChecking READ isChecking NOTIFY changed)
    Q_PROPERTY(bool hasResult READ hasResult NOTIFY changed)
    Q_PROPERTY(bool isRegistered READ isRegistered NOTIFY changed)
    Q_PROPERTY(QString resultText READ resultText NOTIFY changed)
    Q_PROPERTY(QString inviteLink READ inviteLink NOTIFY changed)
    Q_PROPERTY(bool showsLink READ showsLink NOTIFY changed)
    Q_PROPERTY(QVariantMap texts READ texts CONSTANT)
public:
    AddMemberScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices, QString groupId,
                         QObject* parent = nullptr);
    ~AddMemberScreenState() override;

    QString phone() const { return phone_; }
    void setPhone(const QString& phone);
    QString message() const { return message_; }
    void setMessage(const QString& message);
    bool isChecking() const { return isChecking_; }
    // Tells "checked" apart from "not checked yet", which isRegistered() alone can't do because it
    // gives false for both.
    bool hasResult() const { return isRegistered_.has_value(); }
    bool isRegistered() const { return isRegistered_.value_or(false); }
    QString resultText() const;
    QString inviteLink() const { return inviteLink_.value_or(QString()); }
    // All three parts count: a check has finished, it found no account, and the server's reply
    // held a link.
    bool showsLink() const { return hasResult() && !isRegistered() && inviteLink_.has_value(); }
    QVariantMap texts() const;

    // The arrow button.
    Q_INVOKABLE void checkPhoneNumber();
    // "Undang".
    Q_INVOKABLE void sendInvitation();
    Q_INVOKABLE void close();

    // Not invokable from QML, which goes through checkPhoneNumber() and sendInvitation(); those
    // two hold the guards against empty input and a check already running.
    QCoro::Task<> check();
    QCoro::Task<> invite();

signals:
    void changed();
    void phoneChanged();
    void messageChanged();

private:
    void setChecking(bool checking);
    void resetForm();
    void showFloatingError(const QString& text);

    QString groupId_;
    HttpClient http_;
    QString phone_;
    QString message_;
    // Three states: empty before a check or after an edit, true for a number with an account,
    // false for one without.
    std::optional<bool> isRegistered_;
    std::optional<QString> registeredName_;
    // Set only for a number without an account, and still empty there if the reply had no link.
    std::optional<QString> inviteLink_;
    // True from the first step of check() until each of its exits; a path that left it set would
    // block all later checks.
    bool isChecking_ = false;
};
