#pragma once

#include "features/group/data/reading_item.h"

#include <QObject>
#include <QString>

// What a view reads of one reading, taken from its record when made
// (reading_item_view::of). After the record changes (markOpened) a new one
// replaces it; in a list model: `ListModel<ReadingItemView>` keyed by `key`,
// then `update(reading_item_view::of(*item))`.
struct ReadingItemView
{
    Q_GADGET
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString id MEMBER id)
    Q_PROPERTY(bool introduction MEMBER introduction)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString emoji MEMBER emoji)
    Q_PROPERTY(QString menuText MEMBER menuText)
    Q_PROPERTY(bool hasDay MEMBER hasDay)
    Q_PROPERTY(qint64 day MEMBER day)
    Q_PROPERTY(bool hasPrologue MEMBER hasPrologue)
    Q_PROPERTY(bool opened MEMBER opened)
    Q_PROPERTY(bool attended MEMBER attended)
public:
    QString key;           // pendingKey(): "daily:31", "kata_pengantar:5"
    QString id;            // serverId() as text
    bool introduction = false;
    QString title;         // "title" as text ("" when absent or null)
    QString emoji;         // reading_day_emoji::readingItemEmoji of the record
    QString menuText;      // "menu_text" as text
    bool hasDay = false;   // "day" is an integer
    qint64 day = 0;
    bool hasPrologue = false;
    bool opened = false;   // isOpened()
    bool attended = false; // isAttended()
};

namespace reading_item_view {

ReadingItemView of(const ReadingItem& item);

} // namespace reading_item_view
