#include "demo_group_detail.h"

#include "demo_accounts.h"
#include "demo_common.h"
#include "demo_groups.h"
#include "fake_api_server.h"
#include "fake_channel_server.h"

#include <QDate>
#include <algorithm>
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QPair>
#include <QSet>
#include <QUrlQuery>

#include <iterator>

namespace {

constexpr int historyCount = 320;
constexpr int pageSize = 30;

// The people who write in the demo's chats, by user id (demo_accounts.h).
const int people[] = {1, 2, 3, 4, 5, 6};

const char* const lines[] = {
    "Selamat pagi semuanya, sudah baca pasal hari ini?",
    "Sudah, ayat 5 sangat menguatkan.",
    "Saya baru mulai, nanti malam lanjut.",
    "Terima kasih sudah mengingatkan 🙏",
    "Bagian tentang pengampunan itu dalam sekali.",
    "Ada yang bisa jelaskan maksud ayat 12?",
    "Menurut saya itu tentang kesetiaan dalam hal kecil.",
    "Amin, semangat membaca!",
    "Besok kita diskusikan di persekutuan ya.",
    "Saya tandai ayat favorit saya hari ini.",
};

// A person's record in a chat entry: the picture as a path under the
// storage folder, as the real server sends it.
QJsonObject userRecord(int id)
{
    const QString picture = demoPersonPicture(id);
    return {{"id", id},
            {"name", demoPersonName(id)},
            {"profile_picture", picture.isEmpty() ? QJsonValue(QJsonValue::Null) : QJsonValue(picture)}};
}

const char* const notices[] = {
    "Bacaan hari ini sudah dibuka: Matius 5",
    "Pengingat: persekutuan doa Jumat pukul 19.00",
    "Rekap minggu ini sudah tersedia",
};

int authorOf(int id)
{
    return people[(id * 7) % 6];
}

// Messages that mention the demo member on several pages, the newest two
// after what the member has read.
const int memberMentions[] = {95, 185, 250, 305, 315};

// The person a message mentions: never its author.
int mentionedIn(int id)
{
    if (std::find(std::begin(memberMentions), std::end(memberMentions), id) != std::end(memberMentions))
        return people[0];
    const int candidate = people[(id / 5) % 6];
    return candidate == authorOf(id) ? people[(id / 5 + 1) % 6] : candidate;
}

QJsonObject historyItem(int id)
{
    // 24 entries a day, 25 minutes apart from 06:00, in id order; the newest
    // are today's.
    const QDateTime when = QDateTime(QDate::currentDate().addDays(-(historyCount - id) / 24), QTime(6, 0))
                               .addSecs((23 - (historyCount - id) % 24) * 1500);
    QJsonObject item{{"id", id}, {"created_at", when.toUTC().toString(Qt::ISODate)}, {"reactions", QJsonArray()},
                     {"mentions", QJsonArray()}};
    if (id % 53 == 0) {
        item.insert("type", "reading_opened");
        item.insert("user_id", QJsonValue());
        item.insert("content", QString::fromUtf8(notices[(id / 53) % 3]));
        return item;
    }
    if (id % 41 == 0) {
        const int joined = people[(id / 41) % 6];
        item.insert("type", "member_joined");
        item.insert("user_id", joined);
        item.insert("user", userRecord(joined));
        item.insert("content", QStringLiteral("%1 bergabung ke grup").arg(demoPersonName(joined)));
        return item;
    }
    const int author = authorOf(id);
    item.insert("type", "chat");
    item.insert("user_id", author);
    item.insert("user", userRecord(author));
    QString content = QString::fromUtf8(lines[id % 10]);
    if (id % 5 == 0) {
        const int mentioned = mentionedIn(id);
        content = QStringLiteral("@%1 %2").arg(demoPersonName(mentioned), content);
        item.insert("mentions", QJsonArray{QJsonObject{{"user_id", mentioned}, {"user", userRecord(mentioned)}}});
    }
    item.insert("content", content);
    if (id % 6 == 2 && id > 3) {
        const int quoted = id - 3;
        const QJsonObject original = historyItem(quoted);
        item.insert("reply_to", QJsonObject{{"id", quoted},
                                            {"user", original.value("user")},
                                            {"content", original.value("content")}});
    }
    return item;
}

// The reactions of a message: a few generated ones (some of someone without
// a user record) until someone reacts through the demo.
QHash<QPair<QString, int>, QJsonArray>& reactionTable()
{
    static QHash<QPair<QString, int>, QJsonArray> table;
    return table;
}

// `user` 0: someone without a user record.
QJsonObject reaction(const char* emoji, int user, int id, int minutes)
{
    const QString when = QDateTime(QDate::currentDate().addDays(-(historyCount - id) / 24), QTime(7, minutes))
                             .toUTC()
                             .toString(Qt::ISODate);
    QJsonObject entry{{"emoji", QString::fromUtf8(emoji)}, {"created_at", when}};
    if (user)
        entry.insert("user", userRecord(user));
    return entry;
}

QJsonArray reactionsOf(const QString& group, int id)
{
    if (const auto stored = reactionTable().constFind({group, id}); stored != reactionTable().cend())
        return *stored;
    if (id % 7 == 0)
        return {reaction("\xF0\x9F\x91\x8D", 2, id, 5), reaction("\xE2\x9D\xA4\xEF\xB8\x8F", 5, id, 9),
                reaction("\xF0\x9F\x91\x8D", 0, id, 12)};
    if (id % 11 == 0)
        return {reaction("\xF0\x9F\x99\x8F", 4, id, 20)};
    return {};
}

QJsonObject withReactions(const QString& group, QJsonObject item)
{
    if (item.value("type") == QStringLiteral("chat"))
        item.insert("reactions", reactionsOf(group, item.value("id").toInt()));
    return item;
}

// The mentions each (group, user) has reported as read.
QHash<QPair<QString, int>, QSet<int>>& readMentions()
{
    static QHash<QPair<QString, int>, QSet<int>> table;
    return table;
}

// Messages posted through the demo, per group, newest last.
QHash<QString, QList<QJsonObject>>& posted()
{
    static QHash<QString, QList<QJsonObject>> table;
    return table;
}

// A loaded entry by id: the generated history or a posted message.
std::optional<QJsonObject> findItem(const QString& group, int id)
{
    if (id >= 1 && id <= historyCount)
        return historyItem(id);
    for (const QJsonObject& item : posted().value(group)) {
        if (item.value("id").toInt() == id)
            return item;
    }
    return std::nullopt;
}

QJsonArray mentionIdsOf(int user, int after, const QSet<int>& skipped = {})
{
    QJsonArray ids;
    for (int id = after + 1; id <= historyCount; ++id) {
        if (skipped.contains(id))
            continue;
        for (const QJsonValue& mention : historyItem(id).value("mentions").toArray()) {
            if (mention.toObject().value("user_id").toInt() == user)
                ids.append(id);
        }
    }
    return ids;
}

// What each (group, user) has read.
QHash<QPair<QString, int>, int>& lastRead()
{
    static QHash<QPair<QString, int>, int> table;
    return table;
}

int lastReadOf(const QString& group, int user)
{
    return lastRead().value({group, user}, historyCount - 20);
}

int unreadOf(const QString& group, int user)
{
    int unread = 0;
    for (int id = lastReadOf(group, user) + 1; id <= historyCount; ++id) {
        const QJsonObject item = historyItem(id);
        if (item.value("type") == QStringLiteral("chat") && item.value("user_id").toInt() != user)
            ++unread;
    }
    return unread;
}

QJsonObject groupRecord(const QString& id, int user)
{
    // The groups of the group list keep their names and their demo members.
    const std::optional<DemoGroupSummary> listed = demoGroupSummary(id);
    QJsonArray members;
    for (const int person : people) {
        if (id == QStringLiteral("1") || person > 3 || (listed && listed->memberIds.contains(person)))
            members.append(QJsonObject{{"user_id", person}, {"name", demoPersonName(person)},
                                       {"profile_picture", QJsonValue()}, {"status", "active"}});
    }
    // One invited member who has not joined yet: never offered for mentions.
    members.append(QJsonObject{{"user_id", 7}, {"name", "Rina Undangan"}, {"profile_picture", QJsonValue()},
                               {"status", "pending"}});
    const bool left = id == QStringLiteral("2");
    const bool archived = id == QStringLiteral("3");
    const QString name = listed                      ? listed->name
                         : id == QStringLiteral("1") ? QStringLiteral("Pemuda GKI Bandung")
                         : id == QStringLiteral("2") ? QStringLiteral("Alumni Persekutuan Kampus")
                         : id == QStringLiteral("3") ? QStringLiteral("Retret Paskah 2025")
                                                     : QStringLiteral("Grup Baca %1").arg(id);
    return {{"id", id.toInt()},
            {"name", name},
            {"description", QStringLiteral("Membaca Alkitab bersama setiap hari.")},
            {"member_count", members.size()},
            {"moderator_count", 1},
            {"is_owner", id == QStringLiteral("1") && user == 2},
            {"start_date", QDate::currentDate().addDays(listed ? listed->startInDays : -19).toString(Qt::ISODate)},
            {"unread_chat_count", unreadOf(id, user)},
            {"has_left", left},
            {"is_archived", archived},
            {"left_at", left ? QJsonValue(QDateTime::currentDateTimeUtc().addDays(-3).toString(Qt::ISODate)) : QJsonValue()},
            {"moderators", QJsonArray{QJsonObject{{"user_id", 2}, {"name", "Budi Admin"}, {"status", "active"}}}},
            {"members", members}};
}

QJsonObject readings()
{
    QJsonArray data;
    const char* const titles[] = {"Kejadian 1-2", "Kejadian 3-4", "Mazmur 1", "Matius 5", "Yohanes 3"};
    for (int day = 1; day <= 5; ++day) {
        data.append(QJsonObject{{"id", 500 + day}, {"title", QString::fromUtf8(titles[day - 1])}, {"day", day},
                                {"order", 1}, {"menu_text", QString::fromUtf8(titles[day - 1])},
                                {"start_id", 1000 * day}, {"end_id", 1000 * day + 30},
                                {"opened_at", day < 3 ? QJsonValue("2026-01-01T06:00:00Z") : QJsonValue()},
                                {"attended_at", QJsonValue()}});
    }
    return {{"data", data}, {"kata_pengantars", QJsonArray()}};
}

} // namespace

void installDemoGroupDetail(FakeApiServer& server)
{
    server.onPattern("GET", QStringLiteral("^/api/v1/groups/([^/]+)$"), [](const RecordedRequest& request) {
        const int user = demoAccountIdOf(request);
        if (user == 0)
            return unauthenticated();
        return FakeResponse::json(200, QJsonObject{{"data", groupRecord(request.match.captured(1), user)}});
    });
    server.onPattern("GET", QStringLiteral("^/api/v1/groups/([^/]+)/histories$"), [](const RecordedRequest& request) {
        const int user = demoAccountIdOf(request);
        if (user == 0)
            return unauthenticated();
        const QString group = request.match.captured(1);
        const int lastPage = (historyCount + pageSize - 1) / pageSize;
        const int page = std::clamp(request.query.queryItemValue("page").toInt(), 1, lastPage);
        const QList<QJsonObject> sent = posted().value(group);
        QJsonArray data;
        if (page == 1) {
            for (auto item = sent.crbegin(); item != sent.crend(); ++item)
                data.append(*item);
        }
        for (int id = historyCount - (page - 1) * pageSize; id > historyCount - page * pageSize && id > 0; --id)
            data.append(withReactions(group, historyItem(id)));
        return FakeResponse::json(200, QJsonObject{{"data", data},
                                                   {"current_page", page},
                                                   {"last_page", lastPage},
                                                   {"total", historyCount + int(sent.size())},
                                                   {"unread_chat_count", unreadOf(group, user)},
                                                   {"last_read_history_id", lastReadOf(group, user)},
                                                   {"mention_history_ids", mentionIdsOf(user, 0)},
                                                   {"unread_mention_history_ids",
                                                    mentionIdsOf(user, lastReadOf(group, user),
                                                                 readMentions().value({group, user}))}});
    });
    server.onPattern("POST", QStringLiteral("^/api/v1/groups/([^/]+)/histories/mark-read$"),
                     [](const RecordedRequest& request) {
                         const int user = demoAccountIdOf(request);
                         if (user == 0)
                             return unauthenticated();
                         const QString group = request.match.captured(1);
                         const int id = request.json().toObject().value("last_history_id").toInt();
                         lastRead().insert({group, user}, std::max(lastReadOf(group, user), id));
                         return FakeResponse::json(200, QJsonObject{{"last_read_history_id", lastReadOf(group, user)},
                                                                    {"unread_chat_count", unreadOf(group, user)}});
                     });
    server.on("GET", QStringLiteral("/api/v1/readings"), [](const RecordedRequest&) {
        return FakeResponse::json(200, readings());
    });
}

void installDemoGroupChat(FakeApiServer& server, FakeChannelServer& channels)
{
    server.onPattern(
        "POST", QStringLiteral("^/api/v1/groups/([^/]+)/histories/chat$"), [&channels](const RecordedRequest& request) {
            const int user = demoAccountIdOf(request);
            if (user == 0)
                return unauthenticated();
            const QString group = request.match.captured(1);
            const QJsonObject body = request.json().toObject();
            const QString content = body.value("content").toString().trimmed();
            if (content.isEmpty())
                return FakeResponse::json(422, QJsonObject{{"message", "Pesan tidak boleh kosong."}});
            static int nextId = 100000;
            QJsonObject item{{"id", ++nextId},
                             {"type", "chat"},
                             {"user_id", user},
                             {"user", userRecord(user)},
                             {"content", content},
                             {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)},
                             {"reactions", QJsonArray()}};
            QJsonArray mentions;
            for (const QJsonValue& id : body.value("mention_user_ids").toArray()) {
                const int mentioned = id.toVariant().toInt();
                if (mentioned > 0)
                    mentions.append(QJsonObject{{"user_id", mentioned}, {"user", userRecord(mentioned)}});
            }
            item.insert("mentions", mentions);
            if (const QJsonValue replyId = body.value("reply_to_id"); !replyId.isUndefined() && !replyId.isNull()) {
                if (const std::optional<QJsonObject> quoted = findItem(group, replyId.toVariant().toInt()))
                    item.insert("reply_to", QJsonObject{{"id", quoted->value("id")},
                                                        {"user", quoted->value("user")},
                                                        {"content", quoted->value("content")}});
            }
            posted()[group].append(item);
            // The channel hears of the message as the reply is sent, so the
            // app sees both, in either order.
            channels.push(QStringLiteral("private-group.") + group, QStringLiteral("GroupActivityCreated"),
                          QJsonObject{{"history", item}});
            return FakeResponse::json(201, QJsonObject{{"data", item}, {"message", "Pesan terkirim."}});
        });
}

void installDemoGroupChatTools(FakeApiServer& server, FakeChannelServer& channels)
{
    server.onPattern("POST", QStringLiteral("^/api/v1/groups/([^/]+)/histories/mentions/read$"),
                     [](const RecordedRequest& request) {
                         const int user = demoAccountIdOf(request);
                         if (user == 0)
                             return unauthenticated();
                         QSet<int>& read = readMentions()[{request.match.captured(1), user}];
                         for (const QJsonValue& id : request.json().toObject().value("history_ids").toArray())
                             read.insert(id.toInt());
                         return FakeResponse::json(200, QJsonObject{{"message", "OK"}});
                     });
    server.onPattern("GET", QStringLiteral("^/api/v1/groups/([^/]+)/histories/search$"),
                     [](const RecordedRequest& request) {
                         if (demoAccountIdOf(request) == 0)
                             return unauthenticated();
                         const QString group = request.match.captured(1);
                         const QString q = request.query.queryItemValue("q", QUrl::FullyDecoded).trimmed();
                         QJsonArray ids;
                         if (q.isEmpty())
                             return FakeResponse::json(200, QJsonObject{{"history_ids", ids}});
                         for (int id = 1; id <= historyCount; ++id) {
                             const QJsonObject item = historyItem(id);
                             if (item.value("type") == QStringLiteral("chat")
                                 && item.value("content").toString().contains(q, Qt::CaseInsensitive))
                                 ids.append(id);
                         }
                         for (const QJsonObject& item : posted().value(group)) {
                             if (item.value("content").toString().contains(q, Qt::CaseInsensitive))
                                 ids.append(item.value("id"));
                         }
                         return FakeResponse::json(200, QJsonObject{{"history_ids", ids}});
                     });
    server.onPattern(
        "POST", QStringLiteral("^/api/v1/groups/([^/]+)/histories/([^/]+)/reactions$"),
        [&channels](const RecordedRequest& request) {
            const int user = demoAccountIdOf(request);
            if (user == 0)
                return unauthenticated();
            const QString group = request.match.captured(1);
            const int id = request.match.captured(2).toInt();
            const QString emoji = request.json().toObject().value("emoji").toString();
            if (emoji.isEmpty() || !findItem(group, id))
                return FakeResponse::json(422, QJsonObject{{"message", "Reaksi tidak valid."}});
            // One reaction per user: the same emoji again takes it back,
            // another replaces it.
            QJsonArray kept;
            bool withdrawn = false;
            for (const QJsonValue& entry : reactionsOf(group, id)) {
                const QJsonObject record = entry.toObject();
                if (record.value("user").toObject().value("id").toInt() == user) {
                    withdrawn = record.value("emoji").toString() == emoji;
                    continue;
                }
                kept.append(record);
            }
            if (!withdrawn)
                kept.append(QJsonObject{{"emoji", emoji},
                                        {"user", userRecord(user)},
                                        {"created_at", QDateTime::currentDateTimeUtc().toString(Qt::ISODate)}});
            reactionTable().insert({group, id}, kept);
            channels.push(QStringLiteral("private-group.") + group, QStringLiteral("GroupHistoryReactionUpdated"),
                          QJsonObject{{"history_id", id}, {"reactions", kept}});
            return FakeResponse::json(200, QJsonObject{{"data", kept}});
        });
}

QJsonObject demoGroupDetailRecord(const QString& id, int user)
{
    return groupRecord(id, user);
}
