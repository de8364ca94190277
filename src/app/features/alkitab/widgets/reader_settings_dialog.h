#pragma once

#include "features/alkitab/providers/reader_settings.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class ReaderSettingsNotifier;

namespace reader_settings_dialog {
inline const QString title = QStringLiteral("Pengaturan Membaca");
inline const QString closeTooltip = QStringLiteral("Tutup tanpa menyimpan");
inline const QString modeLabel = QStringLiteral("Mode Tampilan");
inline const QString paragraphLabel = QStringLiteral("Paragraf");
inline const QString listLabel = QStringLiteral("List Ayat");
inline const QString fontSizeLabel = QStringLiteral("Ukuran Huruf");
inline const QString fontFamilyLabel = QStringLiteral("Jenis Huruf (Font)");
inline const QString fontColorLabel = QStringLiteral("Warna Teks");
inline const QString resetLabel = QStringLiteral("Reset");
inline const QString cancelLabel = QStringLiteral("Batal");
inline const QString saveLabel = QStringLiteral("Simpan");

constexpr double minFontSize = 12;
constexpr double maxFontSize = 32;
constexpr int sizeSteps = 20;

// The families offered, in the list's order.
const QStringList& fontFamilies();
// The text colours offered, in the row's order (the default first).
const QList<QRgb>& fontColors();
// "<size rounded> px".
QString sizeText(double size);
} // namespace reader_settings_dialog

// The reader settings dialog: a private copy of the saved settings, edited
// freely and handed to the settings holder only on "Simpan". Any page that
// shows scripture text owns one and places `ReaderSettingsDialog { dialog: … }`;
// `open()` copies the saved settings and shows it. Closing it in any other
// way drops the edits.
//
// A saved size outside 12–32 keeps its value in the label while the slider
// stands at the nearer end; a saved family that is not offered is the shown
// value of the drop-down with no item chosen; a saved colour that is not
// offered marks no swatch.
class ReaderSettingsDialogState : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Owned by a page's state")
    Q_PROPERTY(bool open READ isOpen NOTIFY openChanged)
    Q_PROPERTY(QString readingMode READ readingMode NOTIFY editedChanged)
    Q_PROPERTY(double fontSize READ fontSize NOTIFY editedChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily NOTIFY editedChanged)
    Q_PROPERTY(quint32 fontColor READ fontColor NOTIFY editedChanged)
    Q_PROPERTY(QString sizeText READ sizeText NOTIFY editedChanged)
    Q_PROPERTY(double sliderValue READ sliderValue NOTIFY editedChanged)
    Q_PROPERTY(int familyIndex READ familyIndex NOTIFY editedChanged)
    Q_PROPERTY(int markedSwatch READ markedSwatch NOTIFY editedChanged)
    Q_PROPERTY(QVariantList swatches READ swatches NOTIFY editedChanged)
    Q_PROPERTY(QVariantList segments READ segments CONSTANT)
    Q_PROPERTY(QStringList families READ families CONSTANT)
    Q_PROPERTY(double sliderMin READ sliderMin CONSTANT)
    Q_PROPERTY(double sliderMax READ sliderMax CONSTANT)
    Q_PROPERTY(double sliderStep READ sliderStep CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString closeTooltip READ closeTooltip CONSTANT)
    Q_PROPERTY(QString modeLabel READ modeLabel CONSTANT)
    Q_PROPERTY(QString fontSizeLabel READ fontSizeLabel CONSTANT)
    Q_PROPERTY(QString fontFamilyLabel READ fontFamilyLabel CONSTANT)
    Q_PROPERTY(QString fontColorLabel READ fontColorLabel CONSTANT)
    Q_PROPERTY(QString resetLabel READ resetLabel CONSTANT)
    Q_PROPERTY(QString cancelLabel READ cancelLabel CONSTANT)
    Q_PROPERTY(QString saveLabel READ saveLabel CONSTANT)
public:
    explicit ReaderSettingsDialogState(ReaderSettingsNotifier& settings, QObject* parent = nullptr);
    ~ReaderSettingsDialogState() override;

    bool isOpen() const { return open_; }
    QString readingMode() const { return readingMode_; }
    double fontSize() const { return fontSize_; }
    QString fontFamily() const { return fontFamily_; }
    quint32 fontColor() const { return fontColor_; }
    // The edited values as settings.
    ReaderSettings edited() const;
    QString sizeText() const;
    double sliderValue() const;
    int familyIndex() const;
    int markedSwatch() const;
    // {color, marked, checkColor} per offered colour.
    QVariantList swatches() const;
    QVariantList segments() const;
    QStringList families() const { return reader_settings_dialog::fontFamilies(); }
    static double sliderMin() { return reader_settings_dialog::minFontSize; }
    static double sliderMax() { return reader_settings_dialog::maxFontSize; }
    static double sliderStep()
    {
        return (reader_settings_dialog::maxFontSize - reader_settings_dialog::minFontSize)
            / reader_settings_dialog::sizeSteps;
    }
    QString title() const { return reader_settings_dialog::title; }
    QString closeTooltip() const { return reader_settings_dialog::closeTooltip; }
    QString modeLabel() const { return reader_settings_dialog::modeLabel; }
    QString fontSizeLabel() const { return reader_settings_dialog::fontSizeLabel; }
    QString fontFamilyLabel() const { return reader_settings_dialog::fontFamilyLabel; }
    QString fontColorLabel() const { return reader_settings_dialog::fontColorLabel; }
    QString resetLabel() const { return reader_settings_dialog::resetLabel; }
    QString cancelLabel() const { return reader_settings_dialog::cancelLabel; }
    QString saveLabel() const { return reader_settings_dialog::saveLabel; }

    // Copies the saved settings and shows the dialog.
    Q_INVOKABLE void open();
    Q_INVOKABLE void chooseMode(const QString& mode);
    // The slider, live while it moves.
    Q_INVOKABLE void setFontSize(double size);
    // An empty choice is ignored.
    Q_INVOKABLE void chooseFamily(const QString& family);
    Q_INVOKABLE void chooseColor(int swatch);
    // The defaults, not saved; the dialog stays open.
    Q_INVOKABLE void reset();
    // Hands the edited settings to the holder and closes.
    Q_INVOKABLE void save();
    // The close button, "Batal", Escape and a tap outside: closes, saves
    // nothing.
    Q_INVOKABLE void cancel();

signals:
    void openChanged();
    void editedChanged();

private:
    void setEdited(const ReaderSettings& settings);
    void setOpen(bool open);

    QPointer<ReaderSettingsNotifier> settings_;
    bool open_ = false;
    QString readingMode_ = ReaderSettings::paragraphMode;
    double fontSize_ = ReaderSettings::defaultFontSize;
    QString fontFamily_ = ReaderSettings::defaultFontFamily;
    QRgb fontColor_ = ReaderSettings::defaultFontColor;
};
