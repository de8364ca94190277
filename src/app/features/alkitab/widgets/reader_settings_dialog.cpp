/*
 * Keeps the working copy of the reading settings behind a QML dialog and derives what its controls
 * show. Values enter through setEdited(), either from the settings holder (at construction and on
 * open()) or from the defaults on reset(). The choose methods and setFontSize() then change one
 * value at a time, and save() hands the result back. The derived values are computed on each read,
 * so a change to the copy must end in editedChanged for the bindings to follow, while openChanged
 * reports visibility alone.
 */
#include "reader_settings_dialog.h"

#include "core/theme/status_colors.h"
#include "core/utils/async.h"
#include "features/alkitab/providers/reader_settings_provider.h"

#include <QVariantMap>

#include <algorithm>
#include <cmath>

namespace reader_settings_dialog {

const QStringList& fontFamilies()
{
    static const QStringList families{QStringLiteral("Merriweather"), QStringLiteral("Lato"),
                                      QStringLiteral("Lora"), QStringLiteral("Open Sans"),
                                      QStringLiteral("Roboto")};
    return families;
}

const QList<QRgb>& fontColors()
{
    static const QList<QRgb> colors{0xFF1A1A1A, 0xFF424242, 0xFF5D4037, 0xFF1A2B4C, 0xFF1B5E20};
    return colors;
}

QString sizeText(double size)
{
    // Halves round away from zero, so 12.5 reads "13 px" while the stored size stays 12.5.
    return QString::number(qRound64(size)) + QStringLiteral(" px");
}

} // namespace reader_settings_dialog

ReaderSettingsDialogState::ReaderSettingsDialogState(ReaderSettingsNotifier& settings, QObject* parent)
    : QObject(parent), settings_(&settings)
{
    // Filled here as well, so bindings that read before the first open() already see the saved
    // values.
    setEdited(settings.settings());
}

ReaderSettingsDialogState::~ReaderSettingsDialogState() = default;

ReaderSettings ReaderSettingsDialogState::edited() const
{
    return ReaderSettings(readingMode_, fontSize_, fontFamily_, fontColor_);
}

QString ReaderSettingsDialogState::sizeText() const { return reader_settings_dialog::sizeText(fontSize_); }

double ReaderSettingsDialogState::sliderValue() const
{
    // NaN would pass through std::clamp unchanged, because every comparison with it is false; the
    // default gives the slider a real position.
    if (!std::isfinite(fontSize_))
        return ReaderSettings::defaultFontSize;
    return std::clamp(fontSize_, reader_settings_dialog::minFontSize, reader_settings_dialog::maxFontSize);
}

int ReaderSettingsDialogState::familyIndex() const
{
    // -1 when the family is not offered; the match is case-sensitive.
    return int(reader_settings_dialog::fontFamilies().indexOf(fontFamily_));
}

int ReaderSettingsDialogState::markedSwatch() const
{
    // -1 when nothing matches; all 32 bits count, so a colour differing only in alpha marks
    // nothing.
    return int(reader_settings_dialog::fontColors().indexOf(fontColor_));
}

QVariantList ReaderSettingsDialogState::swatches() const
{
    QVariantList list;
    const auto& colors = reader_settings_dialog::fontColors();
    // The list keeps the order of fontColors(), because the position of an entry is the index
    // chooseColor() expects.
    for (qsizetype i = 0; i < colors.size(); ++i) {
        const QColor color = QColor::fromRgba(colors.at(i));
        list.append(QVariantMap{{QStringLiteral("color"), color},
                                {QStringLiteral("marked"), colors.at(i) == fontColor_},
                                {QStringLiteral("checkColor"), status_colors::onFill(color)}});
    }
    return list;
}

QVariantList ReaderSettingsDialogState::segments() const
{
    using namespace reader_settings_dialog;
    return {QVariantMap{{QStringLiteral("label"), paragraphLabel},
                        {QStringLiteral("icon"), QStringLiteral("wrap_text")},
                        {QStringLiteral("value"), ReaderSettings::paragraphMode}},
            QVariantMap{{QStringLiteral("label"), listLabel},
                        {QStringLiteral("icon"), QStringLiteral("list")},
                        {QStringLiteral("value"), ReaderSettings::listMode}}};
}

void ReaderSettingsDialogState::setEdited(const ReaderSettings& settings)
{
    readingMode_ = settings.readingMode();
    fontSize_ = settings.fontSize();
    fontFamily_ = settings.fontFamily();
    fontColor_ = settings.fontColor();
    // Emitted even when nothing differs, and only after all four fields are set, so no listener
    // sees a mix of old and new values.
    emit editedChanged();
}

void ReaderSettingsDialogState::setOpen(bool open)
{
    if (open_ == open)
        return;
    open_ = open;
    emit openChanged();
}

void ReaderSettingsDialogState::open()
{
    // The QPointer is null once the holder is destroyed; the dialog then shows its last values.
    // Copying before setOpen() lets openChanged handlers read fresh ones.
    if (settings_)
        setEdited(settings_->settings());
    setOpen(true);
}

void ReaderSettingsDialogState::chooseMode(const QString& mode)
{
    if (mode != ReaderSettings::paragraphMode && mode != ReaderSettings::listMode)
        return;
    if (readingMode_ == mode)
        return;
    readingMode_ = mode;
    emit editedChanged();
}

void ReaderSettingsDialogState::setFontSize(double size)
{
    // Checked before the clamp: infinity is dropped here instead of becoming 12 or 32.
    if (!std::isfinite(size))
        return;
    // The value is limited but not snapped to a step: 40 becomes 32, while 17.4 is kept.
    size = std::clamp(size, reader_settings_dialog::minFontSize, reader_settings_dialog::maxFontSize);
    if (fontSize_ == size)
        return;
    fontSize_ = size;
    emit editedChanged();
}

void ReaderSettingsDialogState::chooseFamily(const QString& family)
{
    if (family.isEmpty() || family == fontFamily_)
        return;
    fontFamily_ = family;
    emit editedChanged();
}

void ReaderSettingsDialogState::chooseColor(int swatch)
{
    const auto& colors = reader_settings_dialog::fontColors();
    // The range test must come first, as at() requires a valid index; -1 from markedSwatch() is
    // ignored too.
    if (swatch < 0 || swatch >= colors.size() || colors.at(swatch) == fontColor_)
        return;
    fontColor_ = colors.at(swatch);
    emit editedChanged();
}

void ReaderSettingsDialogState::reset() { setEdited(ReaderSettings()); }

void ReaderSettingsDialogState::save()
{
    // A second tap on the save button finds the dialog closed, so one opening saves at most once.
    if (!open_)
        return;
    // Closes before the save starts, so the dialog does not wait for its outcome; the edited
    // values stay readable for edited() below.
    setOpen(false);
    if (settings_)
        fireAndForget(settings_->saveSettings(edited()), QStringLiteral("[Alkitab] saving the reader settings: "));
}

void ReaderSettingsDialogState::cancel() { setOpen(false); }
