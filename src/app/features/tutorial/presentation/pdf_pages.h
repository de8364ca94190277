#pragma once

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <QString>

#include <memory>

// A PDF document's pages, read by the library beside App that holds the PDF
// engine (libtavelin_pdf.so), loaded on first use, so that the start of the
// app does not load Qt PDF. Without that library no document opens.
namespace pdf_pages {

class Document
{
public:
    virtual ~Document() = default;
    virtual int pageCount() const = 0;
    // The page's size in points; empty for a page that is not there.
    virtual QSizeF pagePointSize(int page) const = 0;
    // The page drawn at `pixels`.
    virtual QImage render(int page, QSize pixels) = 0;
};

// The document in the file at `path`; null when it cannot be read (or the
// library is missing).
std::unique_ptr<Document> open(const QString& path);

} // namespace pdf_pages
