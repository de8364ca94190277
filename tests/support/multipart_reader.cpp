/*
 * Splits a form body into parts by walking from one boundary delimiter to the next. read() takes
 * the boundary from the content type, then for each part parses the headers up to the blank line
 * and takes the bytes up to the next delimiter. Success is returned only at the closing delimiter,
 * so a truncated body gives none rather than the parts read so far.
 */
#include "multipart_reader.h"

#include <QRegularExpression>

namespace multipart_reader {

namespace {

std::optional<QByteArray> boundaryOf(const QByteArray& contentType)
{
    // Lower case is used for comparing only; the boundary itself is cut from the original text
    // because its case matters.
    if (!contentType.trimmed().toLower().startsWith("multipart/form-data"))
        return std::nullopt;
    for (const QByteArray& parameter : contentType.split(';')) {
        const QByteArray trimmed = parameter.trimmed();
        if (trimmed.toLower().startsWith("boundary=")) {
            QByteArray value = trimmed.mid(9);
            if (value.size() >= 2 && value.startsWith('"') && value.endsWith('"'))
                value = value.mid(1, value.size() - 2);
            if (!value.isEmpty())
                return value;
        }
    }
    return std::nullopt;
}

// A parameter of a Content-Disposition header: name="value".
std::optional<QString> dispositionParameter(const QByteArray& header, const QByteArray& key)
{
    // The name must follow the start or a semicolon, which keeps a search for name from matching
    // inside filename. An empty quoted value still counts as present, so filename="" differs from
    // no filename.
    const QRegularExpression pattern(QStringLiteral("(?:^|;)\\s*%1=\"([^\"]*)\"").arg(QString::fromLatin1(key)));
    const QRegularExpressionMatch match = pattern.match(QString::fromUtf8(header));
    if (!match.hasMatch())
        return std::nullopt;
    return match.captured(1);
}

} // namespace

std::optional<QList<Part>> read(const QByteArray& contentType, const QByteArray& body)
{
    const auto boundary = boundaryOf(contentType);
    if (!boundary)
        return std::nullopt;
    const QByteArray delimiter = "--" + *boundary;
    // Anything ahead of the first delimiter is skipped.
    qsizetype position = body.indexOf(delimiter);
    if (position < 0)
        return std::nullopt;
    QList<Part> parts;
    while (true) {
        position += delimiter.size();
        // Here position is just past a delimiter: two dashes end the body, a line break opens a
        // part, and anything else rejects the whole body.
        if (body.mid(position, 2) == "--")
            return parts;  // the closing delimiter
        if (body.mid(position, 2) != "\r\n")
            return std::nullopt;
        position += 2;
        const qsizetype headersEnd = body.indexOf("\r\n\r\n", position);
        if (headersEnd < 0)
            return std::nullopt;
        Part part;
        for (const QByteArray& line : body.mid(position, headersEnd - position).split('\n')) {
            const QByteArray header = line.trimmed();
            const qsizetype colon = header.indexOf(':');
            if (colon < 0)
                continue;
            const QByteArray key = header.left(colon).trimmed().toLower();
            const QByteArray value = header.mid(colon + 1).trimmed();
            if (key == "content-disposition") {
                part.name = dispositionParameter(value, "name").value_or(QString());
                part.fileName = dispositionParameter(value, "filename");
            } else if (key == "content-type") {
                part.contentType = value;
            }
        }
        const qsizetype dataStart = headersEnd + 4;
        // The line break before a delimiter belongs to the delimiter, so it is left out of the
        // data, while line breaks inside the data are kept.
        const qsizetype next = body.indexOf("\r\n" + delimiter, dataStart);
        if (next < 0)
            return std::nullopt;
        part.data = body.mid(dataStart, next - dataStart);
        parts.append(part);
        // Steps over that line break to land on the delimiter, as the top of the loop expects.
        // With boundary b and next at 15, position becomes 17, then 20 after the three bytes of
        // --b.
        position = next + 2;
    }
}

std::optional<Part> find(const QList<Part>& parts, const QString& name)
{
    // With repeated names the first part in body order is returned.
    for (const Part& part : parts) {
        if (part.name == name)
            return part;
    }
    return std::nullopt;
}

} // namespace multipart_reader
