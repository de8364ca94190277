/*
 * Encodes text as a QR symbol with libqrencode and draws it in two ways. Both go through encode,
 * which yields a matrix of dark and light modules: render paints it into a new image at a fixed
 * module size, while QrImage keeps the matrix of its current value and fits it to the item on each
 * paint.
 */
#include "qr_image.h"

#include <QPainter>

#include <qrencode.h>

#include <cmath>
#include <memory>

namespace qr_code {

std::optional<Matrix> encode(const QString& value)
{
    const QByteArray text = value.toUtf8();
    if (text.isEmpty())
        return std::nullopt;
    // Version 0 lets the library pick the smallest symbol that holds the text. The library
    // allocates the result, so it has to be released with QRcode_free.
    std::unique_ptr<QRcode, void (*)(QRcode*)> code(
        QRcode_encodeString8bit(text.constData(), 0, QR_ECLEVEL_M), &QRcode_free);
    if (!code)
        return std::nullopt;
    Matrix matrix;
    matrix.size = code->width;
    matrix.dark.resize(matrix.size * matrix.size);
    // Only the lowest bit of each byte says dark or light; the other bits describe the module's
    // role.
    for (int i = 0; i < matrix.size * matrix.size; ++i)
        matrix.dark[i] = (code->data[i] & 1) != 0;
    return matrix;
}

QImage render(const QString& value, int moduleSize, int quietZone, QColor dark, QColor light)
{
    const auto matrix = encode(value);
    if (!matrix || moduleSize < 1 || quietZone < 0)
        return {};
    // The quiet zone counts on both sides: 21 modules with the defaults 4 and 8 give (21 + 8) * 8
    // = 232 pixels.
    const int side = (matrix->size + 2 * quietZone) * moduleSize;
    QImage image(side, side, QImage::Format_RGB32);
    image.fill(light);
    QPainter painter(&image);
    for (int y = 0; y < matrix->size; ++y) {
        for (int x = 0; x < matrix->size; ++x) {
            if (matrix->at(x, y))
                painter.fillRect((x + quietZone) * moduleSize, (y + quietZone) * moduleSize, moduleSize, moduleSize,
                                 dark);
        }
    }
    return image;
}

} // namespace qr_code

QrImage::QrImage(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(false);
}

void QrImage::setValue(const QString& value)
{
    if (value == value_)
        return;
    value_ = value;
    // Encoded once here, not in paint. This comes before the signal because isEmpty() reads
    // matrix_ and shares valueChanged.
    matrix_ = qr_code::encode(value);
    emit valueChanged();
    update();
}

void QrImage::setColor(const QColor& color)
{
    if (color == color_)
        return;
    color_ = color;
    emit colorChanged();
    update();
}

void QrImage::setBackgroundColor(const QColor& color)
{
    if (color == background_)
        return;
    background_ = color;
    emit colorChanged();
    update();
}

void QrImage::paint(QPainter* painter)
{
    if (!matrix_ || matrix_->size == 0)
        return;
    // Two modules of quiet zone inside the item; whole pixels per module
    // when there is room for at least one.
    const int modules = matrix_->size + 4;
    const qreal side = std::min(width(), height());
    // For 21 modules in a 110 pixel item, 110 / 25 = 4.4 becomes 4, so 100 pixels are drawn with a
    // margin of 5. Below one pixel the fraction stays, as rounding down would give 0.
    qreal module = side / modules;
    if (module >= 1)
        module = std::floor(module);
    const qreal drawn = module * modules;
    const qreal left = std::round((width() - drawn) / 2);
    const qreal top = std::round((height() - drawn) / 2);
    painter->fillRect(QRectF(left, top, drawn, drawn), background_);
    for (int y = 0; y < matrix_->size; ++y) {
        for (int x = 0; x < matrix_->size; ++x) {
            if (matrix_->at(x, y))
                painter->fillRect(QRectF(left + (x + 2) * module, top + (y + 2) * module, module, module), color_);
        }
    }
}
