#pragma once

#include "features/alkitab/data/models/scripture_models.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The texts the reader makes of a verse selection: the reference that names
// it, the text that copy and share hand out, and the quote a new note opens
// with. The runs and the ordering are `verse_selection`'s.
namespace selection_texts {

// "<book name> <chapter>:<runs>"; empty for an empty selection.
QString reference(const QString& bookName, const QString& chapter, const QStringList& selected);

// The selected verses' texts (trimmed, ascending by number, joined with one
// blank; a verse that is missing or has no text adds nothing), then
// " (<VERSION> <abbr> <chapter>:<runs>)". Without a version the label is
// "TB". Empty for an empty selection.
QString shareText(const QList<ScriptureVerse>& verses, const QStringList& selected,
                  const std::optional<QString>& versionName, const QString& bookAbbr, const QString& chapter);

// The verses among `numbers`, in the order of `verses`, each as
// "<verse>. <text trimmed>", joined with line breaks.
QString quote(const QList<ScriptureVerse>& verses, const QStringList& numbers);

} // namespace selection_texts
