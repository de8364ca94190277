// Reading replies: the body parsed once by the client, and the envelope
// read under the rules a client names.
#include "core/network/http_reply.h"
#include "core/network/reply_envelope.h"

#include <QJsonDocument>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// Thrown by the raise hook of rulesFrom(), so that outcome() can catch a refusal with all its
// fields and turn it into text.
struct Refused
{
    reply_envelope::Refusal refusal;
};

// Rules from words: "meta" or "http" (where the status comes from), "null"
// (no data allowed), "malformed" (a malformed reply is refused), "top" (the
// top-level message), "first" (the first 422 error in reply order), "wait"
// (429 is a wait refusal; else like any refusal).
reply_envelope::Rules rulesFrom(const QString& words)
{
    // Whole words are compared, in any order. "meta" itself is never looked up: it is what results
    // when "http" is absent.
    const QStringList w = words.split(u' ', Qt::SkipEmptyParts);
    reply_envelope::Rules rules;
    rules.statusFrom = w.contains(u"http"_s) ? reply_envelope::StatusFrom::Http : reply_envelope::StatusFrom::MetaThenHttp;
    rules.allowNullData = w.contains(u"null"_s);
    // Left unset without the word, and that is what turns the check off: a success whose data has
    // the wrong shape is then read as having no data.
    if (w.contains(u"malformed"_s))
        rules.malformedText = u"malformed"_s;
    rules.topLevelMessage = w.contains(u"top"_s);
    rules.firstErrorInReplyOrder = w.contains(u"first"_s);
    rules.tooMany = w.contains(u"wait"_s) ? reply_envelope::TooMany::WaitRefusal : reply_envelope::TooMany::AsAnyRefusal;
    rules.fallbackText = u"fallback"_s;
    rules.tooManyText = u"too many"_s;
    rules.undecodableText = u"undecodable"_s;
    rules.raise = [](const reply_envelope::Refusal& refusal) { throw Refused{refusal}; };
    return rules;
}

// "ok <data>" (data as compact JSON, "-" for none) or
// "refused <status> <message> | retry=<n> | code=<c>".
QString outcome(const HttpReply& reply, const reply_envelope::Rules& rules)
{
    try {
        const auto envelope = reply_envelope::read(reply, rules);
        return u"ok "_s
            + (envelope.data ? QString::fromUtf8(QJsonDocument(*envelope.data).toJson(QJsonDocument::Compact)) : u"-"_s);
    } catch (const Refused& e) {
        const auto& r = e.refusal;
        // The status is filled in first, then the three texts in one call. That call replaces its
        // markers in a single pass, so a "%3" inside a server message would not be filled in by
        // mistake.
        return u"refused %1 %2 | retry=%3 | code=%4"_s.arg(r.status)
            .arg(r.message, r.retryAfterSeconds ? QString::number(*r.retryAfterSeconds) : u"-"_s,
                 r.errorCode.value_or(u"-"_s));
    }
}

} // namespace

class ReplyEnvelopeTest : public QObject
{
    Q_OBJECT
private slots:
    // What the client hands over as `json`: any JSON text as its value, and
    // undefined for everything else.
    void bodiesAreParsedOnce_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("type");
        QTest::newRow("object") << QByteArray(R"( {"a":1} )") << int(QJsonValue::Object);
        QTest::newRow("list") << QByteArray("[1]") << int(QJsonValue::Array);
        // A bare text, number or literal is a whole JSON document too and has to keep its type.
        QTest::newRow("text") << QByteArray(R"("ok")") << int(QJsonValue::String);
        QTest::newRow("number") << QByteArray(" -4.5\n") << int(QJsonValue::Double);
        QTest::newRow("literal") << QByteArray("false") << int(QJsonValue::Bool);
        QTest::newRow("null") << QByteArray("null") << int(QJsonValue::Null);
        QTest::newRow("empty") << QByteArray("") << int(QJsonValue::Undefined);
        QTest::newRow("blank") << QByteArray(" \r\n") << int(QJsonValue::Undefined);
        QTest::newRow("html") << QByteArray("<html>") << int(QJsonValue::Undefined);
        // In square brackets this would be the good list [1,2]. A parser that reads bare values by
        // wrapping them has to insist on a single one.
        QTest::newRow("two values") << QByteArray("1,2") << int(QJsonValue::Undefined);
        QTest::newRow("list closed early") << QByteArray("1],[2") << int(QJsonValue::Undefined);
        QTest::newRow("object and garbage") << QByteArray(R"({"a":1} x)") << int(QJsonValue::Undefined);
        QTest::newRow("bare word") << QByteArray("nope") << int(QJsonValue::Undefined);
    }
    void bodiesAreParsedOnce()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, type);
        // No content type is given, so parsing does not depend on it; it matters later, when
        // read() decides how to word a failure.
        const HttpReply reply = HttpReply::received(200, {}, body);
        QCOMPARE(int(reply.json.type()), type);
        QCOMPARE(reply.body, body);
    }

    // Each rule changes the outcome of the same reply; the rows come in
    // pairs where a rule is on and off.
    void rules_data()
    {
        QTest::addColumn<QString>("rules");
        QTest::addColumn<int>("httpStatus");
        QTest::addColumn<QByteArray>("contentType");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("expected");
        const QByteArray json = "application/json";

        // Where the status comes from.
        QTest::newRow("meta status refuses under 200")
            << "meta" << 200 << json << QByteArray(R"({"meta":{"status":422,"message":"M"}})")
            << "refused 422 M | retry=- | code=-";
        QTest::newRow("http status ignores meta status")
            << "http" << 200 << json << QByteArray(R"({"meta":{"status":422,"message":"M"}})") << "ok -";
        // The text "200" is passed over and the HTTP 404 decides. Had it been read as a number,
        // the row would give "ok -".
        QTest::newRow("meta status as text is no status")
            << "meta" << 404 << json << QByteArray(R"({"meta":{"status":"200"}})") << "refused 404 fallback | retry=- | code=-";
        // 201.9 is cut to 201, which is a success, and wins over the HTTP status 500.
        QTest::newRow("fractional meta status is truncated")
            << "meta" << 500 << json << QByteArray(R"({"data":{"a":1},"meta":{"status":201.9}})") << R"(ok {"a":1})";

        // What a success must hold.
        QTest::newRow("missing data, malformed refused")
            << "meta malformed" << 200 << json << QByteArray(R"({"data":null})") << "refused 200 malformed | retry=- | code=-";
        QTest::newRow("missing data, allowed") << "meta malformed null" << 200 << json << QByteArray(R"({"data":null})")
                                               << "ok -";
        // The "null" rule excuses data that is null, not data of the wrong type.
        QTest::newRow("data a list, allowed null still refused")
            << "meta malformed null" << 200 << json << QByteArray(R"({"data":[1]})")
            << "refused 200 malformed | retry=- | code=-";
        QTest::newRow("data a list, no malformed rule") << "http" << 200 << json << QByteArray(R"({"data":[1]})") << "ok -";
        // The shape of the body is checked before the error status is worded, so the text is
        // "malformed" and not "fallback"; the status stays 404.
        QTest::newRow("body a list, malformed refused even as an error")
            << "meta malformed" << 404 << json << QByteArray("[1]") << "refused 404 malformed | retry=- | code=-";
        QTest::newRow("body a list, no malformed rule") << "http" << 404 << json << QByteArray("[1]")
                                                        << "refused 404 fallback | retry=- | code=-";
        // Both texts could apply. A JSON content type with a body that does not parse gives
        // "undecodable", even with the malformed rule on; the next row has the same body as plain
        // text and gives "malformed".
        QTest::newRow("claimed JSON that is not") << "meta malformed" << 200 << json << QByteArray("{oops")
                                                  << "refused 200 undecodable | retry=- | code=-";
        QTest::newRow("plain text that is not JSON") << "meta malformed" << 200 << QByteArray("text/plain")
                                                     << QByteArray("{oops") << "refused 200 malformed | retry=- | code=-";
        // An empty body does not parse either, but it is not held against the content type, so a
        // 204 without a body succeeds.
        QTest::newRow("empty body under JSON is no failure to decode")
            << "http" << 204 << json << QByteArray() << "ok -";

        // How a refusal is worded.
        QTest::newRow("top-level message off") << "meta" << 404 << json << QByteArray(R"({"message":"Top"})")
                                               << "refused 404 fallback | retry=- | code=-";
        QTest::newRow("top-level message on") << "meta top" << 404 << json << QByteArray(R"({"message":"Top"})")
                                              << "refused 404 Top | retry=- | code=-";
        QTest::newRow("meta message before the top-level one")
            << "meta top" << 404 << json << QByteArray(R"({"meta":{"message":"Meta","error_code":"C"},"message":"Top"})")
            << "refused 404 Meta | retry=- | code=C";
        QTest::newRow("first error off")
            << "http" << 422 << json << QByteArray(R"({"meta":{"message":"M"},"errors":{"zeta":["Z"],"alpha":["A"]}})")
            << "refused 422 M | retry=- | code=-";
        // QJsonObject sorts its keys and would put "alpha" first. To get "Z", the order has to
        // come from the text of the body; within "zeta" the first entry is taken.
        QTest::newRow("first error in reply order")
            << "http first" << 422 << json
            << QByteArray(R"({"meta":{"message":"M"},"errors":{"zeta":["Z","Y"],"alpha":["A"]}})")
            << "refused 422 Z | retry=- | code=-";
        // The errors may also sit under meta, with the same order: "b" stands first in the text,
        // so "B" wins over "A".
        QTest::newRow("first error under meta")
            << "http first" << 422 << json << QByteArray(R"({"meta":{"errors":{"b":["B"],"a":["A"]}}})")
            << "refused 422 B | retry=- | code=-";
        // With status 400 the error list is passed over and, as there is no message, the fallback
        // is used.
        QTest::newRow("first error only for 422") << "http first" << 400 << json << QByteArray(R"({"errors":{"b":["B"]}})")
                                                  << "refused 400 fallback | retry=- | code=-";

        // 429 and wait times.
        QTest::newRow("wait refusal without a wait waits 200, no code")
            << "meta wait" << 429 << json << QByteArray(R"({"meta":{"error_code":"C"}})")
            << "refused 429 too many | retry=200 | code=-";
        // A wait of 0 counts as given and means no wait, so it is not replaced by the 200 used
        // when the field is absent. The 429 comes from meta here, under HTTP 200.
        QTest::newRow("wait refusal by meta status, zero wait is none")
            << "meta wait" << 200 << json << QByteArray(R"({"meta":{"status":429},"data":{"retry_after_seconds":0}})")
            << "refused 429 too many | retry=- | code=-";
        // The text "30" counts as no wait at all, so the 200 applies; under the other 429 rule the
        // same text is read as 30.
        QTest::newRow("wait refusal reads no text wait")
            << "meta wait" << 429 << json << QByteArray(R"({"data":{"retry_after_seconds":"30"}})")
            << "refused 429 too many | retry=200 | code=-";
        QTest::newRow("other refusals carry no wait under the wait rule")
            << "meta wait" << 403 << json << QByteArray(R"({"data":{"retry_after_seconds":5}})")
            << "refused 403 fallback | retry=- | code=-";
        // Without the "wait" rule a 429 keeps its error code and accepts a number given as text.
        // The wording is still "too many".
        QTest::newRow("429 like any refusal: text wait and code")
            << "http" << 429 << json << QByteArray(R"({"data":{"retry_after_seconds":"30"},"meta":{"error_code":"C"}})")
            << "refused 429 too many | retry=30 | code=C";
        QTest::newRow("any refusal keeps a zero wait")
            << "http" << 403 << json << QByteArray(R"({"data":{"retry_after_seconds":0}})")
            << "refused 403 fallback | retry=0 | code=-";
        // 2.5 is refused as a wait and not cut to 2, unlike the fractional meta status.
        QTest::newRow("fractional wait is none") << "http" << 429 << json
                                                 << QByteArray(R"({"data":{"retry_after_seconds":2.5}})")
                                                 << "refused 429 too many | retry=- | code=-";
    }
    void rules()
    {
        QFETCH(QString, rules);
        QFETCH(int, httpStatus);
        QFETCH(QByteArray, contentType);
        QFETCH(QByteArray, body);
        QFETCH(QString, expected);
        const HttpReply reply = HttpReply::received(httpStatus, {{"Content-Type", contentType}}, body);
        QCOMPARE(outcome(reply, rulesFrom(rules)), expected);
    }

    // Without a failure of the caller's own, a refusal is an AppException
    // with its text.
    void refusalWithoutRaise()
    {
        auto rules = rulesFrom(u"meta"_s);
        rules.raise = nullptr;
        // The meta block has no status, so the HTTP 404 decides even under the meta rule, and the
        // message in meta comes before the fallback text.
        const HttpReply reply = HttpReply::received(404, {}, R"({"meta":{"message":"Hilang."}})");
        try {
            reply_envelope::read(reply, rules);
            QFAIL("no failure");
        } catch (const AppException& e) {
            QCOMPARE(e.message(), u"Hilang."_s);
        }
    }
};

QTEST_GUILESS_MAIN(ReplyEnvelopeTest)
#include "tst_reply_envelope.moc"
