/*
 * Turns verse labels into sorted integers and into the texts built from them. Each label passes
 * through readNumber, and sortedNumbers gathers the results, so the label list and the runs text
 * agree on order, repeats and dropped labels. The highlight palette and its decimal text stand
 * apart from this path.
 */
#include "features/alkitab/presentation/widgets/verse_selection.h"

#include <algorithm>

namespace verse_selection {

bool readNumber(const QString& label, int* number)
{
    bool ok = false;
    const int value = label.trimmed().toInt(&ok);
    // Written only on success, so a failed read leaves the caller's integer as it was; with a null
    // pointer the call merely tests the label.
    if (ok && number)
        *number = value;
    return ok;
}

QList<int> sortedNumbers(const QStringList& labels)
{
    QList<int> numbers;
    numbers.reserve(labels.size());
    for (const QString& label : labels) {
        int n = 0;
        if (readNumber(label, &n))
            numbers.append(n);
    }
    std::sort(numbers.begin(), numbers.end());
    // std::unique drops only adjacent repeats, so the sort has to come first: 5,3,5 becomes 3,5,5
    // and then 3,5.
    numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
    return numbers;
}

QStringList sortedLabels(const QStringList& labels)
{
    QStringList texts;
    for (int n : sortedNumbers(labels))
        texts.append(QString::number(n));
    return texts;
}

QString runs(const QStringList& labels)
{
    const QList<int> numbers = sortedNumbers(labels);
    QStringList parts;
    for (qsizetype i = 0; i < numbers.size();) {
        qsizetype end = i;
        // For 3,4,5,9 this stops at index 2 and gives "3-5"; the next pass starts at index 3 and
        // gives "9".
        while (end + 1 < numbers.size() && numbers.at(end + 1) == numbers.at(end) + 1)
            ++end;
        parts.append(end == i ? QString::number(numbers.at(i))
                              : QString::number(numbers.at(i)) + u'-' + QString::number(numbers.at(end)));
        i = end + 1;
    }
    return parts.join(u',');
}

const QList<std::uint32_t>& highlightColors()
{
    static const QList<std::uint32_t> colors{
        0xFFFFB3BA, 0xFFFFDFBA, 0xFFFFF9C4, 0xFFBAFFC9, 0xFFBAE1FF, 0xFFD5AAFF, 0xFFE8AEFF, 0xFFFFC5A8,
        0xFFC1F7F6, 0xFFD7FFC4, 0xFFE3E4FF, 0xFFFFE5EC, 0xFFF0E6EF, 0xFFDEE2E6, 0xFFF5E1D3, 0xFFEAE8FF,
    };
    return colors;
}

QString colorText(std::uint32_t argb)
{
    return QString::number(argb);
}

}  // namespace verse_selection
