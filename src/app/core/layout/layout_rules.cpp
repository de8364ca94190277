/*
 * Puts the layout decisions into types QML can use: plain numbers come in, and numbers, flags or a
 * map go out. The object holds no state, so a result depends only on the arguments and on the
 * functions it forwards to. Only the conversions on the way in and out are done here.
 */
#include "layout_rules.h"

#include "breakpoints.h"
#include "constrained_content.h"
#include "tablet_page.h"

namespace {
// An int that is neither Form nor Wide, such as 7, becomes the content width, so an unknown value
// still gives a page width.
PageWidth toPageWidth(int value)
{
    switch (value) {
    case LayoutRules::Form:
        return PageWidth::form;
    case LayoutRules::Wide:
        return PageWidth::wide;
    default:
        return PageWidth::content;
    }
}
} // namespace

LayoutRules::LayoutRules(QObject* parent) : QObject(parent) {}

LayoutRules::~LayoutRules() = default;

int LayoutRules::windowSize(qreal windowWidth) const
{
    // Views compare this number with WindowSizeValue, so WindowSize has to number its classes
    // alike: compact 0, medium 1, expanded 2.
    return static_cast<int>(breakpoints::windowSizeOf(windowWidth));
}

bool LayoutRules::isCompact(qreal windowWidth) const
{
    return breakpoints::windowSizeOf(windowWidth) == WindowSize::compact;
}

bool LayoutRules::isCoverScreen(qreal windowWidth) const
{
    return breakpoints::isCoverScreen(windowWidth);
}

bool LayoutRules::isTablet(qreal windowWidth) const
{
    return tablet_page::isTablet(windowWidth);
}

int LayoutRules::pageMaxWidth(int pageWidth) const
{
    return breakpoints::maxWidthOf(toPageWidth(pageWidth));
}

QVariantMap LayoutRules::tabletPage(qreal windowWidth, int pageWidth, qreal padding) const
{
    // A negative padding becomes no value and leaves the choice to layoutFor(), while 0 is passed
    // on as a real padding of zero.
    const TabletPageLayout layout = tablet_page::layoutFor(
        windowWidth, toPageWidth(pageWidth), padding < 0 ? std::nullopt : std::optional<qreal>(padding));
    QString kind;
    switch (layout.kind) {
    case TabletPageLayout::Kind::fullWidth:
        kind = QStringLiteral("fullWidth");
        break;
    case TabletPageLayout::Kind::card:
        kind = QStringLiteral("card");
        break;
    case TabletPageLayout::Kind::limited:
        kind = QStringLiteral("limited");
        break;
    }
    return {{QStringLiteral("kind"), kind},
            {QStringLiteral("padding"), layout.padding},
            {QStringLiteral("maxWidth"), layout.maxWidth},
            {QStringLiteral("cardRadius"), TabletPageLayout::cardRadius},
            {QStringLiteral("cardPadding"), TabletPageLayout::cardPadding}};
}

qreal LayoutRules::constrainedWidth(qreal availableWidth, qreal maxWidth) const
{
    return constrained_content::childWidth(availableWidth, maxWidth);
}

int LayoutRules::gridColumns(qreal availableWidth, qreal wideMinWidth) const
{
    return responsive_grid::columnsFor(availableWidth, wideMinWidth);
}

qreal LayoutRules::gridTileWidth(qreal availableWidth, int columns, qreal spacing) const
{
    return responsive_grid::tileWidth(availableWidth, columns, spacing);
}
