#pragma once

#include "value_editor_host.h"

#include "core/models/list_model.h"
#include "core/navigation/screen_state.h"
#include "core/widgets/pull_to_refresh_controller.h"
#include "core/widgets/time_picker_state.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QTime>
#include <QtQml/qqmlregistration.h>

class SystemParameterApi;

namespace system_parameter_screen {
inline const QString title = QStringLiteral("Parameter Sistem");
inline const QString note =
    QStringLiteral("Pengaturan ini berlaku untuk seluruh sistem. Ketuk parameter untuk mengubah nilainya.");
inline const QString savedText = QStringLiteral("Parameter disimpan.");
inline const QString versionHint = QStringLiteral("1.0.15");
inline const QString emptyTextValue = QStringLiteral("–");

// `type` as text, "integer" when absent.
QString typeOf(const QJsonObject& record);
// `label`, else `key`.
QString labelOf(const QJsonObject& record);
// The value text of the first row (every type but "boolean").
QString displayValue(const QJsonObject& record);
// The line of a "text" parameter with a value; empty for the rest.
QString valueLine(const QJsonObject& record);
// "Diubah <time>[ oleh <who>]", empty when `updated_at` is not a time.
QString changedLine(const QJsonObject& record);
// Where the time picker opens for a "time" value: "07:5" → 07:05, "7" →
// 07:00, "" or unreadable → 09:00.
QTime initialTime(const QJsonValue& value);
// The editor dialog for a parameter of any type but "boolean" and "time".
ValueEditorHost::Request editorRequest(const QJsonObject& record);
// The value an editor's text saves: a text for "text" and "version", an
// integer otherwise; none when an integer cannot be read (nothing is sent).
std::optional<QJsonValue> valueFromEditor(const QString& type, const QString& text);
} // namespace system_parameter_screen

// One parameter as its card shows it.
struct SystemParameterRow
{
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString label MEMBER label)
    Q_PROPERTY(bool isBoolean MEMBER isBoolean)
    Q_PROPERTY(bool isOn MEMBER isOn)
    Q_PROPERTY(QString displayValue MEMBER displayValue)
    Q_PROPERTY(QString valueLine MEMBER valueLine)
    Q_PROPERTY(QString description MEMBER description)
    Q_PROPERTY(QString changedLine MEMBER changedLine)
public:
    QString key;
    QString label;
    bool isBoolean = false;
    bool isOn = false;
    QString displayValue;
    QString valueLine;
    QString description;
    QString changedLine;

    static SystemParameterRow of(const QJsonObject& record);
};

// The developers' page of system parameters: the list, pulled down to load
// again, and the editing of one parameter by its type (a switch, the time
// picker or the one-field editor), saved at once.
class SystemParameterScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(bool isLoading READ isLoading NOTIFY isLoadingChanged)
    Q_PROPERTY(QString error READ error NOTIFY errorChanged)
    Q_PROPERTY(ListModelBase* items READ items CONSTANT)
    Q_PROPERTY(ValueEditorHost* editor READ editor CONSTANT)
    Q_PROPERTY(TimePickerState* timePicker READ timePicker NOTIFY timePickerChanged)
    Q_PROPERTY(PullToRefreshController* refresher READ refresher CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString note READ note CONSTANT)
public:
    SystemParameterScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices,
                               QObject* parent = nullptr);
    ~SystemParameterScreenState() override;

    bool isLoading() const { return loading_; }
    QString error() const { return error_; }
    ListModelBase* items() { return &items_; }
    ValueEditorHost* editor() { return &editor_; }
    TimePickerState* timePicker() const { return timePicker_; }
    PullToRefreshController* refresher() { return &refresher_; }
    QString title() const { return system_parameter_screen::title; }
    QString note() const { return system_parameter_screen::note; }
    const QList<QJsonObject>& records() const { return records_; }

    // A tap on a card or on a boolean's switch.
    Q_INVOKABLE void edit(int index);

    QCoro::Task<> load();
    QCoro::Task<> editRecord(QJsonObject record);
    QCoro::Task<> save(QJsonObject record, QJsonValue value);

signals:
    void isLoadingChanged();
    void errorChanged();
    void timePickerChanged();

private:
    void setLoading(bool loading);
    void setError(const QString& error);
    void show(QList<QJsonObject> records);

    SystemParameterApi& api_;
    ListModel<SystemParameterRow> items_{[](const SystemParameterRow& row) { return row.key; }};
    ValueEditorHost editor_;
    PullToRefreshController refresher_;
    QPointer<TimePickerState> timePicker_;
    QList<QJsonObject> records_;
    bool loading_ = true;
    QString error_;
};
