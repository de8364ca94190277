/*
 * Loads the PDF library on demand and turns the raw pointer from its C entry point into an owned
 * document.
 */
#include "pdf_pages.h"

#include "core/utils/library_folder.h"

#include <QLibrary>

namespace pdf_pages {

std::unique_ptr<Document> open(const QString& path)
{
    static QLibrary library(library_folder::appLibrary(QStringLiteral("libtavelin_pdf.so")));
    if (library.fileName().isEmpty())
        return nullptr;
    using Open = Document* (*)(const QString*);
    // resolve() loads the library when needed and gives null on failure.
    const auto openDocument = reinterpret_cast<Open>(library.resolve("tavelin_pdf_open"));
    return std::unique_ptr<Document>(openDocument ? openDocument(&path) : nullptr);
}

} // namespace pdf_pages
