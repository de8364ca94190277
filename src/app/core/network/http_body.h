#pragma once

#include "http_reply.h"

#include <QByteArray>
#include <QJsonValue>
#include <QList>
#include <QString>

class QHttpMultiPart;

// One part of a multipart/form-data body: a text field, bytes, or a file
// read from disk when the request is sent.
struct MultipartPart
{
    QString name;
    QByteArray data;
    QString filePath;
    QString fileName;
    QByteArray contentType;

    static MultipartPart field(QString name, const QString& value);
    static MultipartPart bytes(QString name, QByteArray data, QString fileName, QByteArray contentType);
    static MultipartPart file(QString name, QString filePath, QString fileName = {}, QByteArray contentType = {});
};

// A request body. JSON bodies carry "Content-Type: application/json";
// multipart bodies carry their own content type with the boundary.
class HttpBody
{
public:
    enum class Kind { None, Json, Raw, Multipart };

    HttpBody() = default;
    static HttpBody json(const QJsonValue& value);
    // JSON already written as text, for bodies whose key order matters.
    static HttpBody jsonText(QByteArray text);
    static HttpBody raw(QByteArray data, QByteArray contentType);
    static HttpBody multipart(QList<MultipartPart> parts);

    Kind kind() const { return kind_; }
    const QByteArray& data() const { return data_; }
    const QByteArray& contentType() const { return contentType_; }
    const QList<MultipartPart>& parts() const { return parts_; }

    // The request headers this body needs: its own content type for JSON and
    // raw bodies; none from the caller for multipart (it brings its own).
    void applyContentType(HttpHeaders& headers) const;
    // The multipart body as Qt sends it, files opened now. Throws
    // HttpException (Other) when a file cannot be read. The caller owns it.
    QHttpMultiPart* buildMultipart() const;

private:
    Kind kind_ = Kind::None;
    QByteArray data_;
    QByteArray contentType_;
    QList<MultipartPart> parts_;
};
