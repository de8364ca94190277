#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdint>

// The text forms of a verse selection, shared by the scripture reader and the
// reading detail. A selection is a set of verse labels of one chapter, written
// as decimal integers. A label that is not a whole number has no place in a
// run of numbers: it is left out of the runs, the ordering and the shared
// text, and never fails the caller.
namespace verse_selection {

// The whole-number labels, read as integers, ascending and without repeats.
QList<int> sortedNumbers(const QStringList& labels);

// The whole-number labels as texts in ascending numeric order ("2" before
// "10"), as the archive stores a highlight's or a note's verses.
QStringList sortedLabels(const QStringList& labels);

// Consecutive numbers folded into runs: 3,4,5,9,11,12 → "3-5,9,11-12".
QString runs(const QStringList& labels);

// Whether a label is a whole number (its integer in `number`).
bool readNumber(const QString& label, int* number);

// The highlight palette as 0xAARRGGBB, in the order the bar shows it. A colour
// travels as the decimal text of its value.
const QList<std::uint32_t>& highlightColors();
QString colorText(std::uint32_t argb);

}  // namespace verse_selection
