#pragma once

#include "core/navigation/screen_state.h"
#include "pdf_pages.h"

#include <QImage>
#include <QPointer>
#include <QQuickPaintedItem>
#include <QString>
#include <QtQml/qqmlregistration.h>

#include <memory>

namespace tutorial_pdf_screen {
inline const QString cannotOpen = QStringLiteral("PDF tidak bisa dibuka.");
inline constexpr int pageTurnMs = 280;
inline constexpr int maxWidth = 900;
inline const QString closeLabel = QStringLiteral("Tutup");
inline const QString previousLabel = QStringLiteral("Halaman sebelumnya");
inline const QString nextLabel = QStringLiteral("Halaman berikutnya");
} // namespace tutorial_pdf_screen

// The PDF tutorial: the document of `file` page by page. `page` is the shown
// page (from 1), `pages` the document's count (0 until it has loaded, and
// after a failure). The view reports its position; the page buttons ask
// where to turn to.
class TutorialPdfScreenState : public ScreenState
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the route table")
    Q_PROPERTY(QString file READ file CONSTANT)
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool failed READ failed NOTIFY changed)
    Q_PROPERTY(int page READ page NOTIFY changed)
    Q_PROPERTY(int pages READ pages NOTIFY changed)
    Q_PROPERTY(QString pageText READ pageText NOTIFY changed)
    Q_PROPERTY(bool canPrevious READ canPrevious NOTIFY changed)
    Q_PROPERTY(bool canNext READ canNext NOTIFY changed)
    Q_PROPERTY(QString cannotOpenText READ cannotOpenText CONSTANT)
    Q_PROPERTY(int pageTurnMs READ pageTurnMs CONSTANT)
    Q_PROPERTY(int maxWidth READ maxWidth CONSTANT)
    Q_PROPERTY(QString closeLabel READ closeLabel CONSTANT)
    Q_PROPERTY(QString previousLabel READ previousLabel CONSTANT)
    Q_PROPERTY(QString nextLabel READ nextLabel CONSTANT)
public:
    QString closeLabel() const { return tutorial_pdf_screen::closeLabel; }
    QString previousLabel() const { return tutorial_pdf_screen::previousLabel; }
    QString nextLabel() const { return tutorial_pdf_screen::nextLabel; }
    TutorialPdfScreenState(ProviderContainer& container, Navigator& navigator, NoticeArea& notices, QString file,
                           QObject* parent = nullptr);
    ~TutorialPdfScreenState() override;

    QString file() const { return file_; }
    bool loading() const { return loading_; }
    bool failed() const { return failed_; }
    int page() const { return page_; }
    int pages() const { return pages_; }
    // "<page> / <pages>", empty while there are no pages.
    QString pageText() const;
    bool canPrevious() const { return page_ >= 2; }
    bool canNext() const { return pages_ >= 1 && page_ < pages_; }
    QString cannotOpenText() const { return tutorial_pdf_screen::cannotOpen; }
    int pageTurnMs() const { return tutorial_pdf_screen::pageTurnMs; }
    int maxWidth() const { return tutorial_pdf_screen::maxWidth; }

    // The open document; null after a failure and once the screen is gone.
    pdf_pages::Document* document() const { return document_.get(); }

    // The view shows the page at this index (from 0).
    Q_INVOKABLE void showPageIndex(int index);
    // Where "previous"/"next" turn to from the view's position (in pages,
    // from 0): the nearest whole page minus or plus one, within the document.
    Q_INVOKABLE int previousIndex(double position) const;
    Q_INVOKABLE int nextIndex(double position) const;
    Q_INVOKABLE void close();

signals:
    void changed();

protected:
    void onDispose() override;

private:
    void load();

    QString file_;
    std::unique_ptr<pdf_pages::Document> document_;
    bool loading_ = true;
    bool failed_ = false;
    int page_ = 1;
    int pages_ = 0;
};

// One page of the tutorial's document, drawn to fit the item (aspect kept,
// centred, on white).
class TutorialPdfPage : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(TutorialPdfScreenState* screenState READ screenState WRITE setScreenState NOTIFY changed)
    Q_PROPERTY(int pageIndex READ pageIndex WRITE setPageIndex NOTIFY changed)
public:
    explicit TutorialPdfPage(QQuickItem* parent = nullptr);

    TutorialPdfScreenState* screenState() const { return state_; }
    void setScreenState(TutorialPdfScreenState* state);
    int pageIndex() const { return pageIndex_; }
    void setPageIndex(int index);

    void paint(QPainter* painter) override;

signals:
    void changed();

private:
    QPointer<TutorialPdfScreenState> state_;
    int pageIndex_ = 0;
    QImage rendered_;
};
