#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

// Reads a multipart/form-data body as a server does: each part's field
// name, file name (none for a plain field), content type and bytes, in
// body order. None when the content type carries no boundary or the body
// does not follow it.
namespace multipart_reader {

struct Part
{
    QString name;
    std::optional<QString> fileName;
    QByteArray contentType;
    QByteArray data;
};

std::optional<QList<Part>> read(const QByteArray& contentType, const QByteArray& body);

// The part named `name`, or none.
std::optional<Part> find(const QList<Part>& parts, const QString& name);

} // namespace multipart_reader
