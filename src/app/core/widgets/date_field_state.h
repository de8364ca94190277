#pragma once

#include "date_picker_state.h"

#include <QCoro/QCoroTask>
#include <QDate>
#include <QObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

// A date field: its label, the chosen day or none, and the picker it opens.
// The owner (a screen state) keeps it and reads `date()`; `picked` and
// `cleared` tell it about the user's changes. A cancelled picker changes
// nothing.
class DateFieldState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString label READ label WRITE setLabel NOTIFY labelChanged)
    Q_PROPERTY(QDate date READ date WRITE setDate NOTIFY dateChanged)
    Q_PROPERTY(bool hasDate READ hasDate NOTIFY dateChanged)
    // The day in the long form ("Senin, 5 Januari 2026") or, with
    // `shortForm`, as "5 Jan 2026"; the label while empty.
    Q_PROPERTY(QString text READ text NOTIFY textChanged)
    Q_PROPERTY(QDate firstDate READ firstDate WRITE setFirstDate NOTIFY rangeChanged)
    Q_PROPERTY(QDate lastDate READ lastDate WRITE setLastDate NOTIFY rangeChanged)
    Q_PROPERTY(DatePickerState* picker READ picker NOTIFY pickerChanged)
    Q_PROPERTY(QString clearLabel READ clearLabel CONSTANT)

public:
    explicit DateFieldState(QObject* parent = nullptr);

    QString label() const { return label_; }
    void setLabel(const QString& label);
    QDate date() const { return date_; }
    void setDate(QDate date);
    bool hasDate() const { return date_.isValid(); }
    QString text() const;
    // Show the chosen day as "5 Jan 2026" instead of the long form.
    bool shortForm() const { return shortForm_; }
    void setShortForm(bool shortForm);
    QDate firstDate() const { return first_; }
    void setFirstDate(QDate date);
    QDate lastDate() const { return last_; }
    void setLastDate(QDate date);
    // The picker's initial day while the field is empty; today when invalid.
    void setInitialWhenEmpty(QDate date) { initialWhenEmpty_ = date; }
    QString clearLabel() const { return QStringLiteral("Hapus tanggal"); }

    // The picker while it is open, else null.
    DatePickerState* picker() const { return picker_; }

    // Opens the picker on the field's day (clamped into the range) unless it
    // is open already; the chosen day becomes the field's.
    Q_INVOKABLE void open();
    Q_INVOKABLE void clear();

signals:
    void labelChanged();
    void dateChanged();
    void textChanged();
    void rangeChanged();
    void pickerChanged();
    void picked(QDate date);
    void cleared();

private:
    QCoro::Task<> pick(QPointer<DatePickerState> picker);

    QString label_;
    QDate date_;
    QDate first_;
    QDate last_;
    QDate initialWhenEmpty_;
    bool shortForm_ = false;
    QPointer<DatePickerState> picker_;
};
