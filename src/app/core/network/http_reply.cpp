/*
 * Gives replies their shape: header lists are searched and edited by case-insensitive name, and a
 * raw body becomes a QJsonValue once, in HttpReply::received(). Text that is not JSON is no error
 * here but yields Undefined, so readers can tell it from a JSON null.
 */
#include "http_reply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace http_headers {

// The first match wins when a name occurs more than once.
std::optional<QByteArray> find(const HttpHeaders& headers, const QByteArray& name)
{
    for (const auto& [key, value] : headers) {
        if (key.compare(name, Qt::CaseInsensitive) == 0)
            return value;
    }
    return std::nullopt;
}

void set(HttpHeaders& headers, const QByteArray& name, const QByteArray& value)
{
    // Removing first clears duplicates as well. The new entry goes to the end, so a replaced
    // header loses its place in the order.
    remove(headers, name);
    headers.append({name, value});
}

void remove(HttpHeaders& headers, const QByteArray& name)
{
    headers.removeIf([&](const auto& entry) { return entry.first.compare(name, Qt::CaseInsensitive) == 0; });
}

} // namespace http_headers

namespace http_reply {

namespace {
bool isJsonSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
} // namespace

QJsonValue parseJson(const QByteArray& body)
{
    qsizetype start = 0;
    while (start < body.size() && isJsonSpace(body.at(start)))
        ++start;
    // An empty body or one of white space alone ends here, before at() could read past the end.
    if (start == body.size())
        return QJsonValue(QJsonValue::Undefined);
    const char first = body.at(start);
    QJsonParseError error{};
    if (first == '{' || first == '[') {
        const auto document = QJsonDocument::fromJson(body, &error);
        if (error.error != QJsonParseError::NoError)
            return QJsonValue(QJsonValue::Undefined);
        return document.isObject() ? QJsonValue(document.object()) : QJsonValue(document.array());
    }
    // A bare value: only a text, a number or a literal can be one. The
    // document reader takes containers only, so it reads it inside a list
    // (such bodies are short; an HTML page never gets here).
    const bool scalarStart = first == '"' || first == '-' || (first >= '0' && first <= '9') || first == 't'
        || first == 'f' || first == 'n';
    if (!scalarStart)
        return QJsonValue(QJsonValue::Undefined);
    const auto document = QJsonDocument::fromJson('[' + body + ']', &error);
    // The size check rejects several values in a row: "42" is read as "[42]" and gives 42, while
    // "1,2" is read as "[1,2]", has two elements and gives Undefined.
    if (error.error != QJsonParseError::NoError || document.array().size() != 1)
        return QJsonValue(QJsonValue::Undefined);
    return document.array().at(0);
}

} // namespace http_reply

HttpReply HttpReply::received(int status, HttpHeaders headers, QByteArray body)
{
    HttpReply reply;
    reply.status = status;
    reply.headers = std::move(headers);
    // Parsing must come before the next line, which moves the body away.
    reply.json = http_reply::parseJson(body);
    reply.body = std::move(body);
    return reply;
}

HttpException::HttpException(HttpFailureKind kind, QString message, std::optional<HttpReply> reply)
    : AppException(std::move(message)), kind_(kind), reply_(std::move(reply))
{
}

HttpException::~HttpException() = default;
