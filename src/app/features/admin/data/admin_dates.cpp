#include "admin_dates.h"

#include <QLocale>
#include <QRegularExpression>

namespace admin_dates {

std::optional<QDateTime> parse(const QString& text)
{
    // Qt reads up to milliseconds: a longer fraction is cut to three digits.
    static const QRegularExpression fraction(QStringLiteral("(\\.\\d{3})\\d+"));
    QString normalised = text.trimmed();
    normalised.replace(fraction, QStringLiteral("\\1"));
    const QDateTime time = QDateTime::fromString(normalised, Qt::ISODateWithMs);
    if (!time.isValid())
        return std::nullopt;
    return time;
}

QString format(const QDateTime& time)
{
    static const QLocale indonesian(QLocale::Indonesian, QLocale::Indonesia);
    return indonesian.toString(time.toLocalTime(), QStringLiteral("d MMM yyyy HH:mm"));
}

} // namespace admin_dates
