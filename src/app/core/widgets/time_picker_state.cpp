#include "time_picker_state.h"

#include <QCoroSignal>
#include <QPointer>

namespace {
int wrap(int value, int count)
{
    return ((value % count) + count) % count;
}
} // namespace

TimePickerState::TimePickerState(QObject* parent) : TimePickerState(QTime(0, 0), QString(), parent) {}

TimePickerState::TimePickerState(QTime initial, QString helpText, QObject* parent)
    : QObject(parent), helpText_(std::move(helpText))
{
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
    finished_ = true;
    result_ = time();
    emit closed();
}

void TimePickerState::cancel()
{
    if (finished_)
        return;
    finished_ = true;
    emit closed();
}

QCoro::Task<std::optional<QTime>> TimePickerState::result()
{
    QPointer<TimePickerState> self(this);
    if (!finished_)
        co_await qCoro(this, &TimePickerState::closed);
    if (!self)
        co_return std::nullopt;
    co_return std::optional<QTime>(self->result_);
}
