/*
 * Builds the archive records from decoded JSON. UserArchive::fromData takes the three lists
 * through recordList, which calls the record's fromJson for each element, while the save
 * operations call fromJson directly on a single record. The field readers of scripture_reply
 * decide what absent, null and wrong kinds mean.
 */
#include "archive_models.h"

#include "features/alkitab/data/alkitab_api_exception.h"
#include "features/alkitab/data/scripture_reply.h"

#include <QJsonArray>

using namespace Qt::StringLiterals;
using namespace scripture_reply;

namespace {

template <typename Record>
QList<Record> recordList(const QJsonObject& data, const QString& key)
{
    const QJsonValue value = data.value(key);
    // An absent list is an empty one, but one bad element makes the whole list fail: no partial
    // list is returned.
    if (value.isUndefined() || value.isNull())
        return {};
    if (!value.isArray())
        throw ScriptureFormatException(key + u" is not a list"_s);
    QList<Record> records;
    for (const QJsonValue& element : value.toArray())
        records << Record::fromJson(elementObject(element));
    return records;
}

} // namespace

UserHighlight UserHighlight::fromJson(const QJsonObject& json)
{
    UserHighlight highlight;
    highlight.id = text(json, "id"_L1);
    highlight.bookId = integer(json, "book_id"_L1);
    highlight.chapter = text(json, "chapter"_L1);
    highlight.verses = texts(json, "verses"_L1);
    highlight.color = text(json, "color"_L1);
    highlight.reference = text(json, "reference"_L1);
    // An absent `book` gives an empty object, so both optional fields become none without a
    // separate check.
    const QJsonObject book = nestedObject(json, "book"_L1);
    highlight.abbr = optionalText(book, "abbr"_L1);
    highlight.name = optionalText(book, "name"_L1);
    return highlight;
}

UserNote UserNote::fromJson(const QJsonObject& json)
{
    UserNote note;
    note.id = text(json, "id"_L1);
    note.bookId = integer(json, "book_id"_L1);
    note.chapter = text(json, "chapter"_L1);
    note.verses = texts(json, "verses"_L1);
    note.reference = text(json, "reference"_L1);
    note.title = text(json, "title"_L1);
    note.content = text(json, "content"_L1);
    return note;
}

// Version 1, book 43 and chapter "3" give "1/43/3". The chapter is filled in last, so a percent
// sign in it is not taken for a place marker. The name is left out, although operator== compares
// it.
QString UserReadingHistory::key() const
{
    return u"%1/%2/%3"_s.arg(scriptureTypeId).arg(bookId).arg(chapter);
}

UserReadingHistory UserReadingHistory::fromJson(const QJsonObject& json)
{
    UserReadingHistory entry;
    entry.scriptureTypeId = integer(json, "scripture_type_id"_L1);
    entry.bookId = integer(json, "book_id"_L1);
    entry.chapter = text(json, "chapter"_L1);
    entry.name = optionalText(nestedObject(json, "book"_L1), "name"_L1);
    return entry;
}

UserArchive UserArchive::fromData(const QJsonValue& data)
{
    // Tolerates a missing or odd `data` as an empty archive; inside an object the lists are held
    // to their kind.
    if (!data.isObject())
        return {};
    const QJsonObject object = data.toObject();
    UserArchive archive;
    archive.highlights = recordList<UserHighlight>(object, u"highlights"_s);
    archive.notes = recordList<UserNote>(object, u"notes"_s);
    archive.history = recordList<UserReadingHistory>(object, u"history"_s);
    return archive;
}
