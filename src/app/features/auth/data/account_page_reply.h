#pragma once

// How the account pages that own their HTTP client (password change, the
// one-time-code confirmation, the profile's name save) judge a request:
// - status 200 is the only success;
// - any other status below 500 is a refusal, worded by `meta.message` or the
//   page's own fixed text;
// - a transport failure, a status of 500 or more, or a refusal whose body is
//   not a JSON object is a failure: "Kesalahan jaringan: " followed by the
//   failure's description.
// A page that reads more of a success (a `data.user` object ...) and finds
// it missing calls `unreadable()` and shows that failure instead.

#include "core/network/http_client.h"

#include <QJsonValue>
#include <QString>

#include <QCoro/QCoroTask>

namespace account_page_reply {

inline const QString networkErrorPrefix = QStringLiteral("Kesalahan jaringan: ");
// The description of a reply that cannot be read as the page expects.
inline const QString unreadableDescription = QStringLiteral("Respons server tidak valid.");

enum class Outcome { Success, Refused, Failed };

struct Result
{
    Outcome outcome = Outcome::Failed;
    // The HTTP status; 0 when no reply arrived.
    int status = 0;
    // Refused: `meta.message` or the page's text. Failed: "Kesalahan
    // jaringan: " and the description. Success: empty.
    QString message;
    // The parsed body of the reply (undefined when none arrived).
    QJsonValue body = QJsonValue(QJsonValue::Undefined);

    bool succeeded() const { return outcome == Outcome::Success; }
};

// A reply by the rule above; `refusalText` words a refusal without
// `meta.message`.
Result judge(const HttpReply& reply, const QString& refusalText);
// A request that gave no reply the page can read.
Result failed(const QString& description, int status = 0);
Result failed(const HttpException& failure);
// A success whose body lacks what the page reads.
Result unreadable(const Result& success);

// Sends one request and judges it; never throws (a cancelled request is a
// failure too). The client outlives the call (the page's own member).
QCoro::Task<Result> send(HttpClient& client, QByteArray method, QString path, HttpBody body,
                         HttpRequestOptions options, QString refusalText);

} // namespace account_page_reply
