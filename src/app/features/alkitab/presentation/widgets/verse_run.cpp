/*
 * Lays out verses in a QTextDocument, paints them and maps points back to verses. The content
 * setters go through assign(), which rebuilds the document and its ranges once the item is
 * complete; rebuild() ends in relayout(), which fits the text to the item's width and sets the
 * implicit height. Painting, hit-testing and the focus ring all read ranges_, whose offsets are
 * only valid for the document built with them, so the two are replaced together. Document
 * coordinates differ from item coordinates by textOrigin().
 */
#include "verse_run.h"

#include "verse_text.h"

#include "core/theme/app_fonts.h"
#include "core/theme/status_colors.h"

#include <QAbstractTextDocumentLayout>
#include <QCursor>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextObjectInterface>

namespace {

constexpr double paragraphTitleBelow = 8;
constexpr double listTitleAbove = 12;
constexpr double listTitleBelow = 6;
constexpr double titleScale = 0.95;
constexpr double titleLineHeight = 1.4;
constexpr double sideMargin = 20;
constexpr double paragraphMarginY = 4;
constexpr double listMarginY = 6;

// The marker's colours travel in its char format.
enum MarkerProperty { MarkerColorProperty = 0x100200, MarkerFillProperty };

// Scales the colour's own alpha instead of replacing it: an alpha of 0.5 with opacity 0.8 gives
// 0.4.
QColor withOpacity(QColor color, double opacity)
{
    color.setAlphaF(color.alphaF() * opacity);
    return color;
}

// The size is rounded to whole pixels and kept at 1 or more, since QFont rejects a pixel size of
// zero or less. With a font size of 16, the 0.95 title scale gives 15.2, so 15 pixels.
QFont fontOf(const QString& family, double pixelSize, bool bold)
{
    QFont font(family);
    font.setFamilies({family});
    font.setPixelSize(std::max(1, qRound(pixelSize)));
    font.setBold(bold);
    return font;
}

} // namespace

// Draws the cross-reference marker: a small gold-tinted circle holding a
// bookmark, followed by its gap.
class VerseMarkerObject : public QObject, public QTextObjectInterface
{
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
public:
    // The gap is part of the object's width, so the text after the marker starts clear of it: 13 +
    // 2 * 3 = 19 for the circle, plus 6, makes 25 wide and 19 high.
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat&) override
    {
        const double diameter = VerseRun::markerIcon + 2 * VerseRun::markerPadding;
        return {diameter + VerseRun::markerGap, diameter};
    }

    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument*, int, const QTextFormat& format) override
    {
        const double diameter = VerseRun::markerIcon + 2 * VerseRun::markerPadding;
        // The circle sits at the left edge and is centred vertically; the remaining width on the
        // right stays empty as the gap.
        const QRectF circle(rect.left(), rect.top() + (rect.height() - diameter) / 2, diameter, diameter);
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        painter->setPen(Qt::NoPen);
        painter->setBrush(format.colorProperty(MarkerFillProperty));
        painter->drawEllipse(circle);
        // A bookmark: a tall rectangle with a notch cut into its lower edge.
        const QRectF icon = circle.adjusted(VerseRun::markerPadding, VerseRun::markerPadding,
                                            -VerseRun::markerPadding, -VerseRun::markerPadding);
        // The bookmark's proportions are relative to the icon square: at 13 pixels it is about 7.5
        // wide, and its notch rises about 3.4 from the lower edge.
        const double w = icon.width() * 0.58;
        const double left = icon.center().x() - w / 2;
        const double top = icon.top() + icon.height() * 0.12;
        const double bottom = icon.bottom() - icon.height() * 0.1;
        QPainterPath path;
        path.moveTo(left, top);
        path.lineTo(left + w, top);
        path.lineTo(left + w, bottom);
        path.lineTo(left + w / 2, bottom - w * 0.45);
        path.lineTo(left, bottom);
        path.closeSubpath();
        painter->setBrush(format.colorProperty(MarkerColorProperty));
        painter->drawPath(path);
        painter->restore();
    }
};

VerseRun::VerseRun(QQuickItem* parent)
    : QQuickPaintedItem(parent), fontFamily_(app_fonts::readerFamily()), marker_(std::make_unique<VerseMarkerObject>())
{
    // A QQuickItem accepts no mouse buttons and no hover events by default; without these calls
    // the press, release and hover handlers below would not run.
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptHoverEvents(true);
    setAntialiasing(true);
}

// Defined here because the unique_ptr members need the complete types of the document and the
// marker object to delete them.
VerseRun::~VerseRun() = default;

// Shared body of the content setters. An equal value does nothing, which spares a layout when a
// binding re-evaluates to the same result. Until the component is complete values are only stored,
// so setting many initial properties costs one build, done in componentComplete(). Note that
// contentChanged goes out before the rebuild; whoever needs the new layout should wait for
// laidOut.
template <typename T>
void VerseRun::assign(T& field, const T& value)
{
    if (field == value)
        return;
    field = value;
    emit contentChanged();
    if (isComponentComplete())
        rebuild();
}

void VerseRun::setVerses(const QList<ScriptureVerse>& verses) { assign(verses_, verses); }
void VerseRun::setTitle(const QString& title) { assign(title_, title); }
void VerseRun::setListMode(bool listMode) { assign(listMode_, listMode); }
void VerseRun::setFontFamily(const QString& family) { assign(fontFamily_, family); }
void VerseRun::setFontSize(double size) { assign(fontSize_, size); }
void VerseRun::setTextColor(const QColor& color) { assign(textColor_, color); }
void VerseRun::setHighlights(const QList<UserHighlight>& highlights) { assign(highlights_, highlights); }
void VerseRun::setBookId(int bookId) { assign(bookId_, bookId); }
void VerseRun::setChapter(const QString& chapter) { assign(chapter_, chapter); }
void VerseRun::setSelectedVerses(const QStringList& verses) { assign(selected_, verses); }
void VerseRun::setMarkerColor(const QColor& color) { assign(markerColor_, color); }
void VerseRun::setMarkerFill(const QColor& color) { assign(markerFill_, color); }
void VerseRun::setTextOnFill(bool onFill) { assign(textOnFill_, onFill); }
void VerseRun::setSelectionColor(const QColor& color) { assign(selectionColor_, color); }
void VerseRun::setTitleSpaceAbove(double space) { assign(titleSpaceAbove_, space); }

void VerseRun::setInView(bool inView)
{
    if (inView_ == inView)
        return;
    inView_ = inView;
    emit inViewChanged();
    // Makes up for the drawing that updatePaintNode() put off; a run with nothing owed keeps its
    // image and is not repainted.
    if (inView_ && paintPending_)
        update();
}

QSGNode* VerseRun::updatePaintNode(QSGNode* old, UpdatePaintNodeData* data)
{
    // Each drawn run holds an image of its own size: a run out of view keeps
    // what it has (or nothing) until it is shown.
    if (!inView_) {
        // Qt Quick regards the update request as served once this function returns, so the debt is
        // noted here for setInView() to ask again.
        paintPending_ = true;
        return old;
    }
    paintPending_ = false;
    return QQuickPaintedItem::updatePaintNode(old, data);
}

// The base call comes first because it marks the item complete, from which point assign() rebuilds
// on its own.
void VerseRun::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    rebuild();
}

QPointF VerseRun::textOrigin() const
{
    // The x value is used as the margin on both sides and the y value both above and below;
    // painting and hit-testing must use the same origin or taps would miss the drawn text.
    return {sideMargin, listMode_ ? listMarginY : paragraphMarginY};
}

QString VerseRun::plainText() const
{
    return document_ ? document_->toPlainText() : QString();
}

// Builds a new document and its ranges in locals, then swaps both in at the end, so the members
// never hold a half-built layout.
void VerseRun::rebuild()
{
    auto document = std::make_unique<QTextDocument>();
    document->setUndoRedoEnabled(false);
    // QTextDocument has a margin of its own by default; textOrigin() supplies the margins here, so
    // it is set to zero.
    document->setDocumentMargin(0);
    // Handlers belong to a document's layout, so each new document needs the registration; without
    // it the marker characters would have neither size nor drawing.
    document->documentLayout()->registerHandler(markerObjectType, marker_.get());
    QList<Range> ranges;
    QTextCursor cursor(document.get());

    // Every piece of text goes in through this lambda, which takes the cursor position before and
    // after the insertion as the range. That keeps ranges in ascending order and in step with the
    // text.
    const auto insert = [&](const QString& text, QTextCharFormat format, int verseIndex, Part part) {
        format.setProperty(VerseProperty, verseIndex);
        format.setProperty(PartProperty, int(part));
        const int start = cursor.position();
        cursor.insertText(text, format);
        ranges.append({start, cursor.position(), verseIndex, part});
    };

    QTextBlockFormat paragraph;
    // ProportionalHeight takes a percentage, so 1.6 becomes 160.
    paragraph.setLineHeight(lineHeight * 100, QTextBlockFormat::ProportionalHeight);

    // The title: a run's own title in paragraph mode, the verse's heading
    // in list mode.
    const QString heading = listMode_ && !verses_.isEmpty() ? verses_.first().titleText().trimmed() : title_.trimmed();
    if (!heading.isEmpty()) {
        QTextBlockFormat titleBlock;
        titleBlock.setLineHeight(titleLineHeight * 100, QTextBlockFormat::ProportionalHeight);
        titleBlock.setTopMargin(listMode_ ? listTitleAbove : titleSpaceAbove_);
        titleBlock.setBottomMargin(listMode_ ? listTitleBelow : paragraphTitleBelow);
        // A new document already has one empty block. The title takes it and the verses start a
        // second one; without a title the verses take it themselves, so no blank line appears on
        // top.
        cursor.setBlockFormat(titleBlock);
        QTextCharFormat titleFormat;
        titleFormat.setFont(fontOf(app_fonts::bodyFamily(), fontSize_ * titleScale, true));
        titleFormat.setForeground(withOpacity(textColor_, 0.85));
        // Index -1 marks text that belongs to no verse; code that looks up verses_ from a range
        // has to rule out the title first.
        insert(heading, titleFormat, -1, Part::Title);
        cursor.insertBlock(paragraph);
    } else {
        cursor.setBlockFormat(paragraph);
    }

    const QFont verseFont = fontOf(fontFamily_, fontSize_, false);
    const QFont numberFont = fontOf(app_fonts::bodyFamily(), fontSize_ * numberScale, true);
    // setBaselineOffset() expects a percentage of the font height, so the fixed raise of 6 pixels
    // is converted: for a height of 12 it is 50.
    const double raisePercent = numberRaise / QFontMetricsF(numberFont).height() * 100;

    for (qsizetype i = 0; i < verses_.size(); ++i) {
        const ScriptureVerse& verse = verses_.at(i);
        const int index = int(i);
        QTextCharFormat style;
        style.setFont(verseFont);
        style.setForeground(textColor_);
        if (const auto fill = verse_text::highlightColor(highlights_, bookId_, chapter_, verse.verse)) {
            style.setBackground(*fill);
            // Replaces the plain text colour set above, so this has to come after it. The
            // underline in paint() reads its default colour from this format and so follows the
            // choice.
            style.setForeground(textOnFill_ ? status_colors::onFill(*fill) : verse_text::textColorOn(textColor_, *fill));
        }
        style.setProperty(SelectedProperty, selected_.contains(verse.verse));

        // The verse's own leading whitespace is placed before the number, so that the number
        // stands directly at its text and not at the end of the previous verse.
        auto [leading, content] = verse_text::splitLeadingWhitespace(verse.text);
        // In the flowing paragraph a verse that brings no whitespace gets one blank, or it would
        // stick to the verse before it. The first verse and list mode need none.
        if (leading.isEmpty() && !listMode_ && i > 0)
            leading = QStringLiteral(" ");
        if (!leading.isEmpty())
            insert(leading, style, index, Part::Leading);

        QTextCharFormat number;
        number.setFont(numberFont);
        number.setForeground(withOpacity(textColor_, 0.8));
        number.setBaselineOffset(raisePercent);
        // chopped(1) requires at least one character, so a verse without a number skips this part.
        if (!verse.verse.isEmpty()) {
            insert(verse.verse.chopped(1), number, index, Part::Number);
            // Letter spacing is added after a character, so only the last one carries the gap:
            // "12" goes in as "1" and then "2" with 4 pixels behind it. A single digit leaves the
            // first half empty.
            QTextCharFormat last = number;
            last.setFontLetterSpacingType(QFont::AbsoluteSpacing);
            last.setFontLetterSpacing(numberGap);
            insert(verse.verse.right(1), last, index, Part::Number);
        }

        if (verse_text::hasReferences(verse.referenceText())) {
            QTextCharFormat marker;
            marker.setObjectType(markerObjectType);
            marker.setVerticalAlignment(QTextCharFormat::AlignMiddle);
            marker.setProperty(MarkerColorProperty, markerColor_);
            QColor fill = markerFill_;
            // An alpha of 31 out of 255 is about 12 %, and it replaces any alpha the given colour
            // had.
            fill.setAlpha(markerFillAlpha);
            marker.setProperty(MarkerFillProperty, fill);
            // The layout asks the registered handler to size and draw this one placeholder
            // character, which also gives the marker a range of its own for taps.
            insert(QString(QChar::ObjectReplacementCharacter), marker, index, Part::Marker);
        }

        if (!content.isEmpty())
            insert(content, style, index, Part::Content);
    }

    // Merge the two halves of each number into one range.
    QList<Range> merged;
    // Halves are joined only when they belong to the same verse and touch: "12" inserted at 40
    // gives [40, 41) and [41, 42), which become [40, 42).
    for (const auto& range : std::as_const(ranges)) {
        if (!merged.isEmpty() && range.part == Part::Number && merged.last().part == Part::Number &&
            merged.last().verseIndex == range.verseIndex && merged.last().end == range.start) {
            merged.last().end = range.end;
            continue;
        }
        // Empty ranges are dropped, such as the first half of a one-digit number. paint() relies
        // on this when it places a cursor at start + 1.
        if (range.start != range.end)
            merged.append(range);
    }

    document_ = std::move(document);
    ranges_ = std::move(merged);
    // Keeps the focus inside a list that has shrunk: index 7 with five verses left becomes 4, and
    // with none left it becomes -1.
    if (focusedVerse_ >= verses_.size())
        setFocusedVerse(verses_.isEmpty() ? -1 : int(verses_.size()) - 1);
    relayout();
    emit laidOut();
    // Sent even when the focused index is unchanged, because the verse's text or the title behind
    // it may be new.
    emit spokenTextChanged();
}

void VerseRun::relayout()
{
    if (!document_)
        return;
    const QPointF origin = textOrigin();
    // Before the item has a width, 0 - 40 would be negative, and QTextDocument takes a text width
    // of -1 as no wrapping at all; the floor of 1 avoids that.
    const double available = std::max(1.0, width() - 2 * origin.x());
    document_->setTextWidth(available);
    // Rounded up so the last line is not cut: 100.4 of text in paragraph mode plus 8 of margins
    // gives 109. The value depends on the wrapping, so the width must be set first.
    setImplicitHeight(std::ceil(document_->size().height() + 2 * origin.y()));
    update();
}

void VerseRun::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickPaintedItem::geometryChange(newGeometry, oldGeometry);
    // Wrapping depends on the width alone. A height change, which often just follows the implicit
    // height set by relayout(), needs no new layout.
    if (newGeometry.width() != oldGeometry.width())
        relayout();
}

void VerseRun::paint(QPainter* painter)
{
    if (!document_)
        return;
    painter->save();
    // From here on everything is drawn in document coordinates, the underlines and the focus ring
    // included.
    painter->translate(textOrigin());
    painter->setRenderHint(QPainter::TextAntialiasing);
    document_->drawContents(painter);

    // Dashed underlines under the text of selected verses.
    for (const auto& range : std::as_const(ranges_)) {
        // Numbers and markers stay without an underline. This check also keeps out the title,
        // whose index of -1 must not reach verses_.at() below.
        if (range.part != Part::Leading && range.part != Part::Content)
            continue;
        if (!selected_.contains(verses_.at(range.verseIndex).verse))
            continue;
        const QTextBlock first = document_->findBlock(range.start);
        // A range can span several blocks, since insertText() turns a line break in the text into
        // a new block.
        for (QTextBlock block = first; block.isValid() && block.position() < range.end; block = block.next()) {
            const QTextLayout* layout = block.layout();
            const QPointF at = layout->position();
            QTextCursor atStart(document_.get());
            atStart.setPosition(range.start + 1);  // the format of the range's first character
            // The fallback takes the colour from the character format, so on a highlight the
            // underline matches the text colour chosen for that fill.
            const QColor underline = selectionColor_.isValid() ? selectionColor_
                                                          : withOpacity(atStart.charFormat().foreground().color(), 0.7);
            QPen pen(underline, 1.5, Qt::DashLine);
            pen.setCapStyle(Qt::FlatCap);
            painter->setPen(pen);
            for (int l = 0; l < layout->lineCount(); ++l) {
                const QTextLine line = layout->lineAt(l);
                const int lineStart = block.position() + line.textStart();
                const int lineEnd = lineStart + line.textLength();
                // Cuts the range down to this line: a range [10, 50) on a line [30, 60) is
                // underlined from 30 to 50, and a line without overlap is skipped. cursorToX()
                // counts from the block's start, hence the subtraction below.
                const int from = std::max(lineStart, range.start);
                const int to = std::min(lineEnd, range.end);
                if (from >= to)
                    continue;
                const double x1 = line.cursorToX(from - block.position());
                const double x2 = line.cursorToX(to - block.position());
                // Three pixels below the baseline, measured from the line's ascent rather than its
                // height, which includes the extra line spacing.
                const double y = at.y() + line.y() + line.ascent() + 3;
                painter->drawLine(QPointF(at.x() + x1, y), QPointF(at.x() + x2, y));
            }
        }
    }
    if (hasActiveFocus())
        paintFocusRing(painter);
    painter->restore();
}

// A thin rounded ring around each line's part of the focused verse.
void VerseRun::paintFocusRing(QPainter* painter) const
{
    if (focusedVerse_ < 0)
        return;
    int start = -1;
    int end = -1;
    for (const auto& range : ranges_) {
        // The leading blank is left out so the ring starts at the number or the text. The other
        // parts of a verse lie next to each other, so the smallest start and the largest end
        // enclose exactly that verse.
        if (range.verseIndex != focusedVerse_ || range.part == Part::Leading)
            continue;
        start = start < 0 ? range.start : std::min(start, range.start);
        end = std::max(end, range.end);
    }
    // A focused verse that produced no text has no range, and so gets no ring.
    if (start < 0)
        return;
    painter->setRenderHint(QPainter::Antialiasing);
    painter->setPen(QPen(withOpacity(textColor_, 0.6), 1.5));
    painter->setBrush(Qt::NoBrush);
    for (QTextBlock block = document_->findBlock(start); block.isValid() && block.position() < end;
         block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF at = layout->position();
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine line = layout->lineAt(l);
            const int lineStart = block.position() + line.textStart();
            const int from = std::max(lineStart, start);
            const int to = std::min(lineStart + line.textLength(), end);
            if (from >= to)
                continue;
            const double x1 = line.cursorToX(from - block.position());
            const double x2 = line.cursorToX(to - block.position());
            // Two pixels are added on either side so the ring does not touch the letters.
            const QRectF rect(at.x() + x1 - 2, at.y() + line.y(), x2 - x1 + 4, line.height());
            painter->drawRoundedRect(rect, 3, 3);
        }
    }
}

// Finds the line at the point's height, then the character under it, then the range holding that
// character. The result points into ranges_ and is valid only until the next rebuild().
const VerseRun::Range* VerseRun::rangeAt(const QPointF& point) const
{
    if (!document_)
        return nullptr;
    const QPointF p = point - textOrigin();
    for (QTextBlock block = document_->begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        const QPointF at = layout->position();
        for (int l = 0; l < layout->lineCount(); ++l) {
            const QTextLine line = layout->lineAt(l);
            const QRectF rect = line.rect().translated(at);
            // The lower edge is excluded, so a point on the border of two adjoining lines belongs
            // to the lower one.
            if (p.y() < rect.top() || p.y() >= rect.bottom())
                continue;
            // The empty space beside a line's text hits nothing, such as the area right of a
            // paragraph's short last line.
            if (p.x() < at.x() + line.x() || p.x() > at.x() + line.x() + line.naturalTextWidth())
                return nullptr;
            // CursorOnCharacter yields the character under the point; the default mode would round
            // to the nearest gap and pick the next character in the right half of a letter. The
            // clamp keeps a point at the line's end on its last character.
            const int offset = line.xToCursor(p.x() - at.x(), QTextLine::CursorOnCharacter);
            const int position = block.position() + std::clamp(offset, line.textStart(),
                                                                line.textStart() + line.textLength() - 1);
            for (const auto& range : ranges_) {
                if (position >= range.start && position < range.end)
                    return &range;
            }
            return nullptr;
        }
    }
    return nullptr;
}

int VerseRun::markerIndexAt(const QPointF& point) const
{
    const Range* range = rangeAt(point);
    return range && range->part == Part::Marker ? range->verseIndex : -1;
}

int VerseRun::verseIndexAt(const QPointF& point) const
{
    const Range* range = rangeAt(point);
    // The marker is ruled out before list mode is considered, so a tap on it opens references and
    // does not toggle the verse as well.
    if (range && range->part == Part::Marker)
        return -1;
    // In list mode the run shows one verse, so a hit is index 0, including on its title, number
    // and margins.
    if (listMode_)
        return verses_.isEmpty() || !contains(point) ? -1 : 0;
    if (range && (range->part == Part::Leading || range->part == Part::Content))
        return range->verseIndex;
    // In paragraph mode the title, the numbers and empty space do not toggle anything.
    return -1;
}

void VerseRun::mousePressEvent(QMouseEvent* event)
{
    // At most one of the two pressed indices is set. With neither, the event is ignored so that an
    // item below can take the press.
    pressedMarker_ = markerIndexAt(event->position());
    pressedVerse_ = pressedMarker_ < 0 ? verseIndexAt(event->position()) : -1;
    if (pressedMarker_ < 0 && pressedVerse_ < 0)
        event->ignore();
}

void VerseRun::mouseReleaseEvent(QMouseEvent* event)
{
    const int marker = markerIndexAt(event->position());
    const int verse = verseIndexAt(event->position());
    // A tap counts only if it is released on the target it was pressed on. The index used for the
    // lookup comes from the release point, so it fits the current verses even if the run was
    // rebuilt in between.
    if (pressedMarker_ >= 0 && marker == pressedMarker_)
        emit referenceTapped(verses_.at(marker));
    else if (pressedVerse_ >= 0 && verse == pressedVerse_)
        emit verseTapped(verses_.at(verse).verse);
    pressedMarker_ = -1;
    pressedVerse_ = -1;
}

void VerseRun::hoverMoveEvent(QHoverEvent* event)
{
    const QPointF at = event->position();
    if (markerIndexAt(at) >= 0 || verseIndexAt(at) >= 0)
        setCursor(Qt::PointingHandCursor);
    else
        unsetCursor();
}

// The single place that changes the focused index, so the signals and the repaint of the ring go
// together. Callers pass an index in range or -1.
void VerseRun::setFocusedVerse(int index)
{
    if (focusedVerse_ == index)
        return;
    focusedVerse_ = index;
    emit focusedVerseChanged();
    emit spokenTextChanged();
    update();
}

QString VerseRun::spokenText() const
{
    if (focusedVerse_ < 0 || focusedVerse_ >= verses_.size())
        return title_;
    const ScriptureVerse& verse = verses_.at(focusedVerse_);
    return verse.verse + u' ' + verse.text.trimmed();
}

void VerseRun::keyPressEvent(QKeyEvent* event)
{
    if (focusedVerse_ < 0 || focusedVerse_ >= verses_.size()) {
        event->ignore();
        return;
    }
    const ScriptureVerse& verse = verses_.at(focusedVerse_);
    switch (event->key()) {
    case Qt::Key_Left:
    case Qt::Key_Right: {
        const int next = focusedVerse_ + (event->key() == Qt::Key_Right ? 1 : -1);
        // At either end of the run, or with a modifier held, the key is passed on unhandled; on
        // the last of five verses, Right gives 5 and is ignored.
        if (next < 0 || next >= verses_.size() || event->modifiers() != Qt::NoModifier) {
            event->ignore();
            return;
        }
        setFocusedVerse(next);
        return;
    }
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Ctrl+Enter never toggles the verse: without cross-references the key is passed on
        // instead.
        if (event->modifiers() & Qt::ControlModifier) {
            if (verse_text::hasReferences(verse.referenceText()))
                emit referenceTapped(verse);
            else
                event->ignore();
            return;
        }
        emit verseTapped(verse.verse);
        return;
    case Qt::Key_Space:
        emit verseTapped(verse.verse);
        return;
    default:
        event->ignore();
    }
}

void VerseRun::focusInEvent(QFocusEvent* event)
{
    QQuickPaintedItem::focusInEvent(event);
    // Tabbing backwards enters at the last verse, other ways in at the first. A verse focused
    // earlier is kept, so returning to the run resumes there.
    if (focusedVerse_ < 0 && !verses_.isEmpty())
        setFocusedVerse(event->reason() == Qt::BacktabFocusReason ? int(verses_.size()) - 1 : 0);
    // Needed even when the index did not change, since the ring is drawn only while the item has
    // the focus.
    update();
}

// The focused index stays as it is; only the ring goes away with the repaint.
void VerseRun::focusOutEvent(QFocusEvent* event)
{
    QQuickPaintedItem::focusOutEvent(event);
    update();
}

#include "verse_run.moc"
