/*
 * Keeps one run of a calendar picker. Changes to the range or the initial day go through `clamp`
 * into the highlighted day, and the highlighted day pulls the shown month along, while paging the
 * month leaves the highlight alone. Accepting or cancelling sets a one-way flag, announces the end
 * and completes what the `result()` coroutines wait on. The chosen day sits in a shared optional,
 * so it can be read after the picker is gone.
 */
#include "date_picker_state.h"

#include <QLocale>
#include <QPointer>

namespace {
QDate firstOfMonth(QDate day)
{
    return QDate(day.year(), day.month(), 1);
}
} // namespace

DatePickerState::DatePickerState(QObject* parent) : DatePickerState(QDate(), QDate(), QDate(), parent) {}

DatePickerState::DatePickerState(QDate first, QDate last, QDate initial, QObject* parent)
    : QObject(parent), first_(first), last_(last), initial_(initial)
{
    applyInitial();
}

DatePickerState::~DatePickerState()
{
    // Releases coroutines still waiting on `result()` with no day. After an earlier `accept()` or
    // `cancel()` this does nothing.
    cancel();
}

QLocale DatePickerState::locale()
{
    return QLocale(QLocale::Indonesian, QLocale::Indonesia);
}

QDate DatePickerState::clamp(QDate day, QDate first, QDate last)
{
    if (!day.isValid())
        day = first.isValid() ? first : QDate::currentDate();
    // The lower bound is applied last, so it wins when the range is reversed. With first 10 May
    // and last 5 May, 7 May drops to 5 May and then rises to 10 May.
    if (last.isValid() && day > last)
        day = last;
    if (first.isValid() && day < first)
        day = first;
    return day;
}

QString DatePickerState::longForm(QDate day)
{
    return day.isValid() ? locale().toString(day, QStringLiteral("dddd, d MMMM yyyy")) : QString();
}

void DatePickerState::setFirstDate(QDate date)
{
    if (first_ == date)
        return;
    first_ = date;
    emit rangeChanged();
    applyInitial();
}

void DatePickerState::setLastDate(QDate date)
{
    if (last_ == date)
        return;
    last_ = date;
    emit rangeChanged();
    applyInitial();
}

void DatePickerState::setInitialDate(QDate date)
{
    if (initial_ == date)
        return;
    initial_ = date;
    emit initialDateChanged();
    applyInitial();
}

void DatePickerState::applyInitial()
{
    setSelected(clamp(initial_, first_, last_));
    // Sent even when the month is the same, because `canShowPrevious` and `canShowNext` depend on
    // the range and notify through this signal.
    emit shownMonthChanged();
}

void DatePickerState::setSelected(QDate day)
{
    // Compared with the month shown, not with the old highlight, so choosing the highlighted day
    // again after paging away brings its month back.
    const bool monthChanged = firstOfMonth(day) != shown_;
    if (day != selected_) {
        selected_ = day;
        emit selectionChanged();
    }
    if (monthChanged)
        setShown(firstOfMonth(day));
}

void DatePickerState::setShown(QDate month)
{
    if (month == shown_)
        return;
    shown_ = month;
    emit shownMonthChanged();
}

QString DatePickerState::monthTitle() const
{
    return locale().standaloneMonthName(shown_.month()) + u' ' + QString::number(shown_.year());
}

bool DatePickerState::canShowPrevious() const
{
    return !first_.isValid() || shown_ > firstOfMonth(first_);
}

bool DatePickerState::canShowNext() const
{
    // Both sides are first days of a month. With last on 15 March and March shown, 1 March < 1
    // March is false; comparing with 15 March itself would let April open.
    return !last_.isValid() || shown_ < firstOfMonth(last_);
}

QString DatePickerState::cancelLabel() const
{
    return QStringLiteral("Batal");
}

QString DatePickerState::confirmLabel() const
{
    return QStringLiteral("OK");
}

QString DatePickerState::previousMonthLabel() const
{
    return QStringLiteral("Bulan sebelumnya");
}

QString DatePickerState::nextMonthLabel() const
{
    return QStringLiteral("Bulan berikutnya");
}

bool DatePickerState::isSelectable(int year, int month, int day) const
{
    const QDate date(year, month + 1, day);
    if (!date.isValid())
        return false;
    if (first_.isValid() && date < first_)
        return false;
    // In a reversed range only the first day passes: with first 10 May and last 5 May, 10 May is
    // selectable and 11 May is not.
    if (last_.isValid() && date > last_)
        return date == first_;
    return true;
}

void DatePickerState::select(int year, int month, int day)
{
    if (!finished_ && isSelectable(year, month, day))
        setSelected(QDate(year, month + 1, day));
}

void DatePickerState::moveBy(int days)
{
    if (!finished_)
        setSelected(clamp(selected_.addDays(days), first_, last_));
}

void DatePickerState::showMonth(int offset)
{
    if ((offset < 0 && !canShowPrevious()) || (offset > 0 && !canShowNext()))
        return;
    setShown(shown_.addMonths(offset));
}

void DatePickerState::accept()
{
    if (finished_)
        return;
    // Set before `closed` goes out, so a handler that calls `accept()` or `cancel()` again returns
    // at once.
    finished_ = true;
    *result_ = selected_;
    emit closed();
    done_.complete();
}

void DatePickerState::cancel()
{
    if (finished_)
        return;
    finished_ = true;
    emit closed();
    done_.complete();
}

QCoro::Task<std::optional<QDate>> DatePickerState::result()
{
    // Both handles are copied into the coroutine frame, because the picker may be destroyed during
    // the wait. Touch no member after the `co_await`.
    SharedCompletion done = done_;
    const std::shared_ptr<std::optional<QDate>> chosen = result_;
    co_await done;
    co_return std::optional<QDate>(*chosen);
}
