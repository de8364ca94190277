#include "phone_formatter.h"

QString PhoneFormatter::format(const QString& text)
{
    QString digits;
    digits.reserve(text.size());
    for (const QChar c : text) {
        // Only the ASCII digits: other scripts' digits are not phone digits here.
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9'))
            digits.append(c);
    }
    if (digits.isEmpty())
        return {};
    if (digits.startsWith(QLatin1Char('0')))
        digits = QStringLiteral("62") + digits.mid(1);
    if (digits.startsWith(QLatin1String("62")))
        return digits;
    return QStringLiteral("62") + digits;
}
