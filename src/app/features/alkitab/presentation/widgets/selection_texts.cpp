/*
 * Turns a selection, held as verse numbers in text form, into display strings without keeping any
 * state. Number parsing, ordering and run-building are delegated to verse_selection, so the
 * reference and the shared text name a selection the same way.
 */
#include "selection_texts.h"

#include "verse_selection.h"

namespace selection_texts {

QString reference(const QString& bookName, const QString& chapter, const QStringList& selected)
{
    if (selected.isEmpty())
        return {};
    return bookName + QLatin1Char(' ') + chapter + QLatin1Char(':') + verse_selection::runs(selected);
}

QString shareText(const QList<ScriptureVerse>& verses, const QStringList& selected,
                  const std::optional<QString>& versionName, const QString& bookAbbr, const QString& chapter)
{
    if (selected.isEmpty())
        return {};
    QStringList texts;
    // The selection drives the outer loop, so the order of the output does not depend on the order
    // of `verses`.
    for (const int number : verse_selection::sortedNumbers(selected)) {
        for (const auto& verse : verses) {
            int own = 0;
            if (!verse_selection::readNumber(verse.verse, &own) || own != number)
                continue;
            const QString text = verse.text.trimmed();
            if (!text.isEmpty())
                texts << text;
            // The first verse with the number ends the search even when its text is blank; a later
            // duplicate is not used.
            break;
        }
    }
    const QString version = versionName ? versionName->toUpper() : QStringLiteral("TB");
    return texts.join(QLatin1Char(' ')) + QStringLiteral(" (") + version + QLatin1Char(' ') + bookAbbr
        + QLatin1Char(' ') + chapter + QLatin1Char(':') + verse_selection::runs(selected) + QLatin1Char(')');
}

QString quote(const QList<ScriptureVerse>& verses, const QStringList& numbers)
{
    QStringList lines;
    for (const auto& verse : verses) {
        // Matches the label as an exact string, so "07" would not match "7".
        if (numbers.contains(verse.verse))
            lines << verse.verse + QStringLiteral(". ") + verse.text.trimmed();
    }
    return lines.join(QLatin1Char('\n'));
}

} // namespace selection_texts
