#pragma once

#include "core/utils/app_exception.h"

#include <QDate>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <memory>
#include <optional>

// A reply of the readings endpoint (or a pending entry) that does not have the
// shape the client relies on. Callers show their own failure text.
class ReadingFormatException : public AppException
{
public:
    using AppException::AppException;
    ~ReadingFormatException() override;
};

// One reading of a group: an introduction ("kata pengantar") or one menu day
// with its parts, as a string-keyed record with the keys of the readings reply
// ("is_kata_pengantar", "id", "title", "icon", "days_before", "has_prologue",
// "prologue_text", "menu_text", "day", "order", "parts", "start_id", "end_id",
// "opened_at", "attended_at", "pending_before").
//
// An item has one owner list (the readings page) and is handed to the reading
// detail as the same object, never as a copy: what the detail writes
// ("opened_at") is what the list shows afterwards. Hence items live behind a
// shared pointer and cannot be copied.
class ReadingItem
{
public:
    using Ptr = std::shared_ptr<ReadingItem>;

    static Ptr create(QVariantMap data = {});
    // The item of the introduction `record` at position `order` of
    // "kata_pengantars". Throws ReadingFormatException when "days_before" is
    // present, not null and not an integer.
    static Ptr fromIntroduction(const QVariantMap& record, int order);
    // The item of one menu day from its parts (menu readings, in reply order;
    // not empty): the first part's keys, the menu texts of all parts, and
    // "has_prologue" true when any part has one.
    static Ptr fromDay(const QVariantList& parts);

    ReadingItem(const ReadingItem&) = delete;
    ReadingItem& operator=(const ReadingItem&) = delete;

    const QVariantMap& data() const { return data_; }
    QVariant value(const QString& key) const { return data_.value(key); }
    void setValue(const QString& key, const QVariant& value) { data_.insert(key, value); }

    bool isIntroduction() const;
    // "parts" as a list of records; empty when absent or not a list.
    QVariantList parts() const;
    // "parts" is present and a list (possibly empty).
    bool hasPartsKey() const;

    // The reading's id for the server and its attendance time: those of
    // parts[0] when "parts" is a non-empty list, otherwise the item's own.
    QVariant serverId() const;
    QVariant attendedAt() const;
    // Any part with a non-null "opened_at" / "attended_at" (without parts:
    // the item's own).
    bool isOpened() const;
    bool isAttended() const;
    // Writes "opened_at" into every part, or into the item when it has none.
    void markOpened(const QString& isoTime);

    // "kata_pengantar:" or "daily:" followed by the id of the first part.
    QString pendingKey() const;
    // Takes "pending_before" from the reply's map when the value under this
    // item's key is a list.
    void attachPendingBefore(const QVariantMap& pendingBefore);
    // Sets "has_opened" true in every pending entry (a map) of `type` whose id,
    // as text, is in `ids`.
    void markPendingOpened(const QString& type, const QStringList& ids);
    // The ids, as text, of the parts (the item's own without parts).
    QStringList partIds() const;

    // True for a closing value {"open_reading": {"type", "id"}} that names this
    // reading: same kind, and one of its parts (the item itself when it has no
    // "parts" key; never with an empty list) has the id.
    bool matchesOpenReading(const QString& type, const QVariant& id) const;

private:
    explicit ReadingItem(QVariantMap data) : data_(std::move(data)) {}
    QVariantMap firstPart() const;

    QVariantMap data_;
};

namespace reading_item {

// An id as text, for comparisons: ids may arrive as numbers or texts.
QString idText(const QVariant& id);

// The readings of a group from the readings reply: one item per introduction
// and one per menu day (menu readings grouped by "day"; without one, day 9999),
// sorted by "day" (absent: 9999) and then "order" (absent: 0), each with its
// "pending_before". Throws ReadingFormatException when a "day" or
// "days_before" is present but not an integer, or a record is not an object.
QList<ReadingItem::Ptr> buildReadingItems(const QJsonObject& reply);

// The first item that a closing {"open_reading": ...} names, or none.
ReadingItem::Ptr findOpenReading(const QList<ReadingItem::Ptr>& items, const QString& type, const QVariant& id);

// The group's "start_date" as a local calendar date: an ISO-8601 date, or a
// date-time converted to local time. None when absent, null or unparsable.
std::optional<QDate> startDateOf(const QVariant& startDate);

// The start-relative day number d: whole calendar days from the local date
// of "start_date" to `reference` (0 on the start date, negative before it).
// None when the start is unknown ("start_date" absent or null); 0 when it is
// present but does not parse.
std::optional<qint64> startRelativeDay(const QVariant& startDate, QDate reference);

// An item's "day", or `fallback` when it is not an integer.
qint64 dayOr(const ReadingItem& item, qint64 fallback);

// Due rules, for a known start: an introduction is due once d reaches minus
// its "days_before" (1 when absent); a day once d reaches its "day" minus 1
// ("day" 1 when absent).
bool isIntroductionDue(const ReadingItem& item, qint64 d);
bool isDayDue(const ReadingItem& item, qint64 d);
// Either rule by the item's kind; every reading is due without a known start.
bool isDue(const ReadingItem& item, std::optional<qint64> d);

// How many due readings are not opened yet (the readings tab's badge).
int unopenedCount(const QList<ReadingItem::Ptr>& items, std::optional<qint64> d);

// The rows of the readings list: the due items, those not attended first by
// "day" ascending (absent: 9999), then the attended ones by "day" descending.
QList<ReadingItem::Ptr> listedReadings(const QList<ReadingItem::Ptr>& items, std::optional<qint64> d);

// The date a reading falls due: the start minus "days_before" (1 when
// absent) for an introduction, the start plus "day" − 1 (day 1 when absent)
// for a day.
QDate scheduledDate(const ReadingItem& item, QDate start);

} // namespace reading_item

// The value with which the reading detail closes.
struct ReadingDetailResult
{
    enum class Kind {
        None,        // closed by the back action: nothing changes
        Attended,    // true: attendance recorded, reload the group
        OpenReading, // read another reading first: open it
    };
    Kind kind = Kind::None;
    QString type; // "daily" or "kata_pengantar" (OpenReading)
    QVariant id;  // integer id of the menu reading or introduction (OpenReading)

    static QVariant attended() { return QVariant(true); }
    static QVariant openReading(const QString& type, qint64 id);
    static ReadingDetailResult from(const QVariant& closingValue);
};
