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
    highlight.id = text(json, u"id"_s);
    highlight.bookId = integer(json, u"book_id"_s);
    highlight.chapter = text(json, u"chapter"_s);
    highlight.verses = texts(json, u"verses"_s);
    highlight.color = text(json, u"color"_s);
    highlight.reference = text(json, u"reference"_s);
    const QJsonObject book = nestedObject(json, u"book"_s);
    highlight.abbr = optionalText(book, u"abbr"_s);
    highlight.name = optionalText(book, u"name"_s);
    return highlight;
}

UserNote UserNote::fromJson(const QJsonObject& json)
{
    UserNote note;
    note.id = text(json, u"id"_s);
    note.bookId = integer(json, u"book_id"_s);
    note.chapter = text(json, u"chapter"_s);
    note.verses = texts(json, u"verses"_s);
    note.reference = text(json, u"reference"_s);
    note.title = text(json, u"title"_s);
    note.content = text(json, u"content"_s);
    return note;
}

QString UserReadingHistory::key() const
{
    return u"%1/%2/%3"_s.arg(scriptureTypeId).arg(bookId).arg(chapter);
}

UserReadingHistory UserReadingHistory::fromJson(const QJsonObject& json)
{
    UserReadingHistory entry;
    entry.scriptureTypeId = integer(json, u"scripture_type_id"_s);
    entry.bookId = integer(json, u"book_id"_s);
    entry.chapter = text(json, u"chapter"_s);
    entry.name = optionalText(nestedObject(json, u"book"_s), u"name"_s);
    return entry;
}

UserArchive UserArchive::fromData(const QJsonValue& data)
{
    if (!data.isObject())
        return {};
    const QJsonObject object = data.toObject();
    UserArchive archive;
    archive.highlights = recordList<UserHighlight>(object, u"highlights"_s);
    archive.notes = recordList<UserNote>(object, u"notes"_s);
    archive.history = recordList<UserReadingHistory>(object, u"history"_s);
    return archive;
}
