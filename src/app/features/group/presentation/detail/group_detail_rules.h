#pragma once

// The group page's decisions that depend on their arguments alone: which tab
// a page of the endless page view shows, where a tab button moves, the day
// line and the membership test.

#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QString>

#include <optional>

namespace group_detail_rules {

// The tabs: 0 readings, 1 chat, 2 info, 3 recap.
enum Tab { Readings = 0, Chat = 1, Info = 2, Recap = 3 };

// The page the view starts on (the readings page).
inline constexpr int initialPage = 3000;

// The tab shown by page `page` (any integer; its residue mod 4 is never
// negative): 0 readings, 1 info, 2 recap, 3 chat.
int tabOfPage(int page);
// The residue of the pages that show `tab` (any other value: readings).
int residueOfTab(int tab);
// The nearest page from `current` that shows `tab`: at most two pages away;
// at distance two forward when the tab's residue is the larger one.
int targetPage(int current, int tab);

// "Hari ke-" + (days from the start date to today + 1); empty when the start
// date is absent, unparsable or after today. A date-time counts by the date
// written, without conversion to local time.
QString dayLine(const QJsonValue& startDate, const QDate& today);
// A leniently parsed date or date-time text; none when it does not parse.
std::optional<QDateTime> parseLenient(const QString& text);

// "has_left" / "is_archived" count only when exactly true.
bool isTrue(const QJsonObject& group, const QString& key);
// The owner, or a member or moderator whose "user_id" as text is the user's;
// false without a group record or a user id.
bool isUserMemberOrModerator(const std::optional<QJsonObject>& group, const std::optional<QString>& userId);

} // namespace group_detail_rules
