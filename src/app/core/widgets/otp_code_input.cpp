/*
 * Reduces typed or pasted text to at most four digits and tells when an edit fills the code.
 */
#include "otp_code_input.h"

namespace otp_code {

QString digits(const QString& text)
{
    QString result;
    for (const QChar c : text) {
        if (result.size() == length)
            break;
        // ASCII digits only; QChar::isDigit() would also take those of other scripts.
        if (c >= u'0' && c <= u'9')
            result.append(c);
    }
    return result;
}

bool completes(const QString& before, const QString& after)
{
    return before.size() < length && after.size() == length;
}

} // namespace otp_code

QValidator::State OtpDigitsValidator::validate(QString& input, int& position) const
{
    // The cursor keeps its place among the digits before it.
    const int digitsBefore = int(otp_code::digits(input.left(position)).size());
    // "1a2b" with the cursor at 3 becomes "12" with the cursor at 2.
    input = otp_code::digits(input);
    position = qMin(digitsBefore, int(input.size()));
    return QValidator::Acceptable;
}

void OtpDigitsValidator::fixup(QString& input) const
{
    input = otp_code::digits(input);
}
