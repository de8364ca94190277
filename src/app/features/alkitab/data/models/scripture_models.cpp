/*
 * Builds the public scripture records field by field with the readers of scripture_reply, whose
 * ScriptureFormatException passes through to the caller.
 */
#include "scripture_models.h"

#include "features/alkitab/data/scripture_reply.h"

using namespace Qt::StringLiterals;
using namespace scripture_reply;

ScriptureType ScriptureType::fromJson(const QJsonObject& json)
{
    return {.id = integer(json, "id"_L1), .name = scripture_reply::text(json, "name"_L1)};
}

ScriptureBook ScriptureBook::fromJson(const QJsonObject& json)
{
    return {.id = integer(json, "id"_L1), .abbr = scripture_reply::text(json, "abbr"_L1), .name = scripture_reply::text(json, "name"_L1)};
}

ScriptureVerse ScriptureVerse::fromJson(const QJsonObject& json)
{
    ScriptureVerse verse;
    verse.id = integer(json, "id"_L1);
    verse.scriptureBookId = integer(json, "scripture_book_id"_L1);
    // The qualifier is needed: inside this struct a bare `text` would name the data member, not
    // the reader.
    verse.abbr = scripture_reply::text(json, "abbr"_L1);
    verse.chapter = scripture_reply::text(json, "chapter"_L1);
    verse.verse = scripture_reply::text(json, "verse"_L1);
    verse.text = scripture_reply::text(json, "text"_L1);
    verse.title = optionalText(json, "title"_L1);
    verse.reference = optionalText(json, "reference"_L1);
    // flag takes the value itself, so an absent member arrives as undefined and gives false.
    verse.isNewParagraph = flag(json.value("is_new_paragraph"_L1));
    return verse;
}
