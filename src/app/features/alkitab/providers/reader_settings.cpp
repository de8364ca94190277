/*
 * Converts the reader's display settings to and from JSON and picks a text colour that stays
 * readable on the current scheme. Reading starts from the defaults and overwrites the keys that
 * are present.
 */
#include "reader_settings.h"

#include "core/network/reply_envelope.h"
#include "core/theme/color_scheme.h"
#include "core/theme/status_colors.h"
#include "features/alkitab/data/alkitab_api_exception.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

namespace {

QByteArray jsonString(const QString& text)
{
    // QJsonDocument writes only arrays and objects, so the text is wrapped in an array and the
    // outer brackets are cut off: ["a"] becomes "a", with quotes and escapes kept.
    const QByteArray list = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return list.mid(1, list.size() - 2);
}

} // namespace

ReaderSettings::ReaderSettings(QString readingMode, double fontSize, QString fontFamily, QRgb fontColor)
    : readingMode_(std::move(readingMode)), fontSize_(fontSize), fontFamily_(std::move(fontFamily)),
      fontColor_(fontColor)
{
}

ReaderSettings ReaderSettings::copyWith(double fontSize) const
{
    ReaderSettings copy = *this;
    copy.fontSize_ = fontSize;
    return copy;
}

ReaderSettings ReaderSettings::fromJson(const QJsonObject& json)
{
    ReaderSettings settings;
    if (auto mode = reply_envelope::asText(json.value(u"reading_mode"_s)))
        settings.readingMode_ = *mode;
    const QJsonValue size = json.value(u"font_size"_s);
    if (!size.isUndefined() && !size.isNull()) {
        if (!size.isDouble())
            throw ScriptureFormatException(u"font_size is not a number"_s);
        settings.fontSize_ = size.toDouble();
    }
    if (auto family = reply_envelope::asText(json.value(u"font_family"_s)))
        settings.fontFamily_ = *family;
    const QJsonValue color = json.value(u"font_color"_s);
    if (!color.isUndefined() && !color.isNull()) {
        const double d = color.toDouble();
        if (!color.isDouble() || std::trunc(d) != d || d < 0 || d > 4294967295.0)
            throw ScriptureFormatException(u"font_color is not a colour value"_s);
        settings.fontColor_ = QRgb(d);
    }
    return settings;
}

QByteArray ReaderSettings::toJsonText() const
{
    // Whole sizes get one decimal, so 16 becomes 16.0, while 16.5 takes the shortest form that
    // reads back the same.
    const bool whole = std::isfinite(fontSize_) && std::trunc(fontSize_) == fontSize_ && std::fabs(fontSize_) < 1e15;
    const QByteArray size = whole ? QByteArray::number(fontSize_, 'f', 1)
                                  : QString::number(fontSize_, 'g', QLocale::FloatingPointShortest).toUtf8();
    return "{\"reading_mode\":" + jsonString(readingMode_) + ",\"font_size\":" + size
        + ",\"font_family\":" + jsonString(fontFamily_) + ",\"font_color\":" + QByteArray::number(fontColor_) + "}";
}

// The colour is widened to qint64 because values such as 0xFF1A1A1A would turn negative as an int.
QJsonObject ReaderSettings::toJson() const
{
    return QJsonObject{{u"reading_mode"_s, readingMode_},
                       {u"font_size"_s, fontSize_},
                       {u"font_family"_s, fontFamily_},
                       {u"font_color"_s, qint64(fontColor_)}};
}

QColor ReaderSettings::effectiveFontColor(const ColorScheme& scheme) const
{
    // The default colour is tested before any contrast, so it follows the scheme even where it
    // would be readable itself.
    if (fontColor_ == defaultFontColor)
        return scheme.onSurface;
    // fromRgba keeps the alpha part, which the plain QColor constructor from a QRgb ignores.
    const QColor chosen = QColor::fromRgba(fontColor_);
    if (status_colors::contrastRatio(chosen, scheme.surface) >= minimumContrast)
        return chosen;
    return scheme.onSurface;
}
