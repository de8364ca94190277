/*
 * Holds at most one notice and a single-shot timer: show replaces the notice and starts the time
 * anew, and the timeout ends in hideCurrent.
 */
#include "qml_notice_area.h"

#include "core/utils/clock.h"

QmlNoticeArea::QmlNoticeArea(TimerScheduler& timers, QObject* parent)
    : QObject(parent), timers_(timers), timer_(timers_.createTimer())
{
    timer_->setSingleShot(true);
    connect(timer_.get(), &AppTimer::timeout, this, &QmlNoticeArea::hideCurrent);
}

QmlNoticeArea::~QmlNoticeArea() = default;

void QmlNoticeArea::show(Notice notice)
{
    current_ = std::move(notice);
    timer_->start(current_->duration);
    emit currentChanged();
}

void QmlNoticeArea::hideCurrent()
{
    if (!current_)
        return;
    timer_->stop();
    current_.reset();
    emit currentChanged();
}

void QmlNoticeArea::triggerAction()
{
    if (!current_ || !current_->action)
        return;
    // The action may show another notice; this one goes first.
    auto onPressed = current_->action->onPressed;
    // Resets current_ and with it the stored action, which is why onPressed was copied out first.
    hideCurrent();
    if (onPressed)
        onPressed();
}
