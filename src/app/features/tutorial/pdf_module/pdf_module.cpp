// The PDF engine in a library of its own: App loads it on first use
// (pdf_pages.h), so that the start of the app does not load Qt PDF.
#include "features/tutorial/presentation/pdf_pages.h"

#include <QPdfDocument>

namespace {

class QtPdfDocument final : public pdf_pages::Document
{
public:
    bool load(const QString& path) { return document_.load(path) == QPdfDocument::Error::None; }

    int pageCount() const override { return document_.pageCount(); }
    QSizeF pagePointSize(int page) const override { return document_.pagePointSize(page); }
    QImage render(int page, QSize pixels) override { return document_.render(page, pixels); }

private:
    QPdfDocument document_;
};

} // namespace

extern "C" Q_DECL_EXPORT pdf_pages::Document* tavelin_pdf_open(const QString* path)
{
    auto document = std::make_unique<QtPdfDocument>();
    if (!path || !document->load(*path))
        return nullptr;
    return document.release();
}
