// Fuzzes how the scripture clients read replies: the reply check under both
// clients, every record list and the archive parsed from what passes, and
// the request-body writer, whose text must read back as the values given.
// The first input byte picks the HTTP status (200 to 455).
#include "core/network/http_reply.h"
#include "features/alkitab/data/alkitab_api_exception.h"
#include "features/alkitab/data/models/archive_models.h"
#include "features/alkitab/data/models/scripture_models.h"
#include "features/alkitab/data/scripture_reply.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

using scripture_reply::Client;

[[noreturn]] void fault(const char* what)
{
    std::fprintf(stderr, "%s\n", what);
    std::abort();
}

template <typename Record>
void records(const HttpReply& reply, Client client)
{
    try {
        (void)scripture_reply::recordsOf<Record>(reply, client, QStringLiteral("fixed"));
    } catch (const AlkitabApiException&) {
        if (client != Client::Scripture)
            fault("the archive client threw the scripture failure");
    } catch (const ArchiveApiException&) {
        if (client != Client::Archive)
            fault("the scripture client threw the archive failure");
    }
}

void readAll(const HttpReply& reply)
{
    for (const Client client : {Client::Scripture, Client::Archive}) {
        const auto check = scripture_reply::check(reply, client);
        if (check.outcome == scripture_reply::Check::Outcome::Passed && check.body != reply.json.toObject())
            fault("a passed reply lost its body");
        if (check.outcome == scripture_reply::Check::Outcome::Passed && !reply.json.isObject())
            fault("a reply that is no object passed");
        records<ScriptureType>(reply, client);
        records<ScriptureBook>(reply, client);
        records<ScriptureVerse>(reply, client);
        records<UserHighlight>(reply, client);
        records<UserNote>(reply, client);
        records<UserReadingHistory>(reply, client);
    }
    try {
        (void)scripture_reply::chaptersOf(reply, QStringLiteral("fixed"));
    } catch (const AlkitabApiException&) {
    }
    try {
        (void)UserArchive::fromData(reply.json.toObject().value(QStringLiteral("data")));
    } catch (const ScriptureFormatException&) {
    }
}

// The member named `key`, found by walking the object: Qt 6.4's parser keeps
// some keys (a run of U+FFFD with other letters, for one) where its own
// value() and contains() miss them, though keys() lists them and they compare
// equal; Qt's own write and read of such an object loses them the same way.
QJsonValue memberOf(const QJsonObject& object, const QString& key)
{
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (it.key() == key)
            return it.value();
    }
    return QJsonValue(QJsonValue::Undefined);
}

// The body writer: any key and value read back as given.
void writeBack(const QByteArray& text)
{
    const QString key = QString::fromUtf8(text.left(text.size() / 2));
    const QString value = QString::fromUtf8(text.mid(text.size() / 2));
    const QJsonArray list{value, 7};
    const QByteArray body = scripture_reply::orderedBody({{key, value}, {QStringLiteral("n"), 3}, {QStringLiteral("l"), list}});
    const QJsonObject back = QJsonDocument::fromJson(body).object();
    if (memberOf(back, key) != QJsonValue(value) && key != QStringLiteral("n") && key != QStringLiteral("l"))
        fault("a written value does not read back");
    if (memberOf(back, QStringLiteral("l")).toArray() != list && key != QStringLiteral("l"))
        fault("a written list does not read back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int status = 200 + data[0];
    const QByteArray body(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    const HttpReply reply = HttpReply::received(status, {{"Content-Type", "application/json"}}, body);
    readAll(reply);
    writeBack(body);
    return 0;
}
