/*
 * Builds the chat text and JSON body for confirming a reading, then sends them. The text helpers
 * turn a reading and the earlier ones still pending into announcement lines, and the reply readers
 * turn server JSON into a completion record or a refusal message. In send, the steps depend on
 * each other: the attendance reply may add the completion text to the announcement, the chat post
 * sends that text, and the id in the chat reply is what gets marked as read. The Outcome is filled
 * in along the way, so an early return still tells the caller how far the press got.
 */
#include "attendance_flow.h"

#include "khatam_screen.h"

#include "core/network/http_client.h"
#include "core/network/http_recipes.h"
#include "features/group/data/json_values.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cmath>
#include <memory>

using namespace Qt::StringLiterals;

namespace attendance_flow {

namespace {

// Null and blank values both come out empty, so callers need a single isEmpty test for either
// case.
QString trimmedText(const QVariant& value)
{
    return json_values::isNull(value) ? QString() : value.toString().trimmed();
}

// QJsonDocument takes an array or an object at the top level, so the value is wrapped in an array
// and the outer brackets are cut off again: the text ab becomes ["ab"] and then "ab", with quotes
// and escaping done by Qt.
QByteArray encoded(const QJsonValue& value)
{
    return QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
}

// Cuts toward zero, so 12.9 gives 12. A number sent as a string, such as "12", gives nothing.
std::optional<qint64> wholeNumber(const QJsonValue& value)
{
    if (!value.isDouble())
        return std::nullopt;
    return qint64(std::trunc(value.toDouble()));
}

} // namespace

QString announcedMenuText(const ReadingItem& item)
{
    const QString text = trimmedText(item.value(u"menu_text"_s));
    return text.isEmpty() ? introductionName : text;
}

QString singleAnnouncement(const ReadingItem& item, const QString& title, const QString& emoji, bool isLate)
{
    // An introduction has neither a late form nor a title in brackets: isLate and title are
    // ignored here, and its own heading follows a colon when there is one.
    if (item.isIntroduction()) {
        const QString heading = trimmedText(item.value(u"title"_s));
        const QString line = doneWord + u' ' + emoji + u' ' + introductionName;
        return heading.isEmpty() ? line : line + u": "_s + heading;
    }
    // With title "Day 3", emoji "*" and menu text "Abc", a late reading gives "TERTINGGAL * Abc
    // (Day 3)".
    return (isLate ? lateWord : doneWord) + u' ' + emoji + u' ' + announcedMenuText(item) + u" ("_s + title + u')';
}

QString confirmedAnnouncement(const QList<PendingReadingItem>& pending, const PendingReadingItem& current,
                              bool isLate)
{
    // One pending entry and a current reading that is on time give four lines: TERTINGGAL, the
    // pending line, SELESAI, the current line. If the current reading is late, SELESAI is left out
    // and its line falls under TERTINGGAL with the others.
    QStringList lines{lateWord};
    for (const PendingReadingItem& entry : pending)
        lines << entry.chatLine();
    if (!isLate)
        lines << doneWord;
    lines << current.chatLine();
    return lines.join(u'\n');
}

QString withCompletion(const QString& announcement, const Completion& completion)
{
    return announcement + u"\n\n"_s + khatam_screen::khatamChatMessage(completion.khatamCount, completion.lastMenuText);
}

PendingReadingItem currentItem(const ReadingItem& item, const QString& title, const QString& emoji)
{
    const QVariant id = item.serverId();
    const QMetaType::Type type = QMetaType::Type(id.typeId());
    const bool number = type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
        || type == QMetaType::ULongLong || type == QMetaType::Double;
    // Infinity and NaN must be stopped before the cast below, because converting them to qint64 is
    // undefined.
    if (!number || !std::isfinite(id.toDouble()))
        throw ReadingFormatException(u"reading: the id is not a number"_s);
    const bool introduction = item.isIntroduction();
    return PendingReadingItem(introduction ? introductionType : dailyType, qint64(std::trunc(id.toDouble())), title,
                              introduction ? std::nullopt : std::optional<QString>(announcedMenuText(item)), true,
                              emoji);
}

QList<PendingReadingItem> pendingOf(const ReadingItem& item)
{
    QList<PendingReadingItem> pending;
    const QVariant list = item.value(u"pending_before"_s);
    if (list.typeId() != QMetaType::QVariantList)
        return pending;
    for (const QVariant& entry : list.toList()) {
        // Entries that are not maps are skipped without an error, while a map goes to fromJson,
        // which may throw.
        if (entry.typeId() == QMetaType::QVariantMap)
            pending << PendingReadingItem::fromJson(entry.toMap());
    }
    return pending;
}

QByteArray requestBody(const ReadingItem& item, const QString& groupId,
                       const std::optional<QList<PendingReadingItem>>& confirmed)
{
    // The key tells the server which kind of reading the id belongs to.
    const QByteArray key = item.isIntroduction() ? "kata_pengantar_id" : "menu_daily_reading_id";
    // The text is joined by hand because QJsonObject sorts its keys, which would put
    // "confirmed_reading_ids" ahead of "group_id". The group id is a QString and so is sent
    // quoted: {"group_id":"7","menu_daily_reading_id":12}.
    QByteArray body = "{\"group_id\":" + encoded(groupId) + ",\"" + key + "\":"
        + encoded(QJsonValue::fromVariant(item.serverId()));
    // No list and an empty list differ: without one the key is left out, while an empty list still
    // sends "confirmed_reading_ids":[].
    if (confirmed) {
        // Each element keeps the order "type", "id".
        QByteArrayList elements;
        for (const PendingReadingItem& entry : *confirmed) {
            const QVariantMap json = entry.toConfirmationJson();
            elements << "{\"type\":" + encoded(QJsonValue::fromVariant(json.value(u"type"_s))) + ",\"id\":"
                    + encoded(QJsonValue::fromVariant(json.value(u"id"_s))) + '}';
        }
        body += ",\"confirmed_reading_ids\":[" + elements.join(',') + ']';
    }
    return body + '}';
}

QString nameOf(const PendingReadingItem& item)
{
    const QString menu = item.menuTextOrEmpty().trimmed();
    return menu.isEmpty() ? item.label() : menu;
}

QString readFirstName(const PendingReadingItem& item)
{
    if (item.type() == introductionType)
        return nameOf(item);
    return nameOf(item) + u" ("_s + item.label() + u')';
}

std::optional<Completion> completionOf(const QJsonValue& reply)
{
    // toObject gives an empty object for any other kind of JSON, so this lookup is harmless before
    // the type check that follows.
    const QJsonValue record = reply.toObject().value(u"completion"_s);
    if (!reply.isObject() || !record.isObject())
        return std::nullopt;
    const QJsonObject object = record.toObject();
    Completion completion;
    // A completion record counts even when its number is missing or not numeric; the count is then
    // 1.
    completion.khatamCount = wholeNumber(object.value(u"khatam_count"_s)).value_or(1);
    const QJsonValue last = object.value(u"last_menu_text"_s);
    // Going through QVariant also turns a number into text. A missing or null value leaves
    // lastMenuText unset, which differs from an empty text.
    if (!last.isUndefined() && !last.isNull())
        completion.lastMenuText = last.toVariant().toString();
    const QJsonValue group = object.value(u"group_name"_s);
    if (!group.isUndefined() && !group.isNull())
        completion.groupName = group.toVariant().toString();
    return completion;
}

QString refusalText(const QJsonValue& reply)
{
    const QJsonValue message = reply.toObject().value(u"message"_s);
    return message.isString() ? message.toString() : refusedFallback;
}

// The request is taken by value so that the coroutine owns its strings across every wait, whatever
// happens to the page that started it.
QCoro::Task<Outcome> send(Request request)
{
    HttpOptions options;
    options.baseUrl = http_recipes::apiBaseUrl();
    options.statusTest = status_tests::success2xx;
    auto client = std::make_unique<HttpClient>(std::move(options));

    Outcome outcome;
    // Filled in before any request, with kind left at Failed, so each early return below already
    // carries the right announcement and recorded flag.
    outcome.announcement = request.announcement;
    outcome.completion = request.completion;
    outcome.recorded = request.alreadyRecorded;

    // A repeated press skips the attendance request and goes straight to the chat post. Its
    // announcement is posted as it stands, so it must already contain any completion text.
    if (!request.alreadyRecorded) {
        HttpRequestOptions attendance;
        attendance.headers = bearer(request.token);
        try {
            auto posting =
                client->post(u"/readings/attendances"_s, HttpBody::jsonText(request.body), std::move(attendance));
            const HttpReply reply = co_await std::move(posting);
            // Set as soon as the reply is in, so a chat failure further down still reports the
            // attendance as recorded.
            outcome.recorded = true;
            outcome.completion = completionOf(reply.json);
            if (outcome.completion)
                outcome.announcement = withCompletion(outcome.announcement, *outcome.completion);
        } catch (const HttpException& failure) {
            // Both statuses are answers from the server with a message for the user. Other
            // failures keep Kind::Failed, and in either case nothing is posted to the chat.
            if (failure.status() == 422 || failure.status() == 403) {
                outcome.kind = Outcome::Kind::Refused;
                outcome.refusal = refusalText(failure.reply()->json);
            }
            co_return outcome;
        }
    }

    const QString groupPath = u"/groups/"_s + pathSegment(request.groupId);
    std::optional<qint64> historyId;
    {
        HttpRequestOptions chat;
        chat.headers = bearer(request.token);
        QJsonObject content{{u"content"_s, outcome.announcement}};
        try {
            auto posting =
                client->post(groupPath + u"/histories/chat"_s, HttpBody::json(content), std::move(chat));
            const HttpReply reply = co_await std::move(posting);
            // Stays empty when the reply has no numeric data.id, and the mark-read request is then
            // skipped.
            historyId = wholeNumber(reply.json.toObject().value(u"data"_s).toObject().value(u"id"_s));
        } catch (const HttpException&) {
            // Returns Failed with recorded set, which is the state a later press needs to post the
            // announcement alone.
            co_return outcome;
        }
    }
    if (historyId) {
        HttpRequestOptions markRead;
        markRead.headers = bearer(request.token);
        QJsonObject last{{u"last_history_id"_s, double(*historyId)}};
        try {
            auto posting =
                client->post(groupPath + u"/histories/mark-read"_s, HttpBody::json(last), std::move(markRead));
            co_await std::move(posting);
        } catch (const HttpException&) {
            // The announcement is in the chat; an unread mark on it is harmless.
        }
    }
    outcome.kind = Outcome::Kind::Done;
    co_return outcome;
}

} // namespace attendance_flow
