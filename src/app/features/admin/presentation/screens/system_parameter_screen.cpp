/*
 * Turns system parameter records into card texts and runs the screen that loads, edits and saves
 * them. A load stores the records and builds one row for each in the same order, so the index a
 * card passes to edit finds its record. That record's type then selects the switch, the time
 * picker or the one-field editor. A chosen value goes to save, whose reply is a full list that
 * replaces the old one through the same path as a load. Failures of type AppException end as text
 * on the page after a load, or as a notice after a save.
 */
#include "system_parameter_screen.h"

#include "features/admin/data/admin_dates.h"
#include "features/admin/data/system_parameter_api.h"

#include "core/di/provider_container.h"
#include "core/navigation/notice_area.h"
#include "core/network/reply_envelope.h"
#include "core/widgets/time_picker_state.h"

using namespace Qt::StringLiterals;

namespace system_parameter_screen {

namespace {

// A value asText cannot turn into text becomes the literal "null", where optionalText gives an
// empty string for the same case. Use this one for the value and its bounds, and optionalText for
// fields that may be left out.
QString textOf(const QJsonValue& value)
{
    return reply_envelope::asText(value).value_or(u"null"_s);
}

QString optionalText(const QJsonObject& record, const QString& key)
{
    return reply_envelope::asText(record.value(key)).value_or(QString());
}

} // namespace

QString typeOf(const QJsonObject& record)
{
    return reply_envelope::asText(record.value(u"type"_s)).value_or(u"integer"_s);
}

QString labelOf(const QJsonObject& record)
{
    if (auto label = reply_envelope::asText(record.value(u"label"_s)))
        return *label;
    return optionalText(record, u"key"_s);
}

// A version is returned untouched, without unit or trimming. A text parameter gives only the dash
// when blank and nothing otherwise, since valueLine then carries the text. Other types join value
// and unit: 30 with unit "menit" gives "30 menit", and the outer trim drops the space left when
// there is no unit.
QString displayValue(const QJsonObject& record)
{
    const QString type = typeOf(record);
    const QJsonValue value = record.value(u"value"_s);
    if (type == u"version"_s)
        return textOf(value);
    if (type == u"text"_s)
        return textOf(value).trimmed().isEmpty() ? emptyTextValue : QString();
    return (textOf(value) + u' ' + optionalText(record, u"unit"_s)).trimmed();
}

QString valueLine(const QJsonObject& record)
{
    if (typeOf(record) != u"text"_s)
        return {};
    const QString value = textOf(record.value(u"value"_s));
    return value.trimmed().isEmpty() ? QString() : value;
}

// The author is added only after the time has parsed, so a record with `updated_by` but no
// readable `updated_at` gives no line at all.
QString changedLine(const QJsonObject& record)
{
    const auto changed = admin_dates::parse(optionalText(record, u"updated_at"_s));
    if (!changed)
        return {};
    QString line = u"Diubah "_s + admin_dates::format(*changed);
    if (auto who = reply_envelope::asText(record.value(u"updated_by"_s)))
        line += u" oleh "_s + *who;
    return line;
}

// Hour and minute fall back separately: "ab:30" gives 09:30 and "8:xx" gives 08:00.
QTime initialTime(const QJsonValue& value)
{
    const QStringList pieces = textOf(value).split(u':');
    bool hourOk = false;
    int hour = pieces.value(0).toInt(&hourOk);
    if (!hourOk)
        hour = 9;
    bool minuteOk = false;
    int minute = pieces.size() > 1 ? pieces.at(1).toInt(&minuteOk) : 0;
    if (!minuteOk)
        minute = 0;
    // C++ keeps the sign of a negative remainder, so 24 or 60 is added before the second modulo.
    // Hour -1 becomes 23, hour 25 becomes 1 and minute 75 becomes 15, which keeps QTime valid for
    // numbers outside the clock.
    return QTime(((hour % 24) + 24) % 24, ((minute % 60) + 60) % 60);
}

ValueEditorHost::Request editorRequest(const QJsonObject& record)
{
    const QString type = typeOf(record);
    const QString unit = optionalText(record, u"unit"_s);
    ValueEditorHost::Request request;
    request.title = labelOf(record);
    request.text = textOf(record.value(u"value"_s));
    request.suffix = unit;
    // The range line needs both bounds. With min 1, max 60 and unit "menit" it reads "Nilai 1 – 60
    // menit"; with one bound missing it stays empty.
    if (record.contains(u"min"_s) && record.contains(u"max"_s)) {
        request.belowText = u"Nilai "_s + textOf(record.value(u"min"_s)) + u" – "_s + textOf(record.value(u"max"_s))
            + u' ' + unit;
    }
    if (type == u"text"_s) {
        request.kind = ValueEditorHost::Kind::Text;
        request.lines = 4;
        request.hint = optionalText(record, u"description"_s);
    } else if (type == u"version"_s) {
        request.kind = ValueEditorHost::Kind::Version;
        request.hint = versionHint;
    } else {
        // Unknown types land here too, which matches valueFromEditor reading them as integers.
        request.kind = ValueEditorHost::Kind::Digits;
    }
    return request;
}

// An empty text is a valid value for "text" and "version", but means no value for an integer.
// toLongLong also fails on digits beyond the 64-bit range, so such an input gives none instead of
// a wrapped number.
std::optional<QJsonValue> valueFromEditor(const QString& type, const QString& text)
{
    if (type == u"text"_s || type == u"version"_s)
        return QJsonValue(text);
    if (text.isEmpty())
        return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return QJsonValue(number);
}

} // namespace system_parameter_screen

SystemParameterRow SystemParameterRow::of(const QJsonObject& record)
{
    namespace screen = system_parameter_screen;
    SystemParameterRow row;
    row.key = reply_envelope::asText(record.value(u"key"_s)).value_or(QString());
    row.label = screen::labelOf(record);
    row.isBoolean = screen::typeOf(record) == u"boolean"_s;
    // Only a JSON true counts as on; the text "true" or the number 1 shows as off. editRecord uses
    // the same test, so a tap flips what the card shows.
    row.isOn = record.value(u"value"_s) == QJsonValue(true);
    row.displayValue = row.isBoolean ? QString() : screen::displayValue(record);
    row.valueLine = screen::valueLine(record);
    row.description = reply_envelope::asText(record.value(u"description"_s)).value_or(QString());
    row.changedLine = screen::changedLine(record);
    return row;
}

namespace {

// Cuts the first "Exception: " (11 characters) wherever it stands and keeps the text around it:
// "Exception: gagal" becomes "gagal". A text without it is returned as it came.
QString withoutExceptionPrefix(QString text)
{
    const qsizetype at = text.indexOf(u"Exception: "_s);
    if (at >= 0)
        text.remove(at, 11);
    return text;
}

} // namespace

SystemParameterScreenState::SystemParameterScreenState(ProviderContainer& container, Navigator& navigator,
                                                       NoticeArea& notices, QObject* parent)
    : ScreenState(container, navigator, notices, parent),
      api_(container.read(system_parameter_api::systemParameterApiProvider))
{
    items_.setParent(this);
    refresher_.setAction([this] { return load(); });
    // loading_ starts as true, so the first setLoading(true) returns early and would not disable
    // the refresher. It is done here, before the first load is launched.
    refresher_.setEnabled(false);
    launch(load());
}

SystemParameterScreenState::~SystemParameterScreenState() = default;

void SystemParameterScreenState::setLoading(bool loading)
{
    if (loading_ == loading)
        return;
    loading_ = loading;
    refresher_.setEnabled(!loading);
    emit isLoadingChanged();
}

void SystemParameterScreenState::setError(const QString& error)
{
    if (error_ == error)
        return;
    error_ = error;
    emit errorChanged();
}

// records_ and the rows must change together and keep the same order, because edit uses a row's
// index on records_.
void SystemParameterScreenState::show(QList<QJsonObject> records)
{
    records_ = std::move(records);
    QList<SystemParameterRow> rows;
    for (const QJsonObject& record : std::as_const(records_))
        rows << SystemParameterRow::of(record);
    // Keys may repeat or be missing: the model is reset as a whole.
    items_.reset(std::move(rows));
}

QCoro::Task<> SystemParameterScreenState::load()
{
    setLoading(true);
    setError(QString());
    QString failure;
    bool failed = false;
    try {
        auto listing = api_.list();
        QList<QJsonObject> records = co_await guarded(listing);
        show(std::move(records));
    } catch (const AppException& e) {
        // The handler only keeps the message; the page is updated further down, once mounted() has
        // been checked. A failed load leaves the earlier records and rows in place, with the error
        // beside them.
        failed = true;
        failure = e.message();
    }
    if (!mounted())
        co_return;
    if (failed)
        setError(withoutExceptionPrefix(failure));
    setLoading(false);
}

void SystemParameterScreenState::edit(int index)
{
    if (index < 0 || index >= records_.size())
        return;
    // editRecord takes its record by value, so a reload that replaces records_ while a dialog is
    // open does not change the record being edited.
    launch(editRecord(records_.at(index)));
}

QCoro::Task<> SystemParameterScreenState::editRecord(QJsonObject record)
{
    using namespace system_parameter_screen;
    const QString type = typeOf(record);
    if (type == u"boolean"_s) {
        // Whatever is not JSON true is saved as true, so a missing or null value turns on with the
        // first tap.
        const bool on = record.value(u"value"_s) == QJsonValue(true);
        auto saving = save(record, QJsonValue(!on));
        co_await std::move(saving);
        co_return;
    }
    if (type == u"time"_s) {
        auto* picker = new TimePickerState(initialTime(record.value(u"value"_s)), labelOf(record), this);
        // One picker is shown at a time. The earlier one is cancelled before timePicker_ is
        // replaced, so its own editRecord call is not left waiting.
        if (timePicker_)
            timePicker_->cancel();
        timePicker_ = picker;
        emit timePickerChanged();
        auto choosing = picker->result();
        const std::optional<QTime> chosen = co_await guarded(choosing);
        // A newer call may have put its own picker here by now, and an older call must not clear
        // it.
        if (timePicker_ == picker) {
            timePicker_ = nullptr;
            emit timePickerChanged();
        }
        // Deletion waits for the event loop, so a picker call still on the stack can finish. The
        // screen is the picker's parent and frees it if this point is not reached.
        picker->deleteLater();
        if (!chosen)
            co_return;
        auto saving = save(record, QJsonValue(TimePickerState::format(*chosen)));
        co_await std::move(saving);
        co_return;
    }
    auto asking = editor_.ask(editorRequest(record));
    const std::optional<QString> answer = co_await guarded(asking);
    if (!answer)
        co_return;
    // None means the text is no integer; the edit then ends without a request or a notice.
    const std::optional<QJsonValue> value = valueFromEditor(type, *answer);
    if (!value)
        co_return;
    auto saving = save(record, *value);
    co_await std::move(saving);
}

QCoro::Task<> SystemParameterScreenState::save(QJsonObject record, QJsonValue value)
{
    const QString key = reply_envelope::asText(record.value(u"key"_s)).value_or(QString());
    QString failure;
    bool failed = false;
    try {
        auto updating = api_.update(key, value);
        QList<QJsonObject> records = co_await guarded(updating);
        // The rows are rebuilt from the reply, not from the value sent, so the cards show what the
        // server returned. On failure they stay as they were.
        show(std::move(records));
    } catch (const AppException& e) {
        failed = true;
        failure = e.message();
    }
    if (!mounted())
        co_return;
    notices().show(Notice{.text = failed ? withoutExceptionPrefix(failure) : system_parameter_screen::savedText});
}
