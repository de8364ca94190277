#include "scripture_models.h"

#include "features/alkitab/data/scripture_reply.h"

using namespace Qt::StringLiterals;
using namespace scripture_reply;

ScriptureType ScriptureType::fromJson(const QJsonObject& json)
{
    return {.id = integer(json, u"id"_s), .name = scripture_reply::text(json, u"name"_s)};
}

ScriptureBook ScriptureBook::fromJson(const QJsonObject& json)
{
    return {.id = integer(json, u"id"_s), .abbr = scripture_reply::text(json, u"abbr"_s), .name = scripture_reply::text(json, u"name"_s)};
}

ScriptureVerse ScriptureVerse::fromJson(const QJsonObject& json)
{
    ScriptureVerse verse;
    verse.id = integer(json, u"id"_s);
    verse.scriptureBookId = integer(json, u"scripture_book_id"_s);
    verse.abbr = scripture_reply::text(json, u"abbr"_s);
    verse.chapter = scripture_reply::text(json, u"chapter"_s);
    verse.verse = scripture_reply::text(json, u"verse"_s);
    verse.text = scripture_reply::text(json, u"text"_s);
    verse.title = optionalText(json, u"title"_s);
    verse.reference = optionalText(json, u"reference"_s);
    verse.isNewParagraph = flag(json.value(u"is_new_paragraph"_s));
    return verse;
}
