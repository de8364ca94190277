/*
 * Holds an hour and a minute until the picker is accepted or cancelled, and hands the outcome to
 * coroutines waiting in result(). Both endings raise finished_, emit closed and then complete
 * done_; only accept fills the shared result.
 */
#include "time_picker_state.h"


namespace {
// The remainder keeps the sign of a negative value, hence the added count: -1 % 24 is -1, plus 24
// is 23.
int wrap(int value, int count)
{
    return ((value % count) + count) % count;
}
} // namespace

TimePickerState::TimePickerState(QObject* parent) : TimePickerState(QTime(0, 0), QString(), parent) {}

TimePickerState::TimePickerState(QTime initial, QString helpText, QObject* parent)
    : QObject(parent), helpText_(std::move(helpText))
{
    // An invalid time leaves the picker at 00:00.
    if (initial.isValid()) {
        hour_ = initial.hour();
        minute_ = initial.minute();
    }
}

TimePickerState::~TimePickerState()
{
    cancel();
}

QString TimePickerState::format(QTime time)
{
    return QStringLiteral("%1:%2").arg(time.hour(), 2, 10, QLatin1Char('0')).arg(time.minute(), 2, 10, QLatin1Char('0'));
}

void TimePickerState::setHour(int hour)
{
    hour = wrap(hour, 24);
    if (finished_ || hour == hour_)
        return;
    hour_ = hour;
    emit timeChanged();
}

void TimePickerState::setMinute(int minute)
{
    minute = wrap(minute, 60);
    if (finished_ || minute == minute_)
        return;
    minute_ = minute;
    emit timeChanged();
}

void TimePickerState::setHelpText(const QString& text)
{
    if (text == helpText_)
        return;
    helpText_ = text;
    emit helpTextChanged();
}

void TimePickerState::accept()
{
    if (finished_)
        return;
    // Raised before closed() is emitted, so a handler that calls cancel() changes nothing.
    finished_ = true;
    *result_ = time();
    emit closed();
    done_.complete();
}

void TimePickerState::cancel()
{
    if (finished_)
        return;
    finished_ = true;
    emit closed();
    done_.complete();
}

QCoro::Task<std::optional<QTime>> TimePickerState::result()
{
    // Local copies, since the picker may be gone when the wait ends; no member may be used after
    // it.
    SharedCompletion done = done_;
    const std::shared_ptr<std::optional<QTime>> chosen = result_;
    co_await done;
    co_return std::optional<QTime>(*chosen);
}
