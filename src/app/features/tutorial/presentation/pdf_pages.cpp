#include "pdf_pages.h"

#include "core/utils/library_folder.h"

#include <QFileInfo>
#include <QLibrary>

namespace pdf_pages {

namespace {
constexpr auto kPdfLibraryName = "libtavelin_pdf.so";
} // namespace

QString location()
{
    const QString path = library_folder::find(QString::fromLatin1(kPdfLibraryName),
                                              {library_folder::own(), QStringLiteral(TAVELIN_INSTALL_LIBDIR)});
    return QFileInfo(path).isFile() ? path : QString();
}

std::unique_ptr<Document> open(const QString& path)
{
    static QLibrary library(location());
    if (library.fileName().isEmpty())
        return nullptr;
    using Open = Document* (*)(const QString*);
    const auto openDocument = reinterpret_cast<Open>(library.resolve("tavelin_pdf_open"));
    return std::unique_ptr<Document>(openDocument ? openDocument(&path) : nullptr);
}

} // namespace pdf_pages
