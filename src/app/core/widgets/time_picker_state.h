#pragma once

#include "core/realtime/shared_completion.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <QTime>
#include <QtQml/qqmlregistration.h>

#include <optional>

// The 24-hour time picker's state: hour and minute, the caller's help text,
// and the awaitable result (none when cancelled or dismissed). One instance
// is one opening of the picker.
class TimePickerState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(int hour READ hour WRITE setHour NOTIFY timeChanged)
    Q_PROPERTY(int minute READ minute WRITE setMinute NOTIFY timeChanged)
    Q_PROPERTY(QString text READ text NOTIFY timeChanged)
    Q_PROPERTY(QString helpText READ helpText WRITE setHelpText NOTIFY helpTextChanged)
    Q_PROPERTY(bool finished READ isFinished NOTIFY closed)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString confirmLabel READ confirmLabel CONSTANT)
    Q_PROPERTY(QString hourLabel READ hourLabel CONSTANT)
    Q_PROPERTY(QString minuteLabel READ minuteLabel CONSTANT)

public:
    explicit TimePickerState(QObject* parent = nullptr);
    TimePickerState(QTime initial, QString helpText, QObject* parent = nullptr);
    // A picker that goes before it ended counts as cancelled.
    ~TimePickerState() override;

    // "07:05": hour and minute with two digits each.
    static QString format(QTime time);

    int hour() const { return hour_; }
    // Hours wrap around the day (24 → 0, -1 → 23), minutes around the hour.
    void setHour(int hour);
    int minute() const { return minute_; }
    void setMinute(int minute);
    QTime time() const { return QTime(hour_, minute_); }
    QString text() const { return format(time()); }
    QString helpText() const { return helpText_; }
    void setHelpText(const QString& text);
    bool isFinished() const { return finished_; }

    QString cancelLabel() const { return QStringLiteral("Batal"); }
    QString confirmLabel() const { return QStringLiteral("Simpan"); }
    QString hourLabel() const { return QStringLiteral("Jam"); }
    QString minuteLabel() const { return QStringLiteral("Menit"); }

    // Only the first ending counts.
    Q_INVOKABLE void accept();
    Q_INVOKABLE void cancel();

    // The chosen time, or none. Completes at once when the picker has ended.
    QCoro::Task<std::optional<QTime>> result();

signals:
    void timeChanged();
    void helpTextChanged();
    void closed();

private:
    int hour_ = 0;
    int minute_ = 0;
    QString helpText_;
    bool finished_ = false;
    // Shared with the awaiting coroutines: they end well after this picker.
    SharedCompletion done_;
    std::shared_ptr<std::optional<QTime>> result_ = std::make_shared<std::optional<QTime>>();
};
