/*
 * Cuts leading white space off a verse text and works out the colours of a highlighted verse.
 * highlightColor finds the deciding highlight and reads its stored text through colourOf, while
 * textColorOn leaves the contrast choice to status_colors.
 */
#include "verse_text.h"

#include "core/theme/status_colors.h"

#include <QRegularExpression>

namespace verse_text {

LeadingSplit splitLeadingWhitespace(const QString& text)
{
    // With Unicode properties on, \s also matches spaces beyond ASCII, such as the no-break space.
    static const QRegularExpression leadingBlank(QStringLiteral("^(\\s*)"),
                                                 QRegularExpression::UseUnicodePropertiesOption);
    const auto match = leadingBlank.match(text);
    const qsizetype length = match.hasMatch() ? match.capturedLength(1) : 0;
    return {text.left(length), text.mid(length)};
}

namespace {
// A decimal integer with an optional sign, as its low 32 bits.
std::optional<QRgb> colourOf(const QString& text)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    const QString trimmed = text.trimmed();
    if (!integer.match(trimmed).hasMatch())
        return std::nullopt;
    bool ok = false;
    // Digits beyond the 64-bit range pass the pattern but fail here, and so give no colour.
    const qint64 value = trimmed.toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    // The mask lets signed and unsigned spellings meet: -1 and 4294967295 both become 0xFFFFFFFF.
    return static_cast<QRgb>(static_cast<quint64>(value) & 0xFFFFFFFFu);
}
} // namespace

std::optional<QColor> highlightColor(const QList<UserHighlight>& highlights, int bookId, const QString& chapter,
                                     const QString& verse)
{
    for (const auto& highlight : highlights) {
        if (highlight.bookId != bookId || highlight.chapter != chapter || !highlight.verses.contains(verse))
            continue;
        const auto rgba = colourOf(highlight.color);
        if (!rgba)
            return std::nullopt;
        // fromRgba keeps the top byte as alpha; building a QColor straight from the QRgb would
        // ignore it.
        return QColor::fromRgba(*rgba);
    }
    return std::nullopt;
}

QColor textColorOn(const QColor& textColor, const QColor& highlight)
{
    return status_colors::readableOn(textColor, highlight);
}

bool hasReferences(const QString& reference)
{
    return !reference.trimmed().isEmpty();
}

} // namespace verse_text
