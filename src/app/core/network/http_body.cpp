/*
 * Describes a request body as a value and turns it into what Qt sends. The factories only record
 * the kind, bytes and parts; no file is opened until buildMultipart(). Content type is settled
 * separately by applyContentType(), which depends on the kind.
 */
#include "http_body.h"

#include <QFile>
#include <QFileInfo>
#include <QHttpMultiPart>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <memory>

using namespace Qt::StringLiterals;

namespace {
// The value goes inside a quoted header parameter, where a bare quote would end the parameter and
// a line break the header. For example, a"b becomes a%22b, while CR and LF are dropped.
QString quoteParameter(QString value)
{
    return value.replace(QLatin1Char('"'), QLatin1String("%22")).replace(QLatin1Char('\r'), QString()).replace(QLatin1Char('\n'), QString());
}
} // namespace

MultipartPart MultipartPart::field(QString name, const QString& value)
{
    MultipartPart part;
    part.name = std::move(name);
    part.data = value.toUtf8();
    return part;
}

MultipartPart MultipartPart::bytes(QString name, QByteArray data, QString fileName, QByteArray contentType)
{
    MultipartPart part;
    part.name = std::move(name);
    part.data = std::move(data);
    part.fileName = std::move(fileName);
    part.contentType = std::move(contentType);
    return part;
}

MultipartPart MultipartPart::file(QString name, QString filePath, QString fileName, QByteArray contentType)
{
    MultipartPart part;
    part.name = std::move(name);
    // The name is derived before filePath is moved from on the next line; the other order would
    // read an emptied path.
    part.fileName = fileName.isEmpty() ? QFileInfo(filePath).fileName() : std::move(fileName);
    part.filePath = std::move(filePath);
    part.contentType = contentType.isEmpty() ? QByteArrayLiteral("application/octet-stream") : std::move(contentType);
    return part;
}

HttpBody HttpBody::json(const QJsonValue& value)
{
    // QJsonDocument holds only an object or an array at its root, so any other value is written
    // inside a one-element array and the brackets are cut off: true gives [true], then true.
    QByteArray text;
    if (value.isObject())
        text = QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact);
    else if (value.isArray())
        text = QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact);
    else
        text = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact).mid(1).chopped(1);
    return jsonText(std::move(text));
}

// The text is taken as it stands, without being parsed or checked.
HttpBody HttpBody::jsonText(QByteArray text)
{
    HttpBody body;
    body.kind_ = Kind::Json;
    body.data_ = std::move(text);
    body.contentType_ = QByteArrayLiteral("application/json");
    return body;
}

HttpBody HttpBody::raw(QByteArray data, QByteArray contentType)
{
    HttpBody body;
    body.kind_ = Kind::Raw;
    body.data_ = std::move(data);
    body.contentType_ = std::move(contentType);
    return body;
}

HttpBody HttpBody::multipart(QList<MultipartPart> parts)
{
    HttpBody body;
    body.kind_ = Kind::Multipart;
    body.parts_ = std::move(parts);
    return body;
}

void HttpBody::applyContentType(HttpHeaders& headers) const
{
    switch (kind_) {
    case Kind::Json:
    case Kind::Raw:
        http_headers::set(headers, "Content-Type", contentType_);
        break;
    case Kind::Multipart:
        // A value left here would lack the boundary that separates these parts.
        http_headers::remove(headers, "Content-Type");  // the multipart body brings its own
        break;
    // Without a body, a Content-Type set by the caller stays.
    case Kind::None:
        break;
    }
}

QHttpMultiPart* HttpBody::buildMultipart() const
{
    // Held by a unique_ptr so that the throw below also frees the parts and files opened so far.
    auto multiPart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const auto& part : parts_) {
        QHttpPart httpPart;
        QString disposition = u"form-data; name=\"%1\""_s.arg(quoteParameter(part.name));
        if (!part.fileName.isEmpty())
            disposition += u"; filename=\"%1\""_s.arg(quoteParameter(part.fileName));
        httpPart.setRawHeader("Content-Disposition", disposition.toUtf8());
        if (!part.contentType.isEmpty())
            httpPart.setRawHeader("Content-Type", part.contentType);
        // A file path takes precedence over data.
        if (!part.filePath.isEmpty()) {
            // Qt reads the device while sending, so the file must live as long as the body;
            // parenting it to the multipart ensures that.
            auto* file = new QFile(part.filePath, multiPart.get());
            if (!file->open(QIODevice::ReadOnly))
                throw HttpException(HttpFailureKind::Other, u"Cannot read file "_s + part.fileName);
            httpPart.setBodyDevice(file);
        } else {
            httpPart.setBody(part.data);
        }
        multiPart->append(httpPart);
    }
    return multiPart.release();
}
