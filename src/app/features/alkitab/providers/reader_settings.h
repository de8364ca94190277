#pragma once

#include <QByteArray>
#include <QColor>
#include <QJsonObject>
#include <QMetaType>
#include <QObject>
#include <QRgb>
#include <QString>

struct ColorScheme;

// How the reader shows verse text: flowing paragraphs or one verse per row,
// the font size (logical pixels), the font family and the text colour (a
// 32-bit ARGB value: above the `int` range, so `QRgb`). A value; the only
// copy that changes a field is `copyWith(fontSize)`.
class ReaderSettings
{
    Q_GADGET
    Q_PROPERTY(QString readingMode READ readingMode CONSTANT)
    Q_PROPERTY(double fontSize READ fontSize CONSTANT)
    Q_PROPERTY(QString fontFamily READ fontFamily CONSTANT)
    Q_PROPERTY(quint32 fontColor READ fontColor CONSTANT)
public:
    static inline const QString paragraphMode = QStringLiteral("paragraph");
    static inline const QString listMode = QStringLiteral("list");
    static constexpr double defaultFontSize = 16;
    static inline const QString defaultFontFamily = QStringLiteral("Merriweather");
    static constexpr QRgb defaultFontColor = 0xFF1A1A1A;
    // A chosen colour is used when its contrast with the surface reaches this.
    static constexpr double minimumContrast = 4.5;

    ReaderSettings() = default;
    ReaderSettings(QString readingMode, double fontSize, QString fontFamily, QRgb fontColor);

    const QString& readingMode() const { return readingMode_; }
    double fontSize() const { return fontSize_; }
    const QString& fontFamily() const { return fontFamily_; }
    QRgb fontColor() const { return fontColor_; }

    ReaderSettings copyWith(double fontSize) const;

    // `reading_mode` and `font_family` as text, `font_size` any JSON
    // number, `font_color` a JSON whole number from 0 to 0xFFFFFFFF; absent
    // or null keys keep their defaults. Throws ScriptureFormatException for
    // a size that is no number or a colour that is no whole number.
    static ReaderSettings fromJson(const QJsonObject& json);
    // {reading_mode, font_size, font_family, font_color} in that order, the
    // size always with a fractional part ("16.0").
    QByteArray toJsonText() const;
    QJsonObject toJson() const;

    // The colour verse text is drawn in: the scheme's on-surface colour for
    // the default colour; otherwise the chosen colour when its contrast with
    // the scheme's surface is at least 4.5, else the on-surface colour.
    QColor effectiveFontColor(const ColorScheme& scheme) const;

    friend bool operator==(const ReaderSettings&, const ReaderSettings&) = default;

private:
    QString readingMode_ = paragraphMode;
    double fontSize_ = defaultFontSize;
    QString fontFamily_ = defaultFontFamily;
    QRgb fontColor_ = defaultFontColor;
};

Q_DECLARE_METATYPE(ReaderSettings)
