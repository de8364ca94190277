#pragma once

#include <QString>

// Phone numbers in the one form the server knows: digits only, starting with
// the country code 62. "0812-3456", "+62 812 3456" and "8123456" all become
// "628123456".
class PhoneFormatter
{
public:
    PhoneFormatter() = delete;

    // Keeps the decimal digits; none left gives "". A leading 0 becomes 62;
    // digits not starting with 62 get it in front.
    static QString format(const QString& text);
};
