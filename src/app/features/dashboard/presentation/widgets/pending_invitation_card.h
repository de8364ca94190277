#pragma once

#include "core/utils/clock.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <chrono>
#include <memory>

namespace pending_invitation_card {
inline const QString defaultInviter = QStringLiteral("Pengguna TVL");
inline const QString defaultGroup = QStringLiteral("Grup TVL");
inline const QString initialsFallback = QStringLiteral("TVL");
inline const QString invitesText = QStringLiteral("mengundang Anda bergabung ke");
inline const QString expiringPrefix = QStringLiteral("Segera berakhir dalam: ");

// "01:05:09": whole hours (not wrapped at 24), minutes and seconds, two
// digits each; "00:00:00" for a negative duration.
QString formatDuration(std::chrono::milliseconds duration);
// The inviter's initials: the first letters of the first two words of the
// name ("Pengguna TVL" when none), upper-cased; "TVL" for a blank name.
QString initialsOf(const QVariantMap& invitation);
} // namespace pending_invitation_card

// One pending invitation on the home page: who invited the user to which
// group and, while less than two hours are left, a countdown that a
// one-second timer keeps current. The expiry is read when the card is made
// and again whenever the card is handed another record; an `expires_at`
// that is absent or not a date-time counts as running out at that moment.
// The timer stops once the time left turns negative.
class PendingInvitationCardState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the home page")
    Q_PROPERTY(QVariantMap invitation READ invitation NOTIFY invitationChanged)
    Q_PROPERTY(QString inviterName READ inviterName NOTIFY invitationChanged)
    Q_PROPERTY(QString groupName READ groupName NOTIFY invitationChanged)
    Q_PROPERTY(QString initials READ initials NOTIFY invitationChanged)
    Q_PROPERTY(QString pictureSource READ pictureSource NOTIFY invitationChanged)
    Q_PROPERTY(bool isExpiringSoon READ isExpiringSoon NOTIFY timeLeftChanged)
    Q_PROPERTY(QString timeLeftText READ timeLeftText NOTIFY timeLeftChanged)
    Q_PROPERTY(QString invitesText READ invitesText CONSTANT)
    Q_PROPERTY(QString expiringPrefix READ expiringPrefix CONSTANT)
public:
    PendingInvitationCardState(Clock& clock, TimerScheduler& timers, QVariantMap invitation, QObject* parent = nullptr);
    ~PendingInvitationCardState() override;

    QVariantMap invitation() const { return invitation_; }
    // Hands the card a record; another record than the one it holds is read
    // anew, its expiry included.
    void setInvitation(const QVariantMap& invitation);

    QString inviterName() const;
    QString groupName() const;
    QString initials() const { return pending_invitation_card::initialsOf(invitation_); }
    // The picture's address when it names one; "" shows the initials.
    QString pictureSource() const;
    bool isExpiringSoon() const { return isExpiringSoon_; }
    std::chrono::milliseconds timeLeft() const { return timeLeft_; }
    QString timeLeftText() const { return pending_invitation_card::formatDuration(timeLeft_); }
    QString invitesText() const { return pending_invitation_card::invitesText; }
    QString expiringPrefix() const { return pending_invitation_card::expiringPrefix; }
    bool timerRunning() const { return timer_ && timer_->isActive(); }

    // The card left the page: its timer stops for good.
    void stop();

signals:
    void invitationChanged();
    void timeLeftChanged();
    // The user chose the card.
    void tapped();

public slots:
    void tap() { emit tapped(); }

private:
    void readExpiry();
    void updateTimeLeft();
    void startTimer();
    void tick();

    Clock& clock_;
    TimerScheduler& timers_;
    QVariantMap invitation_;
    std::unique_ptr<AppTimer> timer_;
    QDateTime expiresAt_;
    std::chrono::milliseconds timeLeft_{0};
    bool isExpiringSoon_ = false;
    bool stopped_ = false;
};
