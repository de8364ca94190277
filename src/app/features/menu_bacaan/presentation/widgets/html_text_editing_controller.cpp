/*
 * Keeps a text, its selection and one style per character in step while the text is edited,
 * restyled and read from or written to prologue HTML. An edit goes through setValue, which stores
 * the new state and lets notifyListeners fit the styles to the new length before changed() goes
 * out. The toggles and changeColor alter the style list in place, record the range through
 * restyled and notify the same way. buildTextSpan then cuts the text into runs for display.
 */
#include "features/menu_bacaan/presentation/widgets/html_text_editing_controller.h"

#include "core/theme/readable_html_styles.h"

HtmlTextEditingController::HtmlTextEditingController(const QString& html, QObject* parent) : QObject(parent)
{
    if (!html.isEmpty()) {
        StyledText parsed = parseHtml(html);
        text_ = std::move(parsed.text);
        styles_ = std::move(parsed.styles);
    }
    // The loaded text counts as already followed, so the first edit is measured from its length
    // and not from zero.
    previousText_ = text_;
}

QVariantMap HtmlTextEditingController::toolbarTexts()
{
    return {{QStringLiteral("bold"), QStringLiteral("Bold")},
            {QStringLiteral("italic"), QStringLiteral("Italic")},
            {QStringLiteral("underline"), QStringLiteral("Underline")},
            {QStringLiteral("color"), QStringLiteral("Pilih Warna")}};
}

StyledText HtmlTextEditingController::parseHtml(const QString& html)
{
    return prologue_html::parse(html);
}

QString HtmlTextEditingController::toHtml() const
{
    return prologue_html::write(text_, styles_);
}

void HtmlTextEditingController::setValue(const QString& text, int selectionBase, int selectionExtent)
{
    if (text == text_ && selectionBase == selectionBase_ && selectionExtent == selectionExtent_)
        return;
    // Text and selection are both stored before notifying, because onTextChanged places inserted
    // or removed styles by the new selection start.
    text_ = text;
    selectionBase_ = selectionBase;
    selectionExtent_ = selectionExtent;
    notifyListeners();
}

void HtmlTextEditingController::setText(const QString& text)
{
    setValue(text, -1, -1);
}

void HtmlTextEditingController::setSelection(int base, int extent)
{
    setValue(text_, base, extent);
}

bool HtmlTextEditingController::selectionRange(qsizetype& start, qsizetype& end) const
{
    start = selectionStart();
    end = selectionEnd();
    // The start is the smaller end, so -1 on either side means no selection. Base 5 with extent 2
    // gives 2 to 5.
    return start >= 0 && start != end;
}

void HtmlTextEditingController::toggle(bool CharStyle::*flag)
{
    qsizetype start = 0, end = 0;
    if (!selectionRange(start, end))
        return;
    const qsizetype last = std::min(end, styles_.size());
    // A mixed selection is set as a whole and only a fully set one is cleared: true, false, true
    // becomes all true, and a second toggle makes all false.
    bool allSet = true;
    for (qsizetype i = start; i < last; ++i)
        allSet = allSet && styles_[i].*flag;
    for (qsizetype i = start; i < last; ++i)
        styles_[i].*flag = !allSet;
    // The count must rise before changed() goes out, since RichTextFieldBinding repaints only when
    // it differs from the last count it painted.
    restyled(start, end);
    notifyListeners();
}

void HtmlTextEditingController::toggleBold()
{
    toggle(&CharStyle::bold);
}

void HtmlTextEditingController::toggleItalic()
{
    toggle(&CharStyle::italic);
}

void HtmlTextEditingController::toggleUnderline()
{
    toggle(&CharStyle::underline);
}

void HtmlTextEditingController::changeColor(std::optional<QColor> color)
{
    qsizetype start = 0, end = 0;
    if (!selectionRange(start, end))
        return;
    const std::optional<QRgb> value = color ? std::optional<QRgb>(color->rgba()) : std::nullopt;
    for (qsizetype i = start; i < std::min(end, styles_.size()); ++i)
        styles_[i].color = value;
    restyled(start, end);
    notifyListeners();
}

QList<HtmlTextEditingController::StyledRun> HtmlTextEditingController::buildTextSpan(const QColor& surface) const
{
    if (text_.isEmpty())
        return {StyledRun{}};
    return buildTextSpan(surface, 0, text_.size());
}

QList<HtmlTextEditingController::StyledRun> HtmlTextEditingController::buildTextSpan(const QColor& surface,
                                                                                   qsizetype from, qsizetype to) const
{
    from = std::clamp<qsizetype>(from, 0, text_.size());
    // Clamping against the clamped start turns a reversed range into an empty one: 5 to 2 in a
    // text of 4 becomes 4 to 4.
    to = std::clamp<qsizetype>(to, from, text_.size());
    QList<StyledRun> runs;
    if (from == to)
        return runs;
    const CharStyle plain;
    const auto styleAt = [&](qsizetype i) -> const CharStyle& { return i < styles_.size() ? styles_[i] : plain; };
    qsizetype runStart = from;
    const CharStyle* current = &styleAt(from);
    // Reads runStart and current, so it has to be called before those two move on. The runs leave
    // no gaps, which ProloguePainter relies on when it adds up their lengths as offsets.
    const auto flush = [&](qsizetype end) {
        StyledRun run{text_.mid(runStart, end - runStart), current->bold, current->italic, current->underline, {}};
        if (current->color)
            run.color = displayColor(*current->color, surface);
        runs.append(std::move(run));
    };
    for (qsizetype i = from + 1; i < to; ++i) {
        const CharStyle& style = styleAt(i);
        if (style != *current) {
            flush(i);
            runStart = i;
            current = &style;
        }
    }
    flush(to);
    return runs;
}

QColor HtmlTextEditingController::displayColor(QRgb stored, const QColor& surface) const
{
    // The cached colours hold for one surface only, so a different surface empties the cache.
    if (cacheSurface_ != surface.rgba()) {
        displayColors_.clear();
        cacheSurface_ = surface.rgba();
    }
    auto found = displayColors_.constFind(stored);
    if (found == displayColors_.cend())
        found = displayColors_.insert(stored,
                                      readable_html_styles::readableTextColor(QColor::fromRgba(stored), surface));
    return *found;
}

void HtmlTextEditingController::normalizeLineBreaks()
{
    QString text;
    QList<CharStyle> styles;
    text.reserve(text_.size());
    styles.reserve(text_.size());
    bool changedAny = false;
    for (qsizetype i = 0; i < text_.size(); ++i) {
        const QChar c = text_.at(i);
        const CharStyle style = i < styles_.size() ? styles_.at(i) : CharStyle{};
        if (c == u'\r' || c == QChar::ParagraphSeparator) {
            changedAny = true;
            text.append(u'\n');
            styles.append(style);
            // The "\n" of a "\r\n" pair is skipped together with its style, so "a\r\nb" shrinks
            // from four units to three in both lists.
            if (c == u'\r' && i + 1 < text_.size() && text_.at(i + 1) == u'\n')
                ++i;
            continue;
        }
        text.append(c);
        styles.append(style);
    }
    if (!changedAny)
        return;
    text_ = std::move(text);
    styles_ = std::move(styles);
    // Marks the new text as followed. Otherwise the next notification would take the shorter
    // length for a deletion and remove styles again.
    previousText_ = text_;
    const auto clamp = [this](int position) { return position < 0 ? position : std::min<int>(position, int(text_.size())); };
    selectionBase_ = clamp(selectionBase_);
    selectionExtent_ = clamp(selectionExtent_);
    restyled(0, text_.size());
    emit changed();
}

void HtmlTextEditingController::restyled(qsizetype start, qsizetype end)
{
    ++restyleCount_;
    lastRestyled_ = {start, end};
}

void HtmlTextEditingController::notifyListeners()
{
    onTextChanged();
    emit changed();
}

void HtmlTextEditingController::onTextChanged()
{
    if (text_ == previousText_)
        return;
    // Needs the old length, so previousText_ is replaced only afterwards. An edit that keeps the
    // length leaves each style at its position.
    prologue_html::followEdit(styles_, previousText_.size(), text_.size(), selectionStart());
    previousText_ = text_;
}
