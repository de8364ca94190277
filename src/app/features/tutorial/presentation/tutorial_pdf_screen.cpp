/*
 * Opens a PDF once, when the screen state is made, and draws it page by page. The state owns the
 * document; TutorialPdfPage items borrow it through the state to paint. Each item keeps its last
 * rendered image until its page, state or pixel size changes. onDispose() drops the document,
 * after which the items paint nothing.
 */
#include "tutorial_pdf_screen.h"

#include <QPainter>
#include <QQuickWindow>
#include <QtMath>

using namespace Qt::StringLiterals;

TutorialPdfScreenState::TutorialPdfScreenState(ProviderContainer& container, Navigator& navigator,
                                               NoticeArea& notices, QString file, QObject* parent)
    : ScreenState(container, navigator, notices, parent), file_(std::move(file))
{
    load();
}

TutorialPdfScreenState::~TutorialPdfScreenState() = default;

void TutorialPdfScreenState::load()
{
    document_ = pdf_pages::open(file_);
    loading_ = false;
    if (!document_ || document_->pageCount() < 1) {
        document_.reset();
        failed_ = true;
        pages_ = 0;
    } else {
        pages_ = document_->pageCount();
    }
    emit changed();
}

void TutorialPdfScreenState::onDispose()
{
    document_.reset();
}

QString TutorialPdfScreenState::pageText() const
{
    if (pages_ == 0)
        return {};
    return QString::number(page_) + u" / "_s + QString::number(pages_);
}

void TutorialPdfScreenState::showPageIndex(int index)
{
    if (pages_ == 0)
        return;
    // Turns an index from 0 into a page from 1: with 5 pages, index 7 is held to 4 and gives page
    // 5.
    const int page = std::clamp(index, 0, pages_ - 1) + 1;
    if (page == page_)
        return;
    page_ = page;
    emit changed();
}

int TutorialPdfScreenState::previousIndex(double position) const
{
    // With 5 pages, position 2.4 rounds to 2 and gives 1; the inner max keeps clamp's upper bound
    // from being -1 when there are no pages.
    return std::clamp(qRound(position) - 1, 0, std::max(pages_ - 1, 0));
}

int TutorialPdfScreenState::nextIndex(double position) const
{
    return std::clamp(qRound(position) + 1, 0, std::max(pages_ - 1, 0));
}

void TutorialPdfScreenState::close()
{
    navigator().pop();
}

// ---------------------------------------------------------------------------

TutorialPdfPage::TutorialPdfPage(QQuickItem* parent) : QQuickPaintedItem(parent)
{
    connect(this, &QQuickItem::widthChanged, this, [this] { update(); });
    connect(this, &QQuickItem::heightChanged, this, [this] { update(); });
}

void TutorialPdfPage::setScreenState(TutorialPdfScreenState* state)
{
    if (state_ == state)
        return;
    state_ = state;
    rendered_ = {};
    emit changed();
    update();
}

void TutorialPdfPage::setPageIndex(int index)
{
    if (pageIndex_ == index)
        return;
    pageIndex_ = index;
    // Dropped because two pages can have the same pixel size, and paint() renders again only when
    // that size differs.
    rendered_ = {};
    emit changed();
    update();
}

void TutorialPdfPage::paint(QPainter* painter)
{
    pdf_pages::Document* document = state_ ? state_->document() : nullptr;
    if (!document || pageIndex_ < 0 || pageIndex_ >= document->pageCount() || width() < 1 || height() < 1)
        return;
    const QSizeF points = document->pagePointSize(pageIndex_);
    if (points.isEmpty())
        return;
    // A 300 x 400 point page in a 600 x 600 item gets scale 1.5 and size 450 x 600; at pixel ratio
    // 2 it is rendered at 900 x 1200, and the target starts at x 75.
    const qreal scale = std::min(width() / points.width(), height() / points.height());
    const QSize size = (points * scale).toSize();
    const qreal ratio = window() ? window()->effectiveDevicePixelRatio() : 1.0;
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    if (rendered_.size() != pixels && !pixels.isEmpty()) {
        rendered_ = document->render(pageIndex_, pixels);
        rendered_.setDevicePixelRatio(ratio);
    }
    const QRectF target((width() - size.width()) / 2.0, (height() - size.height()) / 2.0, size.width(), size.height());
    painter->fillRect(target, Qt::white);
    painter->drawImage(target, rendered_);
}
