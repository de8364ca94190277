/*
 * Builds a group's readings from the server reply and answers what is due, opened, attended or
 * asked for next. buildReadingItems turns introductions and grouped menu days into items, sorts
 * them, then hands each its pending entries. An item keeps its state in one map, where a non-empty
 * parts list outranks the item's own keys for ids and for opened and attended times. The due rules
 * and the list share the day number d, which is 0 on the start date. Items are shared pointers, so
 * a change made through one holder shows for the others.
 */
#include "features/group/data/reading_item.h"

#include "features/group/data/group_record.h"
#include "features/group/data/json_values.h"

#include <QJsonArray>

#include <algorithm>

// Defined out of line to give the class's virtual table a single home.
ReadingFormatException::~ReadingFormatException() = default;

namespace {

const QString kIsKataPengantar = QStringLiteral("is_kata_pengantar");
const QString kId = QStringLiteral("id");
const QString kParts = QStringLiteral("parts");
const QString kDay = QStringLiteral("day");
const QString kDaysBefore = QStringLiteral("days_before");
const QString kOrder = QStringLiteral("order");
const QString kMenuText = QStringLiteral("menu_text");
const QString kHasPrologue = QStringLiteral("has_prologue");
const QString kOpenedAt = QStringLiteral("opened_at");
const QString kAttendedAt = QStringLiteral("attended_at");
const QString kPendingBefore = QStringLiteral("pending_before");
const QString kHasOpened = QStringLiteral("has_opened");
const QString kType = QStringLiteral("type");
const QString kKataPengantar = QStringLiteral("kata_pengantar");
const QString kDaily = QStringLiteral("daily");
// Stands in for a missing day: such records form one group and sort behind smaller day numbers.
constexpr qint64 kNoDay = 9999;

// Accepts a real boolean only; the number 1 and the text "true" both count as false.
bool isTrue(const QVariant& v)
{
    return v.typeId() == QMetaType::Bool && v.toBool();
}

bool isList(const QVariant& v)
{
    return v.typeId() == QMetaType::QVariantList;
}

// An optional integer key: `fallback` when absent or null, otherwise it must
// be an integer.
qint64 integerOr(const QVariantMap& record, const QString& key, qint64 fallback)
{
    // A missing key and a JSON null both take the fallback. 7.0 passes as the integer 7, while the
    // text "7" throws.
    const QVariant v = record.value(key);
    if (json_values::isNull(v))
        return fallback;
    if (!json_values::isInteger(v))
        throw ReadingFormatException(QStringLiteral("\"%1\" is not an integer").arg(key));
    return v.toLongLong();
}

QVariantMap asRecord(const QVariant& v)
{
    // toMap() would turn a wrong type into an empty map without notice, so the type is checked
    // first.
    if (v.typeId() != QMetaType::QVariantMap)
        throw ReadingFormatException(QStringLiteral("a reading record is not an object"));
    return v.toMap();
}

} // namespace

ReadingItem::Ptr ReadingItem::create(QVariantMap data)
{
    return Ptr(new ReadingItem(std::move(data)));
}

ReadingItem::Ptr ReadingItem::fromIntroduction(const QVariantMap& record, int order)
{
    // The negated value becomes the item's day, which places introductions before the menu days:
    // "days_before" 3 gives day -3. `order` then separates introductions that share a day.
    const qint64 daysBefore = integerOr(record, kDaysBefore, 1);
    return create({
        {kIsKataPengantar, true},
        {kId, record.value(kId)},
        {QStringLiteral("title"), record.value(QStringLiteral("title"))},
        {QStringLiteral("icon"), record.value(QStringLiteral("icon"))},
        {kDaysBefore, daysBefore},
        {kHasPrologue, true},
        {kMenuText, QString()},
        {kDay, -daysBefore},
        {kOrder, order},
        {kParts, QVariantList{record}},
    });
}

// The list must not be empty. buildReadingItems ensures this by creating a day's list only when it
// appends a part. Q_ASSERT is normally compiled out of release builds, so other callers must
// ensure it themselves.
ReadingItem::Ptr ReadingItem::fromDay(const QVariantList& parts)
{
    Q_ASSERT(!parts.isEmpty());
    // Keys that are not merged below, such as the id and the day, keep the first part's values.
    QVariantMap data = parts.first().toMap();
    for (qsizetype i = 1; i < parts.size(); ++i) {
        const QVariantMap part = parts[i].toMap();
        // Blank menu texts add no line: "A", "" and "B" become "A" and "B" on two lines.
        const QString added = part.value(kMenuText).toString().trimmed();
        if (!added.isEmpty()) {
            const QString current = data.value(kMenuText).toString().trimmed();
            data.insert(kMenuText, current.isEmpty() ? added : current + u'\n' + added);
        }
        // The flag is only ever raised here, so a later part without a prologue cannot clear it.
        if (isTrue(part.value(kHasPrologue)))
            data.insert(kHasPrologue, true);
    }
    // The parts are stored as received; the merged values exist only at the item's top level.
    data.insert(kParts, parts);
    return create(std::move(data));
}

bool ReadingItem::isIntroduction() const
{
    return isTrue(data_.value(kIsKataPengantar));
}

QVariantList ReadingItem::parts() const
{
    const QVariant v = data_.value(kParts);
    return isList(v) ? v.toList() : QVariantList{};
}

// Tells an empty list from a missing one, which parts() reports alike; matchesOpenReading depends
// on the difference.
bool ReadingItem::hasPartsKey() const
{
    return isList(data_.value(kParts));
}

// Falls back to the item's own map, so serverId and attendedAt also work for an item without
// parts.
QVariantMap ReadingItem::firstPart() const
{
    const QVariantList list = parts();
    return list.isEmpty() ? data_ : list.first().toMap();
}

QVariant ReadingItem::serverId() const
{
    return firstPart().value(kId);
}

QVariant ReadingItem::attendedAt() const
{
    return firstPart().value(kAttendedAt);
}

// One opened part is enough. Once there are parts, the item's own "opened_at" is ignored, even
// though fromDay copies that key from the first part.
bool ReadingItem::isOpened() const
{
    const QVariantList list = parts();
    if (list.isEmpty())
        return !json_values::isNull(data_.value(kOpenedAt));
    return std::any_of(list.begin(), list.end(),
                       [](const QVariant& p) { return !json_values::isNull(p.toMap().value(kOpenedAt)); });
}

bool ReadingItem::isAttended() const
{
    const QVariantList list = parts();
    if (list.isEmpty())
        return !json_values::isNull(data_.value(kAttendedAt));
    return std::any_of(list.begin(), list.end(),
                       [](const QVariant& p) { return !json_values::isNull(p.toMap().value(kAttendedAt)); });
}

// Overwrites any earlier time. With parts present, the item's own "opened_at" stays as it was,
// because isOpened does not read it then.
void ReadingItem::markOpened(const QString& isoTime)
{
    QVariantList list = parts();
    if (list.isEmpty()) {
        data_.insert(kOpenedAt, isoTime);
        return;
    }
    for (QVariant& part : list) {
        QVariantMap record = part.toMap();
        record.insert(kOpenedAt, isoTime);
        // toMap() returned a copy, so the changed record must be put back into the list, and the
        // list back into data_ below.
        part = record;
    }
    data_.insert(kParts, list);
}

// A day whose first part has id 42 gives "daily:42". The reply's "pending_before" map is looked up
// by this text.
QString ReadingItem::pendingKey() const
{
    return (isIntroduction() ? kKataPengantar : kDaily) + u':' + reading_item::idText(serverId());
}

void ReadingItem::attachPendingBefore(const QVariantMap& pendingBefore)
{
    const QVariant entries = pendingBefore.value(pendingKey());
    // When the key is missing or its value is not a list, the item stays unchanged.
    if (isList(entries))
        data_.insert(kPendingBefore, entries);
}

void ReadingItem::markPendingOpened(const QString& type, const QStringList& ids)
{
    QVariant entries = data_.value(kPendingBefore);
    if (!isList(entries))
        return;
    QVariantList list = entries.toList();
    for (QVariant& entry : list) {
        // Entries that are not maps stay in the list untouched.
        if (entry.typeId() != QMetaType::QVariantMap)
            continue;
        QVariantMap record = entry.toMap();
        const QVariant entryType = record.value(kType);
        // The type must be a string equal to `type`. Ids are compared as text, so 42 matches "42".
        if (entryType.typeId() == QMetaType::QString && entryType.toString() == type
            && ids.contains(reading_item::idText(record.value(kId)))) {
            record.insert(kHasOpened, true);
            entry = record;
        }
    }
    data_.insert(kPendingBefore, list);
}

QStringList ReadingItem::partIds() const
{
    const QVariantList list = parts();
    // An item without parts stands for itself, so the result always holds at least one id.
    if (list.isEmpty())
        return {reading_item::idText(data_.value(kId))};
    QStringList ids;
    for (const QVariant& part : list)
        ids << reading_item::idText(part.toMap().value(kId));
    return ids;
}

bool ReadingItem::matchesOpenReading(const QString& type, const QVariant& id) const
{
    // Any type other than "kata_pengantar" is taken to mean a menu day.
    if (isIntroduction() != (type == kKataPengantar))
        return false;
    // Without this test partIds would fall back to the item's own id and an empty parts list could
    // match.
    if (hasPartsKey() && parts().isEmpty())
        return false;
    return partIds().contains(reading_item::idText(id));
}

namespace reading_item {

// Gives numbers and texts one form: 42, 42.0 and "42" all become "42". A missing id becomes
// "null".
QString idText(const QVariant& id)
{
    if (json_values::isNull(id))
        return QStringLiteral("null");
    if (json_values::isInteger(id))
        return QString::number(id.toLongLong());
    return id.toString();
}

QList<ReadingItem::Ptr> buildReadingItems(const QJsonObject& reply)
{
    QList<ReadingItem::Ptr> items;

    // A missing key yields a value that is not a list, so a reply without introductions simply
    // adds none.
    const QVariant introductions = reply.value(kKataPengantar + u's').toVariant();
    if (isList(introductions)) {
        const QVariantList list = introductions.toList();
        for (qsizetype i = 0; i < list.size(); ++i)
            items.append(ReadingItem::fromIntroduction(asRecord(list[i]), int(i)));
    }

    const QVariant data = reply.value(QStringLiteral("data")).toVariant();
    if (isList(data)) {
        // QHash has no fixed iteration order, so this list remembers the days. Records with days
        // 2, 1, 2 give the list 2, 1 and two items, the first with two parts.
        QList<qint64> days; // in order of first appearance
        QHash<qint64, QVariantList> partsOfDay;
        for (const QVariant& element : data.toList()) {
            const QVariantMap part = asRecord(element);
            const qint64 day = integerOr(part, kDay, kNoDay);
            if (!partsOfDay.contains(day))
                days.append(day);
            partsOfDay[day].append(part);
        }
        for (qint64 day : days)
            items.append(ReadingItem::fromDay(partsOfDay.value(day)));
    }

    // Pairs compare by day first and by order second. A present day was already checked as an
    // integer during building; "order" was not, and toLongLong gives 0 for text that is not a
    // number.
    const auto sortKey = [](const ReadingItem::Ptr& item) {
        const QVariant day = item->value(kDay);
        const QVariant order = item->value(kOrder);
        return std::pair(json_values::isNull(day) ? kNoDay : day.toLongLong(),
                         json_values::isNull(order) ? 0 : order.toLongLong());
    };
    // The stable sort keeps introductions ahead of a menu day when both numbers are equal, since
    // they were appended first.
    std::stable_sort(items.begin(), items.end(),
                     [&](const auto& a, const auto& b) { return sortKey(a) < sortKey(b); });

    const QVariant pending = reply.value(kPendingBefore).toVariant();
    if (pending.typeId() == QMetaType::QVariantMap) {
        const QVariantMap pendingBefore = pending.toMap();
        for (const auto& item : items)
            item->attachPendingBefore(pendingBefore);
    }
    return items;
}

// Returns a null pointer when nothing matches, so callers must test the result.
ReadingItem::Ptr findOpenReading(const QList<ReadingItem::Ptr>& items, const QString& type, const QVariant& id)
{
    for (const auto& item : items)
        if (item->matchesOpenReading(type, id))
            return item;
    return nullptr;
}

std::optional<QDate> startDateOf(const QVariant& startDate)
{
    if (json_values::isNull(startDate))
        return std::nullopt;
    // startOf reads a whole group record, so the bare value is wrapped in one under its key.
    const auto start = group_record::startOf(QVariantMap{{QStringLiteral("start_date"), startDate}});
    if (!start)
        return std::nullopt;
    // Convert before taking the date: 20:00 UTC is already 03:00 on the next day at UTC+7.
    return start->toLocalTime().date();
}

std::optional<qint64> startRelativeDay(const QVariant& startDate, QDate reference)
{
    if (json_values::isNull(startDate))
        return std::nullopt;
    const auto start = startDateOf(startDate);
    // This 0 differs from nullopt above: isDue lets everything through for nullopt, whereas 0
    // counts as the start date, when day 1 is due and day 2 is not.
    if (!start)
        return 0;
    return start->daysTo(reference);
}

qint64 dayOr(const ReadingItem& item, qint64 fallback)
{
    const QVariant day = item.value(kDay);
    return json_values::isInteger(day) ? day.toLongLong() : fallback;
}

namespace {
// The default of 1 matches the one in fromIntroduction, and both the due rule and scheduledDate
// use it.
qint64 daysBeforeOf(const ReadingItem& item)
{
    const QVariant daysBefore = item.value(kDaysBefore);
    return json_values::isInteger(daysBefore) ? daysBefore.toLongLong() : 1;
}
} // namespace

// With "days_before" 3 the introduction is due from d = -3, three days ahead of the start, and
// stays due afterwards.
bool isIntroductionDue(const ReadingItem& item, qint64 d)
{
    return d >= -daysBeforeOf(item);
}

// Day 1 is due at d = 0 and day 5 at d = 4. A missing day counts as 1 here, while sorting treats
// it as kNoDay.
bool isDayDue(const ReadingItem& item, qint64 d)
{
    return d >= dayOr(item, 1) - 1;
}

bool isDue(const ReadingItem& item, std::optional<qint64> d)
{
    if (!d)
        return true;
    return item.isIntroduction() ? isIntroductionDue(item, *d) : isDayDue(item, *d);
}

int unopenedCount(const QList<ReadingItem::Ptr>& items, std::optional<qint64> d)
{
    return int(std::count_if(items.begin(), items.end(),
                             [d](const ReadingItem::Ptr& item) { return isDue(*item, d) && !item->isOpened(); }));
}

QList<ReadingItem::Ptr> listedReadings(const QList<ReadingItem::Ptr>& items, std::optional<qint64> d)
{
    QList<ReadingItem::Ptr> listed;
    for (const auto& item : items) {
        if (isDue(*item, d))
            listed.append(item);
    }
    // Attended days 1 and 2 with unattended days 3 and 4 are listed as 3, 4, 2, 1. Equal days keep
    // their order from `items`.
    std::stable_sort(listed.begin(), listed.end(), [](const ReadingItem::Ptr& a, const ReadingItem::Ptr& b) {
        const bool attendedA = a->isAttended();
        const bool attendedB = b->isAttended();
        if (attendedA != attendedB)
            return !attendedA;
        const qint64 dayA = dayOr(*a, kNoDay);
        const qint64 dayB = dayOr(*b, kNoDay);
        return attendedA ? dayA > dayB : dayA < dayB;
    });
    return listed;
}

// Uses the same offsets as the due rules, so the result is the first date on which the item is
// due: day 5 falls four days after the start.
QDate scheduledDate(const ReadingItem& item, QDate start)
{
    if (item.isIntroduction())
        return start.addDays(-daysBeforeOf(item));
    return start.addDays(dayOr(item, 1) - 1);
}

} // namespace reading_item

QVariant ReadingDetailResult::openReading(const QString& type, qint64 id)
{
    return QVariantMap{{QStringLiteral("open_reading"), QVariantMap{{kType, type}, {kId, id}}}};
}

// Reads back what attended() and openReading() produce. Any other value, including an
// "open_reading" that is not a map, ends as Kind::None.
ReadingDetailResult ReadingDetailResult::from(const QVariant& closingValue)
{
    if (isTrue(closingValue))
        return {Kind::Attended, {}, {}};
    if (closingValue.typeId() == QMetaType::QVariantMap) {
        const QVariant open = closingValue.toMap().value(QStringLiteral("open_reading"));
        if (open.typeId() == QMetaType::QVariantMap) {
            const QVariantMap target = open.toMap();
            // The id stays a QVariant of whatever type it came in; matchesOpenReading later
            // compares it as text.
            return {Kind::OpenReading, target.value(kType).toString(), target.value(kId)};
        }
    }
    return {};
}
