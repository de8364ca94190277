#pragma once

#include <QList>
#include <QRgb>
#include <QString>
#include <QStringView>

#include <optional>

// The style of one UTF-16 code unit of a prologue text. A value type: every
// character owns its own copy.
struct CharStyle
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    std::optional<QRgb> color; // ARGB; none means the text colour of the view

    CharStyle clone() const { return *this; }
    bool isPlain() const { return *this == CharStyle{}; }
    friend bool operator==(const CharStyle&, const CharStyle&) = default;
};

// Plain text with one style per UTF-16 code unit.
struct StyledText
{
    QString text;
    QList<CharStyle> styles;
    friend bool operator==(const StyledText&, const StyledText&) = default;
};

// The prologue HTML: the small HTML dialect in which prologues of menu readings
// and contents of introductions are stored and shown.
//
// Formatting is "b"/"strong", "i"/"em", "u" and "span" with a "color"
// declaration; every other tag is dropped when read. A newline is an ordinary
// character. The writer emits only "<b>", "<i>", "<u>" and
// <span style="color:#RRGGBB"> (upper-case digits, alpha not written), each
// run of equally styled characters inside its own complete set of tags.
//
// Text protection: the writer writes a "<" as "&lt;", and an "&" that begins
// "lt;" or "amp;" as "&amp;"; the reader decodes exactly those two forms, so
// every text reads back as it was written while everything the reader takes
// for a tag came from the writer. Every other entity stays as its characters
// both ways (an HTML renderer resolves it on display), as does ">".
namespace prologue_html {

// Reads any string, never fails. The text has one style per code unit.
StyledText parse(QStringView html);

// Writes `text` with `styles` (missing entries count as plain); "" for an
// empty text.
QString write(QStringView text, const QList<CharStyle>& styles);

// Brings `styles` in step with an edit that turned a text of `oldLength`
// code units into one of `newLength`, where `selectionStart` is the start of
// the selection after the edit (the caret, for typing):
// - an insertion of k units goes at max(0, selectionStart - k) and takes
//   copies of the style just before it (plain at the very start);
// - a deletion of k units removes the entries from max(0, selectionStart);
// - the list is then padded with plain styles or cut to `newLength`.
void followEdit(QList<CharStyle>& styles, qsizetype oldLength, qsizetype newLength, qsizetype selectionStart);

} // namespace prologue_html
