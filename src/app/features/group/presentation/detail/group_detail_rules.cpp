/*
 * Works out page numbers, dates and membership from the arguments alone. tabOfPage() and
 * residueOfTab() are inverse tables over the page residues 0 to 3, so a change to one needs the
 * matching change in the other; targetPage() relies on them agreeing. dayLine() hands its text to
 * parseLenient(), and the membership test reads the owner flag through isTrue().
 */
#include "group_detail_rules.h"

#include "features/group/data/group_history.h"

#include <QJsonArray>
#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace group_detail_rules {

int tabOfPage(int page)
{
    // The mask also works for negative pages: -1 & 3 is 3, where -1 % 4 would be -1.
    switch (page & 3) {
    case 0:
        return Readings;
    case 1:
        return Info;
    case 2:
        return Recap;
    default:
        return Chat;
    }
}

int residueOfTab(int tab)
{
    switch (tab) {
    case Chat:
        return 3;
    case Info:
        return 1;
    case Recap:
        return 2;
    default:
        return 0;
    }
}

int targetPage(int current, int tab)
{
    int distance = residueOfTab(tab) - (current & 3);
    // Three steps one way are one step the other: from page 3000 to the chat tab the distance 3
    // becomes -1, giving page 2999, whose residue is 3.
    if (distance == 3)
        distance = -1;
    else if (distance == -3)
        distance = 1;
    return current + distance;
}

std::optional<QDateTime> parseLenient(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    // A plain date, a date-time with "T" or a space, optional fractions and zone.
    static const QRegularExpression form(
        u"^([+-]?\\d{4,6})-(\\d{2})-(\\d{2})(?:[T ](\\d{2})(?::?(\\d{2})(?::?(\\d{2})(?:[.,](\\d{1,9}))?)?)?)?\\s*(Z|[+-]\\d{2}(?::?\\d{2})?)?$"_s);
    const auto match = form.match(trimmed);
    if (!match.hasMatch())
        return std::nullopt;
    const QDate date(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!date.isValid())
        return std::nullopt;
    QTime time(0, 0);
    if (match.hasCaptured(4)) {
        // Padding and cutting to three digits makes the fraction milliseconds: \"5\" gives 500 and
        // \"123456\" gives 123.
        const QString fraction = match.captured(7).leftJustified(3, u'0').left(3);
        time = QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(),
                     fraction.toInt());
        if (!time.isValid())
            return std::nullopt;
    }
    const QString zone = match.captured(8);
    if (zone.isEmpty())
        return QDateTime(date, time);
    int offset = 0;
    if (zone != u"Z"_s) {
        const QString digits = QString(zone).remove(u':');
        // \"+07:30\" has become \"+0730\", so this is (7 * 60 + 30) * 60 = 27000 seconds; without
        // minutes the second part is 0.
        offset = (digits.mid(1, 2).toInt() * 60 + digits.mid(3, 2).toInt()) * 60;
        if (zone.startsWith(u'-'))
            offset = -offset;
    }
    return QDateTime(date, time, Qt::OffsetFromUTC, offset);
}

QString dayLine(const QJsonValue& startDate, const QDate& today)
{
    const auto text = group_history::textOf(startDate);
    if (!text || !startDate.isString())
        return {};
    const auto parsed = parseLenient(*text);
    if (!parsed)
        return {};
    const qint64 days = parsed->date().daysTo(today);
    if (days < 0)
        return {};
    // The start day itself is day 1: a start on 5 January seen on 7 January gives 3.
    return u"Hari ke-"_s + QString::number(days + 1);
}

bool isTrue(const QJsonObject& group, const QString& key)
{
    const QJsonValue value = group.value(key);
    return value.isBool() && value.toBool();
}

bool isUserMemberOrModerator(const std::optional<QJsonObject>& group, const std::optional<QString>& userId)
{
    if (!group || !userId)
        return false;
    if (isTrue(*group, u"is_owner"_s))
        return true;
    for (const QString& list : {u"moderators"_s, u"members"_s}) {
        for (const QJsonValue& entry : group->value(list).toArray()) {
            if (group_history::textOf(entry.toObject().value(u"user_id"_s)) == userId)
                return true;
        }
    }
    return false;
}

} // namespace group_detail_rules
