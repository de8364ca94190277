#pragma once

#include "auth_state.h"

#include "core/di/provider_container.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>

#include <QCoro/QCoroTask>

class AuthRepository;
class AuthTokenStorage;
class SessionManager;

// The authentication state of the process. Every sign-in screen calls it:
// it checks the input, marks itself busy, calls the repository and records
// the outcome. Operations return true on success and false on any failure
// (the text is then in `state().error`); none throws. A session end empties
// the signed-in user, so no later sign-in shows the previous user.
class AuthNotifier : public QObject
{
    Q_OBJECT
public:
    // `sessionEvents`: the session manager whose "session ended" signal
    // empties the signed-in user (none in tests that do not need it).
    AuthNotifier(std::shared_ptr<AuthRepository> repository, SessionManager* sessionEvents = nullptr,
                 QObject* parent = nullptr);
    ~AuthNotifier() override;

    const AuthState& state() const { return state_; }
    AuthRepository& repository() { return *repository_; }

    QCoro::Task<bool> requestOtp(QString phone);
    QCoro::Task<bool> login(QString phone, QString password);
    // `register` is a reserved word in C++.
    QCoro::Task<bool> registerUser(QString name, QString phone);
    QCoro::Task<bool> verifyOtp(QString phone, QString code);
    QCoro::Task<bool> setPassword(QString password, QString confirmation, QString token);
    QCoro::Task<bool> deleteProfilePicture();
    QCoro::Task<bool> uploadProfilePicture(QString path);

    // After the profile or the phone change saved on the server: renames the
    // signed-in user of this run; nothing when there is none.
    void updateUserInfo(QString name, QString phone, std::optional<QString> profilePicture = std::nullopt);

signals:
    void stateChanged();

private:
    // Which failure details an operation keeps in the state, and its text
    // for a failure that is not the server's.
    struct Tracking
    {
        bool errorCode = false;
        bool retryAfter = false;
        QString otherFailureText = {};
    };
    // The shape every operation shares once its input is checked: busy, the
    // repository call, then the outcome recorded (the signed-in user when
    // the call gives one). `call(repository)` makes the call's task.
    template <class Call>
    QCoro::Task<bool> run(Tracking tracking, Call call);

    void update(const AuthState::Changes& changes);
    void setState(AuthState state);

    std::shared_ptr<AuthRepository> repository_;
    AuthState state_;
};

// The app-wide role of the user: the role of the user signed in during this
// run, else the stored role, else "member". Read again when that signed-in
// role changes, when a session ends, and on refresh() (a sign-in that stored
// a session without the state holder, such as the WhatsApp verification).
class CurrentUserRole : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString role READ roleText NOTIFY changed)
    Q_PROPERTY(bool loading READ isLoading NOTIFY changed)
public:
    CurrentUserRole(std::shared_ptr<AuthNotifier> auth, std::shared_ptr<AuthTokenStorage> storage,
                    SessionManager* sessionEvents = nullptr, QObject* parent = nullptr);
    ~CurrentUserRole() override;

    // None while the role is being read.
    std::optional<QString> value() const { return value_; }
    bool isLoading() const { return !value_.has_value(); }
    QString roleText() const { return value_.value_or(QString()); }

    // The role, once read.
    QCoro::Task<QString> role();
    void refresh();

signals:
    void changed();

private:
    QCoro::Task<> read(int generation);

    std::shared_ptr<AuthNotifier> auth_;
    std::shared_ptr<AuthTokenStorage> storage_;
    std::optional<QString> watchedRole_;
    std::optional<QString> value_;
    int generation_ = 0;
};

namespace auth_provider {

inline const QString phoneRequiredText = QStringLiteral("Masukkan nomor WhatsApp Anda.");
inline const QString passwordRequiredText = QStringLiteral("Masukkan password Anda.");
inline const QString nameRequiredText = QStringLiteral("Masukkan Nama Lengkap Anda.");
inline const QString registerPhoneRequiredText = QStringLiteral("Masukkan Nomor WhatsApp Anda.");
inline const QString phoneMissingText = QStringLiteral("Nomor telepon tidak ditemukan.");
inline const QString otpLengthText = QStringLiteral("Masukkan 4 digit kode OTP.");
inline const QString passwordLengthText = QStringLiteral("Password minimal harus 6 karakter.");
inline const QString passwordMismatchText = QStringLiteral("Password dan konfirmasi password tidak cocok.");
inline const QString genericText = QStringLiteral("Terjadi kesalahan. Silakan coba lagi.");
inline const QString setPasswordFailedText = QStringLiteral("Terjadi kesalahan saat menyimpan password. Silakan coba lagi.");
inline const QString deletePictureFailedText = QStringLiteral("Terjadi kesalahan saat menghapus foto profil.");
inline const QString uploadPictureFailedText = QStringLiteral("Terjadi kesalahan saat mengunggah foto profil.");

extern const Provider<AuthRepository> authRepositoryProvider;
extern const Provider<AuthNotifier> authProvider;
extern const Provider<CurrentUserRole> currentUserRoleProvider;

} // namespace auth_provider
