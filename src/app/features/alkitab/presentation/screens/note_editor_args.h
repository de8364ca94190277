#pragma once

#include "core/navigation/route_arguments.h"
#include "features/alkitab/data/models/archive_models.h"

#include <QStringList>

#include <optional>

namespace routes {
inline const QString noteEditor = QStringLiteral("NoteEditorScreen");
} // namespace routes

// NoteEditorScreen(bookId, chapter, verses, reference, quoteText, note,
// embedded): a new note on verses of one chapter (no `note`), or a stored one
// to edit. An empty `quoteText` makes the editor load the quote itself;
// `embedded` shows it as the detail pane of a two-pane layout.
struct NoteEditorArgs
{
    static const QString& routeName() { return routes::noteEditor; }
    int bookId = 0;
    QString chapter;
    QStringList verses;
    QString reference;
    QString quoteText;
    std::optional<UserNote> note;
    bool embedded = false;

    QVariantMap toArguments() const
    {
        QVariantMap arguments{{QStringLiteral("bookId"), bookId},
                              {QStringLiteral("chapter"), chapter},
                              {QStringLiteral("verses"), verses},
                              {QStringLiteral("reference"), reference},
                              {QStringLiteral("quoteText"), quoteText},
                              {QStringLiteral("embedded"), embedded}};
        if (note)
            arguments.insert(QStringLiteral("note"), QVariant::fromValue(*note));
        return arguments;
    }
    static NoteEditorArgs fromArguments(const QVariantMap& arguments)
    {
        NoteEditorArgs args;
        args.bookId = arguments.value(QStringLiteral("bookId")).toInt();
        args.chapter = arguments.value(QStringLiteral("chapter")).toString();
        args.verses = arguments.value(QStringLiteral("verses")).toStringList();
        args.reference = arguments.value(QStringLiteral("reference")).toString();
        args.quoteText = arguments.value(QStringLiteral("quoteText")).toString();
        const QVariant note = arguments.value(QStringLiteral("note"));
        if (note.canConvert<UserNote>())
            args.note = note.value<UserNote>();
        args.embedded = arguments.value(QStringLiteral("embedded")).toBool();
        return args;
    }
};
