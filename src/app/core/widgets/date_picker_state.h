#pragma once

#include "core/realtime/shared_completion.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The date picker's state: the selectable range, the highlighted day, the
// month shown, and the Indonesian names the calendar reads. One instance is
// one opening of the picker: the caller awaits `result()`, which gives the
// chosen day, or none when the picker was cancelled or dismissed.
//
// The range is taken as given: a last date before the first date makes every
// day unselectable except the first one, which the highlight is held to.
class DatePickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QDate firstDate READ firstDate WRITE setFirstDate NOTIFY rangeChanged)
    Q_PROPERTY(QDate lastDate READ lastDate WRITE setLastDate NOTIFY rangeChanged)
    Q_PROPERTY(QDate initialDate READ initialDate WRITE setInitialDate NOTIFY initialDateChanged)
    Q_PROPERTY(QDate selectedDate READ selectedDate NOTIFY selectionChanged)
    Q_PROPERTY(int shownYear READ shownYear NOTIFY shownMonthChanged)
    // 0 for January, as MonthGrid counts.
    Q_PROPERTY(int shownMonth READ shownMonth NOTIFY shownMonthChanged)
    Q_PROPERTY(QString monthTitle READ monthTitle NOTIFY shownMonthChanged)
    Q_PROPERTY(QString selectedText READ selectedText NOTIFY selectionChanged)
    // year * 10000 + month (0 for January) * 100 + day of the highlighted day,
    // for the calendar's cells to compare with.
    Q_PROPERTY(int selectedKey READ selectedKey NOTIFY selectionChanged)
    Q_PROPERTY(bool canShowPrevious READ canShowPrevious NOTIFY shownMonthChanged)
    Q_PROPERTY(bool canShowNext READ canShowNext NOTIFY shownMonthChanged)
    Q_PROPERTY(bool finished READ isFinished NOTIFY closed)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)
    Q_PROPERTY(QString previousMonthLabel READ previousMonthLabel CONSTANT)
    Q_PROPERTY(QString nextMonthLabel READ nextMonthLabel CONSTANT)

public:
    explicit DatePickerState(QObject* parent = nullptr);
    DatePickerState(QDate first, QDate last, QDate initial, QObject* parent = nullptr);
    // A picker that goes before it ended counts as cancelled.
    ~DatePickerState() override;

    // The locale of the names and of the long form ("Senin, 5 Januari 2026").
    static QLocale locale();
    // The day clamped into [first, last]; an invalid day becomes the first.
    static QDate clamp(QDate day, QDate first, QDate last);
    // "Senin, 5 Januari 2026"; empty for an invalid date.
    Q_INVOKABLE static QString longForm(QDate day);

    QDate firstDate() const { return first_; }
    void setFirstDate(QDate date);
    QDate lastDate() const { return last_; }
    void setLastDate(QDate date);
    QDate initialDate() const { return initial_; }
    void setInitialDate(QDate date);

    QDate selectedDate() const { return selected_; }
    int shownYear() const { return shown_.year(); }
    int shownMonth() const { return shown_.month() - 1; }
    QString monthTitle() const;
    QString selectedText() const { return longForm(selected_); }
    int selectedKey() const { return selected_.year() * 10000 + (selected_.month() - 1) * 100 + selected_.day(); }
    bool canShowPrevious() const;
    bool canShowNext() const;
    bool isFinished() const { return finished_; }

    QString cancelLabel() const;
    QString confirmLabel() const;
    QString previousMonthLabel() const;
    QString nextMonthLabel() const;

    // A day of the calendar, by MonthGrid's numbers (month 0 for January).
    Q_INVOKABLE bool isSelectable(int year, int month, int day) const;
    // The long form of a calendar day, its accessible name.
    Q_INVOKABLE QString dayText(int year, int month, int day) const { return longForm(QDate(year, month + 1, day)); }
    // Highlights a selectable day; other days are ignored.
    Q_INVOKABLE void select(int year, int month, int day);
    Q_INVOKABLE void selectDate(QDate date) { select(date.year(), date.month() - 1, date.day()); }
    // Moves the highlight by days (arrow keys), held inside the range.
    Q_INVOKABLE void moveBy(int days);
    // Shows the previous or next month (the highlight stays where it is).
    Q_INVOKABLE void showMonth(int offset);

    // Ends the picker with the highlighted day, or with none. Only the first
    // ending counts.
    Q_INVOKABLE void accept();
    Q_INVOKABLE void cancel();

    // The chosen day, or none. Completes at once when the picker has ended.
    QCoro::Task<std::optional<QDate>> result();

signals:
    void rangeChanged();
    void initialDateChanged();
    void selectionChanged();
    void shownMonthChanged();
    void closed();

private:
    void applyInitial();
    void setSelected(QDate day);
    void setShown(QDate firstOfMonth);

    QDate first_;
    QDate last_;
    QDate initial_;
    QDate selected_;
    QDate shown_;  // the first day of the month shown
    bool finished_ = false;
    // Shared with the awaiting coroutines: they end well after this picker.
    SharedCompletion done_;
    std::shared_ptr<std::optional<QDate>> result_ = std::make_shared<std::optional<QDate>>();
};
