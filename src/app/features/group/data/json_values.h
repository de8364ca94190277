#pragma once

#include <QMetaType>
#include <QVariant>

#include <cmath>

// Value kinds of decoded JSON records (QJsonValue::toVariant, QVariantMap).
// Qt's JSON reader keeps no trace of how a number was written: 7, 7.0 and 7e0
// all arrive as the integer 7, and 7.5 as a double. So a whole number is an
// integer here, whatever its spelling or variant type.
namespace json_values {

inline bool isInteger(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return true;
    case QMetaType::Double: {
        const double d = value.toDouble();
        return std::isfinite(d) && d == std::trunc(d) && std::abs(d) < 9.2e18;
    }
    default:
        return false;
    }
}

inline bool isNumber(const QVariant& value)
{
    return isInteger(value) || value.typeId() == QMetaType::Double;
}

// Absent (invalid) or JSON null.
inline bool isNull(const QVariant& value)
{
    return !value.isValid() || value.isNull();
}

} // namespace json_values
