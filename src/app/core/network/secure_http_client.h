#pragma once

#include <QString>
#include <QStringList>

class HttpClient;
class QSslCertificate;

// Certificate pinning for a client: with pins configured, a server
// certificate is accepted only when the base64 SHA-256 digest of its DER form
// equals one of them exactly; no certificate authority is trusted at all.
class SecureHttpClient
{
public:
    SecureHttpClient() = delete;

    // The pins of the environment's PINNED_CERT_SHA256, in their order.
    static QStringList parsePinnedFingerprints();
    // The same for a given setting: trimmed, split at commas, each part
    // trimmed, empty parts dropped.
    static QStringList parsePinnedFingerprints(const QString& setting);

    // Installs pinning on a client when at least one pin is configured;
    // otherwise leaves the client unchanged (ordinary validation).
    static void applyTo(HttpClient& client);

    // The certificate check of a pinned connection. Writes the reason for a
    // rejection to the console.
    static bool acceptsCertificate(const QSslCertificate& certificate, const QString& host, int port,
                                   const QStringList& pins);

    // Base64 (standard, padded) of the SHA-256 digest of the DER form.
    static QString fingerprint(const QSslCertificate& certificate);
};
