#pragma once

#include <QSslCertificate>
#include <QSslKey>

// A self-signed certificate for 127.0.0.1, made by openssl at test time.
struct TestCertificate
{
    QSslCertificate certificate;
    QSslKey key;

    // base64 of the SHA-256 digest of the DER certificate: the pin format.
    QByteArray pin() const;

    // Fails the process with a message when openssl is missing.
    static TestCertificate generate(const QString& commonName = QStringLiteral("127.0.0.1"));
};
