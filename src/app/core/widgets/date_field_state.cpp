/*
 * Holds a date field's value, label and range, and runs its picker as a detached coroutine. open()
 * creates the picker, and pick() awaits the result, retires the picker and stores the day through
 * setDate(). Changes by code and by the user therefore raise the same change signals, with picked
 * and cleared added only for the picker and clear().
 */
#include "date_field_state.h"

#include "core/utils/async.h"

#include <QLocale>

DateFieldState::DateFieldState(QObject* parent) : QObject(parent) {}

QString DateFieldState::text() const
{
    if (!hasDate())
        return label_;
    if (shortForm_)
        return QLocale(QLocale::Indonesian, QLocale::Indonesia).toString(date_, QStringLiteral("d MMM yyyy"));
    return DatePickerState::longForm(date_);
}

void DateFieldState::setShortForm(bool shortForm)
{
    if (shortForm == shortForm_)
        return;
    shortForm_ = shortForm;
    emit textChanged();
}

void DateFieldState::setLabel(const QString& label)
{
    if (label == label_)
        return;
    label_ = label;
    emit labelChanged();
    // The text shows the label while no date is set, so it may have changed too.
    emit textChanged();
}

void DateFieldState::setDate(QDate date)
{
    if (date == date_)
        return;
    date_ = date;
    emit dateChanged();
    emit textChanged();
}

void DateFieldState::setFirstDate(QDate date)
{
    if (date == first_)
        return;
    first_ = date;
    emit rangeChanged();
}

void DateFieldState::setLastDate(QDate date)
{
    if (date == last_)
        return;
    last_ = date;
    emit rangeChanged();
}

void DateFieldState::open()
{
    if (picker_)
        return;
    // The field's own day comes first, then the configured initial day, then today.
    const QDate initial = date_.isValid() ? date_ : (initialWhenEmpty_.isValid() ? initialWhenEmpty_ : QDate::currentDate());
    picker_ = new DatePickerState(first_, last_, initial, this);
    emit pickerChanged();
    auto picking = pick(picker_);
    fireAndForget(std::move(picking), QStringLiteral("[DateField] picker failed: "));
}

void DateFieldState::clear()
{
    // Clearing an empty field stays silent, without a cleared signal.
    if (!date_.isValid())
        return;
    setDate(QDate());
    emit cleared();
}

QCoro::Task<> DateFieldState::pick(QPointer<DatePickerState> picker)
{
    // The field may be destroyed during the wait, so this guard is tested before any member is
    // used again.
    QPointer<DateFieldState> self(this);
    auto choosing = picker->result();
    const std::optional<QDate> chosen = co_await std::move(choosing);
    if (!self)
        co_return;
    // Detached before deletion, so observers let go of the picker and open() can create another.
    if (picker_ == picker) {
        picker_ = nullptr;
        emit pickerChanged();
    }
    if (picker)
        picker->deleteLater();
    // A cancelled picker gives no value. Choosing the same day again still emits picked, though
    // setDate() then signals nothing.
    if (chosen) {
        setDate(*chosen);
        emit picked(*chosen);
    }
}
