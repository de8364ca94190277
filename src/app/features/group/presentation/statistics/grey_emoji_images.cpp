/*
 * Paints emojis into square images, keeps them in one map for the whole process and serves them to
 * QML by id. A request runs from requestImage() through cached() to paint() or render().
 * sourceFor() writes the ids that requestImage() takes apart, so a change to the id's form must be
 * made in both. The map is guarded by a mutex, as image requests may come from other threads than
 * the GUI's.
 */
#include "grey_emoji_images.h"

#include "core/widgets/grey_scale.h"

#include <QFont>
#include <QHash>
#include <QMutex>
#include <QPainter>
#include <QQmlEngine>
#include <QUrl>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace grey_emoji {

namespace {

// Bounds the memory of one image: 512 × 512 pixels of 4 bytes are 1 MiB.
constexpr int largestSide = 512;

struct Cache
{
    QMutex mutex;
    QHash<QString, QImage> images;
};

Cache& cache()
{
    static Cache shared;
    return shared;
}

} // namespace

QImage paint(const QString& emoji, int side)
{
    side = std::clamp(side, 1, largestSide);
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    QFont font(u"Noto Color Emoji"_s);
    // A side of 20 gives a font of 16 pixels, which leaves a margin around the glyph.
    font.setPixelSize(std::max(1, int(std::lround(side / 1.25))));
    painter.setFont(font);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, emoji);
    painter.end();
    return image;
}

QImage render(const QString& emoji, int side)
{
    QImage grey = grey_scale::apply(paint(emoji, side));
    for (int y = 0; y < grey.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(grey.scanLine(y));
        for (int x = 0; x < grey.width(); ++x) {
            const QRgb pixel = line[x];
            // The red channel stands for all three, which are equal in a grey image. Colour has to
            // shrink along with alpha, since a premultiplied channel may not exceed it: an opaque
            // 200 becomes 50 with alpha 64.
            const int value = int(std::lround(qRed(pixel) * opacity));
            line[x] = qRgba(value, value, value, int(std::lround(qAlpha(pixel) * opacity)));
        }
    }
    return grey;
}

namespace {
const QString colourPrefix = u"colour/"_s;
}

QImage cached(const QString& emoji, int side, Tone tone)
{
    const QString key = (tone == Tone::Colour ? colourPrefix : QString()) + QString::number(side) + u'/' + emoji;
    Cache& shared = cache();
    {
        QMutexLocker lock(&shared.mutex);
        const auto found = shared.images.constFind(key);
        if (found != shared.images.constEnd())
            return *found;
    }
    // Painted outside the lock; two first requests may both paint.
    const QImage image = tone == Tone::Colour ? paint(emoji, side) : render(emoji, side);
    QMutexLocker lock(&shared.mutex);
    // If another thread stored the same key meanwhile, this replaces an equal image, so no second
    // lookup is needed.
    shared.images.insert(key, image);
    return image;
}

int cachedCount()
{
    QMutexLocker lock(&cache().mutex);
    return int(cache().images.size());
}

QString sourceFor(const QString& emoji, int side, Tone tone)
{
    return u"image://"_s + providerId + u'/' + (tone == Tone::Colour ? colourPrefix : QString())
        + QString::number(side) + u'/' + QString::fromLatin1(QUrl::toPercentEncoding(emoji));
}

} // namespace grey_emoji

GreyEmojiImageProvider::GreyEmojiImageProvider() : QQuickImageProvider(QQuickImageProvider::Image) {}

QImage GreyEmojiImageProvider::requestImage(const QString& fullId, QSize* size, const QSize& requestedSize)
{
    const bool colour = fullId.startsWith(grey_emoji::colourPrefix);
    const QString id = colour ? fullId.mid(grey_emoji::colourPrefix.size()) : fullId;
    const qsizetype slash = id.indexOf(u'/');
    bool ok = false;
    // An id without a slash or with an unreadable side, such as "abc/...", falls back to one
    // pixel, so the result is still a valid image.
    int side = slash > 0 ? id.left(slash).toInt(&ok) : 0;
    if (!ok || side <= 0)
        side = 1;
    // A width set by sourceSize in QML overrides the side in the id.
    if (requestedSize.isValid() && requestedSize.width() > 0)
        side = requestedSize.width();
    const QString emoji = slash >= 0 ? QUrl::fromPercentEncoding(id.mid(slash + 1).toUtf8()) : QString();
    const QImage image = grey_emoji::cached(emoji, side, colour ? grey_emoji::Tone::Colour : grey_emoji::Tone::Grey);
    if (size)
        *size = image.size();
    return image;
}

GreyEmojiImages::GreyEmojiImages(QQmlEngine* engine, QObject* parent) : QObject(parent)
{
    // The engine takes ownership of the provider, so it isn't deleted here.
    if (engine && !engine->imageProvider(grey_emoji::providerId))
        engine->addImageProvider(grey_emoji::providerId, new GreyEmojiImageProvider);
}

GreyEmojiImages* GreyEmojiImages::create(QQmlEngine* engine, QJSEngine*)
{
    return new GreyEmojiImages(engine);
}

QString GreyEmojiImages::source(const QString& emoji, int side) const
{
    return grey_emoji::sourceFor(emoji, side);
}

QString GreyEmojiImages::colourSource(const QString& emoji, int side) const
{
    return grey_emoji::sourceFor(emoji, side, grey_emoji::Tone::Colour);
}
