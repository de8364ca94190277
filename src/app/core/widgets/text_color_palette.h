#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class BottomSheetAnswer;

// The text colour dialog "Pilih Warna Teks" of the rich-text fields: sixteen
// swatches, the first of which removes the colour.
namespace text_color_palette {

inline const QString title = QStringLiteral("Pilih Warna Teks");
inline const QString closeLabel = QStringLiteral("Tutup");
// The accessible name of the first swatch; the others are named by their
// "#RRGGBB".
inline const QString noColorName = QStringLiteral("Tanpa warna");

// The swatches in their order: none (no colour), then fully opaque colours.
const QList<std::optional<QColor>>& swatches();

} // namespace text_color_palette

// The C++ side of a page's colour dialog. A screen state owns one and shows
// it with `text_color_palette::showTextColorPickerDialog`; the page places
// `TextColorPickerDialog { host: … }`.
class TextColorPickerHost : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool open READ isOpen NOTIFY changed)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    // One map per swatch: "color" (the fill; none for the first), "none" and
    // "name" (accessible).
    Q_PROPERTY(QVariantList swatches READ swatchList CONSTANT)
public:
    explicit TextColorPickerHost(QObject* parent = nullptr);
    ~TextColorPickerHost() override;

    bool isOpen() const { return bool(pending_); }
    QString title() const { return text_color_palette::title; }
    QString closeLabel() const { return text_color_palette::closeLabel; }
    QVariantList swatchList() const;

    using OnSelected = std::function<void(std::optional<QColor>)>;

    // Opens the dialog; a tapped swatch calls `onSelected` with its colour
    // (none for the first) and then closes it. Completes when the dialog has
    // closed, whichever way ("Tutup", Escape, a tap outside, another opening,
    // the host's end).
    QCoro::Task<> pick(OnSelected onSelected);

    // From the dialog: a swatch was tapped (its index), or it closed (-1).
    Q_INVOKABLE void choose(int index);
    Q_INVOKABLE void dismiss() { choose(-1); }

signals:
    void changed();

private:
    std::shared_ptr<BottomSheetAnswer> pending_;
    OnSelected onSelected_;
};

namespace text_color_palette {
// Shows the dialog of `host`; a tapped swatch first calls `onSelected` with
// its colour (none for the first swatch), then the dialog closes. Completes
// when the dialog has closed.
QCoro::Task<> showTextColorPickerDialog(TextColorPickerHost& host,
                                        std::function<void(std::optional<QColor>)> onSelected);
} // namespace text_color_palette
