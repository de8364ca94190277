#pragma once

#include <QString>

namespace initials {

// The initials of a name: the first character of each of the first two
// words (blanks of any length between them), upper-cased. A name of blanks
// only gives `fallback`; each page has its own.
QString of(const QString& name, const QString& fallback);

} // namespace initials
