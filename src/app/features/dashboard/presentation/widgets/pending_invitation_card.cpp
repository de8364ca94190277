#include "pending_invitation_card.h"

#include "features/dashboard/data/dashboard_rules.h"

#include "core/utils/initials.h"

#include <QMetaType>
#include <QUrl>

namespace pending_invitation_card {

namespace {

QString textOf(const QVariantMap& record, const QString& key)
{
    const QVariant value = record.value(key);
    if (!value.isValid() || value.isNull() || value.typeId() == QMetaType::Nullptr)
        return {};
    return value.toString();
}

bool has(const QVariantMap& record, const QString& key)
{
    const QVariant value = record.value(key);
    return value.isValid() && !value.isNull() && value.typeId() != QMetaType::Nullptr;
}

QString twoDigits(qint64 value)
{
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

} // namespace

QString formatDuration(std::chrono::milliseconds duration)
{
    if (duration.count() < 0)
        return QStringLiteral("00:00:00");
    const qint64 seconds = duration.count() / 1000;
    return twoDigits(seconds / 3600) + QLatin1Char(':') + twoDigits(seconds / 60 % 60) + QLatin1Char(':')
         + twoDigits(seconds % 60);
}

QString initialsOf(const QVariantMap& invitation)
{
    const QString name = has(invitation, QStringLiteral("invited_by_name"))
                             ? textOf(invitation, QStringLiteral("invited_by_name"))
                             : defaultInviter;
    return initials::of(name, initialsFallback);
}

} // namespace pending_invitation_card

using namespace std::chrono_literals;

PendingInvitationCardState::PendingInvitationCardState(Clock& clock, TimerScheduler& timers, QVariantMap invitation,
                                                       QObject* parent)
    : QObject(parent), clock_(clock), timers_(timers), invitation_(std::move(invitation))
{
    readExpiry();
}

PendingInvitationCardState::~PendingInvitationCardState() = default;

void PendingInvitationCardState::setInvitation(const QVariantMap& invitation)
{
    if (invitation == invitation_)
        return;
    invitation_ = invitation;
    emit invitationChanged();
    if (!stopped_)
        readExpiry();
}

QString PendingInvitationCardState::inviterName() const
{
    return pending_invitation_card::has(invitation_, QStringLiteral("invited_by_name"))
               ? pending_invitation_card::textOf(invitation_, QStringLiteral("invited_by_name"))
               : pending_invitation_card::defaultInviter;
}

QString PendingInvitationCardState::groupName() const
{
    return pending_invitation_card::has(invitation_, QStringLiteral("group_name"))
               ? pending_invitation_card::textOf(invitation_, QStringLiteral("group_name"))
               : pending_invitation_card::defaultGroup;
}

QString PendingInvitationCardState::pictureSource() const
{
    const QString text = pending_invitation_card::textOf(invitation_, QStringLiteral("invited_by_profile_picture"));
    if (text.isEmpty())
        return {};
    // A bare storage path names nothing that can be loaded: the initials show.
    const QUrl url(text);
    return url.isValid() && !url.scheme().isEmpty() && !url.isRelative() ? text : QString();
}

void PendingInvitationCardState::stop()
{
    stopped_ = true;
    if (timer_)
        timer_->stop();
}

void PendingInvitationCardState::readExpiry()
{
    const auto expiry = dashboard_rules::parseInstant(
        pending_invitation_card::textOf(invitation_, QStringLiteral("expires_at")));
    expiresAt_ = expiry ? expiry->toLocalTime() : clock_.now().toLocalTime();
    if (timer_)
        timer_->stop();
    updateTimeLeft();
}

void PendingInvitationCardState::updateTimeLeft()
{
    const std::chrono::milliseconds left{clock_.now().msecsTo(expiresAt_)};
    const bool soon = left.count() >= 0 && left < 2h;
    const bool changed = left != timeLeft_ || soon != isExpiringSoon_;
    timeLeft_ = left;
    isExpiringSoon_ = soon;
    if (changed)
        emit timeLeftChanged();
    if (isExpiringSoon_ && !timerRunning())
        startTimer();
}

void PendingInvitationCardState::startTimer()
{
    if (stopped_)
        return;
    if (!timer_) {
        timer_ = timers_.createTimer();
        timer_->setSingleShot(false);
        connect(timer_.get(), &AppTimer::timeout, this, &PendingInvitationCardState::tick);
    }
    timer_->stop();
    timer_->start(1s);
}

void PendingInvitationCardState::tick()
{
    if (stopped_)
        return;
    updateTimeLeft();
    if (timeLeft_.count() < 0 && timer_)
        timer_->stop();
}
