#pragma once

#include "features/alkitab/data/models/archive_models.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// How one verse of scripture text is coloured and split, shared by every
// page that shows verse runs.
namespace verse_text {

// A verse text cut after its leading white space.
struct LeadingSplit
{
    QString leading;  // the white space the text starts with, possibly empty
    QString content;  // the rest
    bool operator==(const LeadingSplit&) const = default;
};
LeadingSplit splitLeadingWhitespace(const QString& text);

// The highlight colour of verse `verse` of chapter `chapter` of book `bookId`:
// among the highlights of that book and chapter, the first (in list order)
// whose verses hold the number decides. Its colour text is a decimal integer
// read as 0xAARRGGBB (its low 32 bits); a text that is not an integer gives
// none, and later highlights are not consulted.
std::optional<QColor> highlightColor(const QList<UserHighlight>& highlights, int bookId, const QString& chapter,
                                     const QString& verse);

// The colour text in `textColor` is drawn in on `highlight`: the text colour
// when it is readable there (contrast 4.5), else the fill's own on-colour.
QColor textColorOn(const QColor& textColor, const QColor& highlight);

// True when a cross-reference text has at least one non-blank character.
bool hasReferences(const QString& reference);

} // namespace verse_text
