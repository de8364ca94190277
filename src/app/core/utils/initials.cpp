#include "initials.h"

#include <QRegularExpression>

namespace initials {

QString of(const QString& name, const QString& fallback)
{
    const QString trimmed = name.trimmed();
    if (trimmed.isEmpty())
        return fallback;
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    const QStringList words = trimmed.split(blanks, Qt::SkipEmptyParts);
    QString result;
    for (qsizetype i = 0; i < words.size() && i < 2; ++i) {
        // A whole character, also when it lies outside the basic plane.
        const QString& word = words.at(i);
        result += word.at(0).isHighSurrogate() && word.size() > 1 ? word.left(2) : word.left(1);
    }
    return result.toUpper();
}

} // namespace initials
