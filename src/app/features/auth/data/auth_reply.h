#pragma once

// What is particular to the auth clients in reading the server's replies:
// their texts, their envelope rules (`AuthRemoteDataSource` judges by the
// envelope's status, `WaVerifyApi` by the HTTP status), the session check,
// and the texts of transport failures. The reading itself is
// `reply_envelope`. Nothing here touches the network.

#include "core/network/reply_envelope.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QPair>
#include <QString>

#include <optional>

struct HttpReply;

namespace auth_reply {

inline const QString invalidReplyText = QStringLiteral("Respons server tidak valid.");
inline const QString otpTooOftenText = QStringLiteral("Terlalu sering meminta OTP. Silakan tunggu sebentar.");
inline const QString requestFailedText = QStringLiteral("Permintaan gagal.");
inline const QString timeoutText = QStringLiteral("Koneksi timeout. Periksa jaringan Anda.");
inline const QString connectionText = QStringLiteral("Tidak dapat terhubung ke server. Periksa koneksi internet.");
inline const QString genericText = QStringLiteral("Terjadi kesalahan. Silakan coba lagi.");
inline const QString tooManyAttemptsText = QStringLiteral("Terlalu banyak percobaan. Coba lagi nanti.");

// --- The sign-in and account endpoints -------------------------------------

// The outcome status is `meta.status` when it is a number, else the HTTP
// status. Accepted: a status below 400 with a `data` object (or without
// `data` when `allowNullData`). Refused with AuthApiException:
// - a body Content-Type calls JSON that is not: "Terjadi kesalahan. Silakan
//   coba lagi.";
// - not an object, or a success without a usable `data`: "Respons server
//   tidak valid.";
// - status 429: `meta.message` or "Terlalu sering meminta OTP. Silakan
//   tunggu sebentar.", with `data.retry_after_seconds` (200 when missing or
//   not a number; none when not above 0);
// - 400 and above: `meta.message` or "Permintaan gagal.", `meta.error_code`.
reply_envelope::Rules signInRules(bool allowNullData);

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
SessionCheck sessionCheck(const HttpReply& reply);

// --- The WhatsApp verification endpoints -----------------------------------

// Judged by the HTTP status. Below 400: the `data` object, or none. 400 and
// above: AuthApiException with `meta.message` or the top-level `message`;
// for 422 the first message of the first field of `errors` (or
// `meta.errors`) in the reply's order wins; else "Terlalu banyak percobaan.
// Coba lagi nanti." for 429 and "Permintaan gagal." for the rest; the retry
// time is a whole `data.retry_after_seconds`; the code `meta.error_code`.
// A body Content-Type calls JSON that is not: "Terjadi kesalahan. Silakan
// coba lagi.".
reply_envelope::Rules waVerifyRules();

// The text of a transport failure of the WhatsApp verification client.
QString waVerifyTransportMessage(TransportKind kind);

// --- Request bodies ----------------------------------------------------------

// A JSON object of texts written in the given key order.
QByteArray orderedObject(const QList<QPair<QString, QString>>& members);

} // namespace auth_reply
