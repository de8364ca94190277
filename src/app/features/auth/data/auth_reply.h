#pragma once

// How the auth clients read the server's replies: the envelope decisions of
// `AuthRemoteDataSource` and `WaVerifyApi` as pure functions over a status
// and a body, plus the small JSON helpers they need. Nothing here touches
// the network, so the parsing can be tested with tables and fuzzed alone.

#include <QByteArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <optional>

namespace auth_reply {

inline const QString invalidReplyText = QStringLiteral("Respons server tidak valid.");
inline const QString otpTooOftenText = QStringLiteral("Terlalu sering meminta OTP. Silakan tunggu sebentar.");
inline const QString requestFailedText = QStringLiteral("Permintaan gagal.");
inline const QString timeoutText = QStringLiteral("Koneksi timeout. Periksa jaringan Anda.");
inline const QString connectionText = QStringLiteral("Tidak dapat terhubung ke server. Periksa koneksi internet.");
inline const QString genericText = QStringLiteral("Terjadi kesalahan. Silakan coba lagi.");
inline const QString tooManyAttemptsText = QStringLiteral("Terlalu banyak percobaan. Coba lagi nanti.");

// A status or a count when none is given.
inline constexpr int defaultStatus = 200;

// --- JSON values -----------------------------------------------------------

// A value as text: strings as they are, whole numbers without a fraction,
// other numbers in their shortest form, booleans as "true"/"false", objects
// and lists as compact JSON. None for null and absent values.
std::optional<QString> text(const QJsonValue& value);
// The value when it is an object.
std::optional<QJsonObject> asMap(const QJsonValue& value);
// A number as an integer, a fraction truncated toward zero (clamped to the
// int range). None for anything that is not a JSON number.
std::optional<int> numberValue(const QJsonValue& value);
// numberValue, or 200.
int parseStatus(const QJsonValue& value);
// A whole number given as a JSON number or as a text of digits; none for
// fractions and anything else.
std::optional<int> wholeNumber(const QJsonValue& value);

// A reply body as read from the wire. An empty body reads as null; a body
// that is JSON reads as that value; anything else reads as its text, unless
// the reply claims to be JSON: then it is undecodable.
struct Body
{
    QJsonValue json = QJsonValue(QJsonValue::Null);
    bool undecodable = false;
};
Body decode(const QByteArray& raw, const QByteArray& contentType);

// --- The sign-in and account endpoints -------------------------------------

// The outcome status of a reply: `meta.status` when it is a number, else the
// HTTP status (a reply without `meta`, such as {"message": "Unauthenticated."}
// under 401, is judged by its 401).
int envelopeStatus(const QJsonValue& body, int httpStatus);

// Returns the reply's `data` object, or none when the reply has no `data` and
// `allowNullData` is set; throws AuthApiException otherwise:
// - not an object: "Respons server tidak valid.";
// - status 429: `meta.message` or "Terlalu sering meminta OTP. Silakan tunggu
//   sebentar.", with `data.retry_after_seconds` (200 when missing or not a
//   number; none when not above 0);
// - below 400 without a `data` object: "Respons server tidak valid.";
// - 400 and above: `meta.message` or "Permintaan gagal.", `meta.error_code`.
std::optional<QJsonObject> ensureSuccess(const QJsonValue& body, int httpStatus, bool allowNullData);

// How a request failed without a reply the client accepts.
enum class TransportKind { Timeout, Connection, Other };

// The text of a transport failure: the failed reply's non-empty `meta.message`,
// else its non-empty top-level `message`, else the text of the kind.
QString extractMessage(TransportKind kind, const QJsonValue& failureBody = QJsonValue(QJsonValue::Undefined));

// The session check: valid when the outcome status is 200. The password flag
// is `data.must_change_password` being true, read whatever the status; none
// (leave the flag as it is) when the body is not an object.
struct SessionCheck
{
    bool valid = false;
    std::optional<bool> mustChangePassword;
};
SessionCheck sessionCheck(const QJsonValue& body, int httpStatus);

// --- The WhatsApp verification endpoints -----------------------------------

// Judged by the HTTP status. Below 400: the `data` object, or an empty one.
// 400 and above: throws AuthApiException with `meta.message` or the top-level
// `message`; for 422 the first message of the first field of `errors` (or
// `meta.errors`) in the reply's order wins; else "Terlalu banyak percobaan.
// Coba lagi nanti." for 429 and "Permintaan gagal." for the rest; the retry
// time is a whole `data.retry_after_seconds`; the code `meta.error_code`.
// `raw` is the body as received, to find the reply's order of fields.
QJsonObject waVerifyOutcome(int httpStatus, const QJsonValue& body, const QByteArray& raw);

// The text of a transport failure of the WhatsApp verification client.
QString waVerifyTransportMessage(TransportKind kind);

// --- Key order ---------------------------------------------------------------

// The keys of the object found by following `path` from the top-level object
// of `raw`, in the order the text gives them (a repeated key keeps its first
// place). None when the text is not JSON or nothing object-like is there.
std::optional<QStringList> memberOrder(const QByteArray& raw, const QStringList& path);

// A JSON object of texts written in the given key order.
QByteArray orderedObject(const QList<QPair<QString, QString>>& members);

} // namespace auth_reply
