/*
 * Turns a reading record into the flat value that views bind to. Identity and state come from the
 * record's own methods, the emoji from reading_day_emoji, and the remaining fields from raw values
 * whose type is checked first.
 */
#include "features/group/presentation/utils/reading_item_view.h"

#include "features/group/data/json_values.h"
#include "features/group/presentation/utils/reading_day_emoji.h"

namespace reading_item_view {

ReadingItemView of(const ReadingItem& item)
{
    const QVariant title = item.value(QStringLiteral("title"));
    const QVariant menuText = item.value(QStringLiteral("menu_text"));
    const QVariant day = item.value(QStringLiteral("day"));
    const QVariant hasPrologue = item.value(QStringLiteral("has_prologue"));
    ReadingItemView view;
    view.key = item.pendingKey();
    view.id = reading_item::idText(item.serverId());
    view.introduction = item.isIntroduction();
    // A value of another type, such as a number, gives an empty title and isn't converted.
    view.title = title.typeId() == QMetaType::QString ? title.toString() : QString();
    view.emoji = reading_day_emoji::readingItemEmoji(item.data());
    view.menuText = menuText.typeId() == QMetaType::QString ? menuText.toString() : QString();
    view.hasDay = json_values::isInteger(day);
    // 0 also stands for "no day", so hasDay must be read first.
    view.day = view.hasDay ? day.toLongLong() : 0;
    view.hasPrologue = hasPrologue.typeId() == QMetaType::Bool && hasPrologue.toBool();
    view.opened = item.isOpened();
    view.attended = item.isAttended();
    return view;
}

} // namespace reading_item_view
