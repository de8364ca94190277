/*
 * Checks the pure text layer of the channel protocol, without sockets or an event loop doing any
 * work. Incoming bytes become a frame with event, channel and data, and the data part is then
 * passed to a parser for the connection details or for an error. Malformed input yields an empty
 * optional instead of an exception. In the other direction, the frames to be sent and the
 * connection address are built from plain values and read back here.
 */
#include "core/realtime/pusher_protocol.h"

#include <QJsonDocument>
#include <QTest>
#include <QUrlQuery>

using namespace pusher_protocol;

class PusherProtocolTest : public QObject
{
    Q_OBJECT
private slots:
    // Only the event decides whether a frame is valid. A channel that is missing or not text is
    // read as empty, whereas a missing or numeric event, or an array around a proper object,
    // rejects the whole frame.
    void framesAreReadOnlyFromObjectsWithATextEvent_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("event");
        QTest::addColumn<QString>("channel");
        QTest::newRow("event with channel") << QByteArray(R"({"event":"E","channel":"private-group.1","data":"{}"})") << true << "E" << "private-group.1";
        QTest::newRow("no channel") << QByteArray(R"({"event":"pusher:ping","data":{}})") << true << "pusher:ping" << "";
        QTest::newRow("channel not text") << QByteArray(R"({"event":"E","channel":5})") << true << "E" << "";
        QTest::newRow("event not text") << QByteArray(R"({"event":5})") << false << "" << "";
        QTest::newRow("no event") << QByteArray(R"({"data":"x"})") << false << "" << "";
        QTest::newRow("array") << QByteArray(R"([{"event":"E"}])") << false << "" << "";
        QTest::newRow("not json") << QByteArray("pusher:ping") << false << "" << "";
        QTest::newRow("empty") << QByteArray() << false << "" << "";
    }
    void framesAreReadOnlyFromObjectsWithATextEvent()
    {
        QFETCH(QByteArray, text);
        QFETCH(bool, valid);
        QFETCH(QString, event);
        QFETCH(QString, channel);
        const auto frame = parseFrame(text);
        QCOMPARE(frame.has_value(), valid);
        // Rejected rows carry empty placeholders, so event and channel are compared only when
        // there is a frame.
        if (frame) {
            QCOMPARE(frame->event, event);
            QCOMPARE(frame->channel, channel);
        }
    }

    // Data may arrive as an object or as a string holding JSON, and both forms must give the same
    // result. A usable timeout is kept, such as 30 or 60; 9999, 0, the text "5" and a missing
    // value all become 120. Without a non-empty text socket id there is no result at all, whatever
    // the timeout.
    void connectionEstablishedGivesTheSocketIdAndABoundedActivityTimeout_data()
    {
        QTest::addColumn<QByteArray>("data");  // the frame's data member, as JSON
        QTest::addColumn<QString>("socketId");
        QTest::addColumn<int>("timeout");      // -1: no info
        // Two levels of escaping: the C++ literal gives a JSON string, and that string's content
        // is itself a JSON object.
        QTest::newRow("text data") << QByteArray("\"{\\\"socket_id\\\":\\\"1.2\\\",\\\"activity_timeout\\\":30}\"") << "1.2" << 30;
        QTest::newRow("object data") << QByteArray(R"({"socket_id":"3.4","activity_timeout":60})") << "3.4" << 60;
        QTest::newRow("timeout above the bound") << QByteArray(R"({"socket_id":"3.4","activity_timeout":9999})") << "3.4" << 120;
        QTest::newRow("timeout zero") << QByteArray(R"({"socket_id":"3.4","activity_timeout":0})") << "3.4" << 120;
        QTest::newRow("timeout as text") << QByteArray(R"({"socket_id":"3.4","activity_timeout":"5"})") << "3.4" << 120;
        QTest::newRow("no timeout") << QByteArray(R"({"socket_id":"3.4"})") << "3.4" << 120;
        QTest::newRow("socket id empty") << QByteArray(R"({"socket_id":""})") << "" << -1;
        QTest::newRow("socket id number") << QByteArray(R"({"socket_id":12})") << "" << -1;
        QTest::newRow("text not json") << QByteArray(R"("socket")") << "" << -1;
        QTest::newRow("null") << QByteArray("null") << "" << -1;
    }
    void connectionEstablishedGivesTheSocketIdAndABoundedActivityTimeout()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, socketId);
        QFETCH(int, timeout);
        // The row's data is pasted in as raw JSON, so it can take forms such as null or a bare
        // string, and it passes through the frame parser just as received bytes would.
        const auto frame = parseFrame(R"({"event":"pusher:connection_established","data":)" + data + "}");
        QVERIFY(frame);
        const auto info = parseConnectionEstablished(frame->data);
        // The -1 in the timeout column marks rows that must be refused.
        QCOMPARE(info.has_value(), timeout != -1);
        if (info) {
            QCOMPARE(info->socketId, socketId);
            QCOMPARE(info->activityTimeoutSeconds, timeout);
        }
    }

    void errorsAndDiagnosticTexts()
    {
        auto error = parseError(QJsonValue(QJsonObject{{"code", 4009}, {"message", "Connection is unauthorized"}}));
        QCOMPARE(error.code.value_or(0), 4009);
        QCOMPARE(error.message, QStringLiteral("Connection is unauthorized"));
        // The same reader accepts an error wrapped in text. A null code leaves the optional empty
        // while the message is still read, so callers must not rely on a code being there.
        error = parseError(QJsonValue(QStringLiteral(R"({"code":null,"message":"x"})")));
        QVERIFY(!error.code);
        QCOMPARE(error.message, QStringLiteral("x"));
        // Objects become compact JSON, a string comes out without quotes, and a number as its
        // digits.
        QCOMPARE(dataText(QJsonValue(QJsonObject{{"a", 1}})), QStringLiteral(R"({"a":1})"));
        QCOMPARE(dataText(QJsonValue(QStringLiteral("plain"))), QStringLiteral("plain"));
        QCOMPARE(dataText(QJsonValue(7)), QStringLiteral("7"));
    }

    void framesTheClientSends()
    {
        // The frames are parsed again instead of compared as bytes, so the order of members and
        // the spacing are free to change.
        const auto subscribe = QJsonDocument::fromJson(subscribeFrame(QStringLiteral("private-group.1"), QStringLiteral("k:sig"))).object();
        QCOMPARE(subscribe.value("event").toString(), QStringLiteral("pusher:subscribe"));
        QCOMPARE(subscribe.value("data").toObject().value("channel").toString(), QStringLiteral("private-group.1"));
        QCOMPARE(subscribe.value("data").toObject().value("auth").toString(), QStringLiteral("k:sig"));
        QCOMPARE(QJsonDocument::fromJson(unsubscribeFrame(QStringLiteral("c"))).object().value("event").toString(),
                 QStringLiteral("pusher:unsubscribe"));
        QCOMPARE(QJsonDocument::fromJson(pongFrame()).object().value("event").toString(), QStringLiteral("pusher:pong"));
    }

    void theConnectionUrl()
    {
        // Scheme, port, key and client details all show up in the address; the protocol number is
        // fixed by the function, not passed in. The first argument chooses between ws and wss.
        const QUrl url = connectionUrl(false, QStringLiteral("example.test"), 6001, QStringLiteral("hmka3nufqybrsiwtocpa"),
                                       QStringLiteral("tavelin-qt"), QStringLiteral("1.0"));
        QCOMPARE(url.toString(), QStringLiteral("ws://example.test:6001/app/hmka3nufqybrsiwtocpa?protocol=7&client=tavelin-qt&version=1.0"));
        QCOMPARE(connectionUrl(true, QStringLiteral("h"), 443, QStringLiteral("k"), QStringLiteral("c"), QStringLiteral("v")).scheme(),
                 QStringLiteral("wss"));
        // A key is one path segment, whatever it holds.
        const QUrl odd = connectionUrl(false, QStringLiteral("h"), 1, QStringLiteral("a/b?c"), QStringLiteral("c"), QStringLiteral("v"));
        // The path is compared in encoded form, since decoding could hide the difference. Left
        // unescaped, the slash in "a/b?c" would add a path segment and the question mark would
        // start the query early, pushing the protocol parameter out of place.
        QCOMPARE(odd.path(QUrl::FullyEncoded), QStringLiteral("/app/a%2Fb%3Fc"));
        QCOMPARE(QUrlQuery(odd).queryItemValue(QStringLiteral("protocol")), QStringLiteral("7"));
    }
};

QTEST_GUILESS_MAIN(PusherProtocolTest)
#include "tst_pusher_protocol.moc"
