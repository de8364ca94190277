/*
 * Makes a throwaway RSA certificate by running the openssl program in a temporary folder, then
 * loads the two PEM files it wrote into Qt's key and certificate types.
 */
#include "test_certificates.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

QByteArray TestCertificate::pin() const
{
    return QCryptographicHash::hash(certificate.toDer(), QCryptographicHash::Sha256).toBase64();
}

TestCertificate TestCertificate::generate(const QString& commonName)
{
    // The folder and both PEM files vanish when this returns, so their contents are read into
    // memory before that.
    QTemporaryDir dir;
    const QString keyPath = dir.filePath(QStringLiteral("key.pem"));
    const QString certPath = dir.filePath(QStringLiteral("cert.pem"));
    QProcess openssl;
    // -nodes leaves the key without a passphrase, as QSslKey is given none below; the
    // subjectAltName covers both the loopback address and localhost.
    openssl.start(QStringLiteral("openssl"),
                  {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("rsa:2048"),
                   QStringLiteral("-nodes"), QStringLiteral("-keyout"), keyPath, QStringLiteral("-out"), certPath,
                   QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + commonName,
                   QStringLiteral("-addext"), QStringLiteral("subjectAltName=IP:127.0.0.1,DNS:localhost")});
    if (!openssl.waitForFinished(60000) || openssl.exitCode() != 0)
        qFatal("openssl could not make a test certificate: %s", openssl.readAllStandardError().constData());

    QFile keyFile(keyPath);
    QFile certFile(certPath);
    keyFile.open(QIODevice::ReadOnly);
    certFile.open(QIODevice::ReadOnly);
    TestCertificate result;
    result.key = QSslKey(keyFile.readAll(), QSsl::Rsa, QSsl::Pem);
    result.certificate = QSslCertificate(certFile.readAll(), QSsl::Pem);
    return result;
}
