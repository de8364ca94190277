#pragma once

#include <QColor>
#include <QImage>
#include <QQuickPaintedItem>
#include <QString>
#include <QVector>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace qr_code {

// The modules of one QR symbol, row by row (true: dark).
struct Matrix
{
    int size = 0;
    QVector<bool> dark;

    bool at(int x, int y) const { return dark.at(y * size + x); }
};

// The symbol of `value` (byte mode, error correction level M), or none when
// the encoder refuses the value (an empty or too long text).
std::optional<Matrix> encode(const QString& value);

// The symbol drawn `moduleSize` pixels a module with a quiet zone of
// `quietZone` modules, dark on light; a null image when refused.
QImage render(const QString& value, int moduleSize = 8, int quietZone = 4, QColor dark = Qt::black,
              QColor light = Qt::white);

} // namespace qr_code

// A QR image of `value`, square, centred in the item and scaled to whole
// pixels per module where it fits. A value the encoder refuses leaves the
// item empty.
class QrImage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString value READ value WRITE setValue NOTIFY valueChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor NOTIFY colorChanged)
    Q_PROPERTY(bool empty READ isEmpty NOTIFY valueChanged)
public:
    explicit QrImage(QQuickItem* parent = nullptr);

    QString value() const { return value_; }
    void setValue(const QString& value);
    QColor color() const { return color_; }
    void setColor(const QColor& color);
    QColor backgroundColor() const { return background_; }
    void setBackgroundColor(const QColor& color);
    bool isEmpty() const { return !matrix_; }

    void paint(QPainter* painter) override;

signals:
    void valueChanged();
    void colorChanged();

private:
    QString value_;
    std::optional<qr_code::Matrix> matrix_;
    QColor color_ = Qt::black;
    QColor background_ = Qt::white;
};
