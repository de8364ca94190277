#pragma once

// How the two scripture clients read the server's replies and records: the
// reply check they share, the readers of single record fields, and the
// writer of their JSON request bodies. Qt Core only and free of networking,
// so that it builds and fuzzes alone.

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <exception>
#include <optional>

struct HttpReply;

namespace scripture_reply {

inline const QString invalidReplyText = QStringLiteral("Respons server tidak valid.");
inline const QString requestFailedText = QStringLiteral("Permintaan gagal.");
inline const QString unauthenticatedMessage = QStringLiteral("Unauthenticated.");
inline const QString sessionEndedText = QStringLiteral("Sesi Anda telah berakhir. Silakan login kembali.");

// Which client reads the reply: the archive client also turns the body
// message "Unauthenticated." into the session text.
enum class Client { Scripture, Archive };

// The outcome of the reply check.
struct Check
{
    enum class Outcome {
        Passed,      // `body` holds the reply's object
        Refused,     // `message` is the text to fail with
        Unreadable,  // `meta.status` of a kind that is no whole number: the operation's fixed text
    };
    Outcome outcome = Outcome::Passed;
    QString message;
    QJsonObject body;
    // Refused by the HTTP status of a reply without `meta.status`.
    bool byHttpStatus = false;
};

// The reply check, in this order:
// 1. a body that is not a JSON object: "Respons server tidak valid.";
// 2. (archive) a top-level `message` of exactly "Unauthenticated.": "Sesi Anda
//    telah berakhir. Silakan login kembali.";
// 3. a body with the key "errors" or "exception" (any value): the texts of
//    an `errors` object (a list value gives each element, any other value
//    itself; keys in the reply's own order) joined by line breaks, else the
//    top-level `message`, else "Permintaan gagal.";
// 4. the status: `meta.status` when it is a whole number; a missing or null
//    one takes the HTTP status (a refusal without `meta` stays a refusal);
//    any other kind is Unreadable. From 400 on: `meta.message`, else (only
//    when the HTTP status decided) the top-level `message`, else
//    "Permintaan gagal.".
// Never throws.
Check check(const HttpReply& reply, Client client);

// `data` of a passed body as a list of values: empty when it is absent,
// null or anything but a list.
QList<QJsonValue> dataList(const QJsonObject& body);
// The same list without copying its elements out.
QJsonArray dataArray(const QJsonObject& body);

// --- Checked replies ----------------------------------------------------------
// These throw the client's failure: AlkitabApiException for the scripture
// client, ArchiveApiException for the archive client.

[[noreturn]] void fail(Client client, const QString& message);

// The body of a reply that passes the check. A refusal fails with its text,
// an unreadable status with `fixedText`.
QJsonObject passedBody(const HttpReply& reply, Client client, const QString& fixedText);

// The check of a delete, which reads no data: a refusal by the HTTP status
// 404 without `meta.status` passes too, since what was to be deleted is
// gone either way. Fails as passedBody does.
void checkDeleted(const HttpReply& reply, Client client, const QString& fixedText);

// The records of the reply's `data` list, in the server's order (none when
// `data` is no list). An element that does not fit fails the whole list with
// `fixedText`.
template <typename Record>
QList<Record> recordsOf(const HttpReply& reply, Client client, const QString& fixedText);

// The chapter list of a book: each element of `data` as text.
QStringList chaptersOf(const HttpReply& reply, const QString& fixedText);

// --- Record fields -----------------------------------------------------------
// "As text": a string unchanged, any other value in its plain text form
// (whole numbers in decimal). Readers that can fail throw
// ScriptureFormatException.

// Keys are Latin-1 views: a lookup makes no string of its own.

// The member as text; "" when absent or null.
QString text(const QJsonObject& object, QLatin1StringView key);
// The member as text; none when absent or null.
std::optional<QString> optionalText(const QJsonObject& object, QLatin1StringView key);
// A JSON whole number in the int range; 0 when absent or null; any other
// value fails.
int integer(const QJsonObject& object, QLatin1StringView key);
// A JSON list, each element as text (a null element as ""); empty when
// absent or null; any other value fails.
QStringList texts(const QJsonObject& object, QLatin1StringView key);
// A JSON object; empty when absent or null; any other value fails.
QJsonObject nestedObject(const QJsonObject& object, QLatin1StringView key);
// True for JSON true, the number 1 and the text "1"; false otherwise.
bool flag(const QJsonValue& value);
// A list element that must be an object.
QJsonObject elementObject(const QJsonValue& element);

// --- Request bodies ------------------------------------------------------------

// A JSON object written with its members in the given order; each value is
// written as compact JSON.
QByteArray orderedBody(const QList<QPair<QString, QJsonValue>>& members);

template <typename Record>
QList<Record> recordsOf(const HttpReply& reply, Client client, const QString& fixedText)
{
    const QJsonArray elements = dataArray(passedBody(reply, client, fixedText));
    QList<Record> records;
    records.reserve(elements.size());
    try {
        for (const QJsonValue element : elements)
            records << Record::fromJson(elementObject(element));
    } catch (const std::exception&) {
        // ScriptureFormatException, or anything else a record cannot hold.
        fail(client, fixedText);
    }
    return records;
}

} // namespace scripture_reply
