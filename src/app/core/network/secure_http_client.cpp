/*
 * Turns the configured pin list into a certificate check. applyTo() reads the setting and hands
 * the pins to a client, while acceptsCertificate() compares a certificate's digest with a pin list
 * passed to it. The methods are static and share no state.
 */
#include "secure_http_client.h"

#include "http_client.h"

#include "core/config/app_env.h"
#include "core/utils/console.h"

#include <QCryptographicHash>
#include <QSslCertificate>

using namespace Qt::StringLiterals;

QStringList SecureHttpClient::parsePinnedFingerprints()
{
    return parsePinnedFingerprints(AppEnv::pinnedCertSha256());
}

QStringList SecureHttpClient::parsePinnedFingerprints(const QString& setting)
{
    const QString trimmed = setting.trimmed();
    if (trimmed.isEmpty())
        return {};
    QStringList pins;
    for (const auto& part : trimmed.split(QLatin1Char(','))) {
        // " a, ,b " gives "a" and "b": spaces around a pin would otherwise break the exact
        // comparison later.
        const QString pin = part.trimmed();
        if (!pin.isEmpty())
            pins << pin;
    }
    return pins;
}

void SecureHttpClient::applyTo(HttpClient& client)
{
    const auto pins = parsePinnedFingerprints();
    if (!pins.isEmpty())
        client.setPinnedSha256(pins);
}

QString SecureHttpClient::fingerprint(const QSslCertificate& certificate)
{
    // The 32 digest bytes become 44 base64 characters, so a pin written in hex cannot match.
    return QString::fromLatin1(QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha256).toBase64());
}

bool SecureHttpClient::acceptsCertificate(const QSslCertificate& certificate, const QString& host, int port,
                                          const QStringList& pins)
{
    if (certificate.isNull()) {
        console::line(u"[SSL] cert verify error: "_s + u"no server certificate"_s);
        return false;
    }
    const QString digest = fingerprint(certificate);
    // Base64 distinguishes upper and lower case, so the comparison must too. An empty pin list
    // rejects every certificate here.
    if (pins.contains(digest, Qt::CaseSensitive))
        return true;
    console::line(u"[SSL] PINNING FAILED for %1:%2 (cert sha256=%3, expected: [%4])"_s
                      .arg(host)
                      .arg(port)
                      .arg(digest, pins.join(u", "_s)));
    return false;
}
