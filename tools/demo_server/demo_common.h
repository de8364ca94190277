#pragma once

#include <QJsonObject>
#include <QString>

struct FakeResponse;
struct RecordedRequest;
class QJsonValue;

// The reply shapes and checks that several of the demo's route files share.

// A reply's "meta": the status and its message, with the error code when
// there is one.
QJsonObject meta(int status, const QString& message, const QString& errorCode = {});

// A reply body with "data" and its "meta".
QJsonObject envelope(const QJsonValue& data, const QString& message = QStringLiteral("OK"), int status = 200);

// A refusal's body: "data" null and the "meta".
QJsonObject refusal(int status, const QString& message);

// 200 with "data" and the "meta".
FakeResponse ok(const QJsonValue& data, const QString& message = QStringLiteral("OK"));

// A reply with the "meta" alone (no "data").
FakeResponse metaReply(int status, const QString& message);

// 401 as the service answers a request without a valid token.
FakeResponse unauthenticated();

// Whether the request carries the token of an account the demo knows
// (demo_accounts.h).
bool signedIn(const RecordedRequest& request);

// The demo's one-time code; any other code is refused.
inline const QString demoOtpCode = QStringLiteral("1234");

// 422 as the service refuses a wrong or expired one-time code.
FakeResponse wrongOtpCode();

// Scripture verse ids of the demo scripture: book * 1000000 + chapter * 1000 + verse.
constexpr int verseId(int book, int chapter, int verse)
{
    return book * 1000000 + chapter * 1000 + verse;
}
