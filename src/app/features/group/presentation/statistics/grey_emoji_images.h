#pragma once

#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QJSEngine;
class QQmlEngine;

// The emojis of the statistics calendar as images: thousands of days show a
// few dozen distinct emojis, and an image shares its texture where every
// emoji Text would lay out and keep its own glyphs. The grey "not yet" emoji
// is the emoji painted, turned grey by the luminance weights
// (grey_scale::apply) and drawn at a quarter of its opacity. Done on the
// image data, so it looks the same in the software and the OpenGL scene
// graph.
namespace grey_emoji {

enum class Tone { Colour, Grey };

inline constexpr double opacity = 0.25;
inline const QString providerId = QStringLiteral("tavelin-grey-emoji");

// The emoji in colour, centred in a square of `side` pixels, drawn with the
// emoji font at `side` / 1.25 pixels (the size of a Text of that pixel size).
QImage paint(const QString& emoji, int side);
// paint(), grey by the luminance weights, every channel (premultiplied)
// scaled by `opacity`.
QImage render(const QString& emoji, int side);
// paint() (Colour) or render() (Grey) through a process-wide cache keyed by
// emoji, side and tone.
QImage cached(const QString& emoji, int side, Tone tone = Tone::Grey);
// How many images the cache holds.
int cachedCount();

// "image://tavelin-grey-emoji/<side>/<emoji percent-encoded>", with
// "colour/" before the side for the emoji in colour.
QString sourceFor(const QString& emoji, int side, Tone tone = Tone::Grey);

} // namespace grey_emoji

// Serves grey_emoji::cached for "<side>/<emoji>" (grey) and
// "colour/<side>/<emoji>" ids.
class GreyEmojiImageProvider : public QQuickImageProvider
{
public:
    GreyEmojiImageProvider();
    QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;
};

// For QML: `Image { source: GreyEmojiImages.source(emoji, side) }` (grey) or
// `GreyEmojiImages.colourSource(emoji, side)`. The
// singleton adds the image provider to its engine when the engine has none.
// It has no default constructor: Qt 6.4 would make it with that rather
// than with create(), and the engine would get no provider.
class GreyEmojiImages : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    explicit GreyEmojiImages(QQmlEngine* engine, QObject* parent = nullptr);
    static GreyEmojiImages* create(QQmlEngine* engine, QJSEngine* scriptEngine);

    Q_INVOKABLE QString source(const QString& emoji, int side) const;
    Q_INVOKABLE QString colourSource(const QString& emoji, int side) const;
};
