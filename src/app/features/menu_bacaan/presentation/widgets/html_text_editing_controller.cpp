#include "features/menu_bacaan/presentation/widgets/html_text_editing_controller.h"

#include "core/theme/readable_html_styles.h"

HtmlTextEditingController::HtmlTextEditingController(const QString& html, QObject* parent) : QObject(parent)
{
    if (!html.isEmpty()) {
        StyledText parsed = parseHtml(html);
        text_ = std::move(parsed.text);
        styles_ = std::move(parsed.styles);
    }
    previousText_ = text_;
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
    return start >= 0 && start != end;
}

void HtmlTextEditingController::toggle(bool CharStyle::*flag)
{
    qsizetype start = 0, end = 0;
    if (!selectionRange(start, end))
        return;
    const qsizetype last = std::min(end, styles_.size());
    bool allSet = true;
    for (qsizetype i = start; i < last; ++i)
        allSet = allSet && styles_[i].*flag;
    for (qsizetype i = start; i < last; ++i)
        styles_[i].*flag = !allSet;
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
    notifyListeners();
}

QList<HtmlTextEditingController::StyledRun> HtmlTextEditingController::buildTextSpan(const QColor& surface) const
{
    if (text_.isEmpty())
        return {StyledRun{}};
    QList<StyledRun> runs;
    CharStyle current;
    qsizetype runStart = 0;
    const auto styleAt = [this](qsizetype i) { return i < styles_.size() ? styles_[i] : CharStyle{}; };
    const auto flush = [&](qsizetype end) {
        StyledRun run{text_.mid(runStart, end - runStart), current.bold, current.italic, current.underline, {}};
        if (current.color)
            run.color = readable_html_styles::readableTextColor(QColor::fromRgba(*current.color), surface);
        runs.append(std::move(run));
    };
    current = styleAt(0);
    for (qsizetype i = 1; i < text_.size(); ++i) {
        const CharStyle style = styleAt(i);
        if (style != current) {
            flush(i);
            runStart = i;
            current = style;
        }
    }
    flush(text_.size());
    return runs;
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
    prologue_html::followEdit(styles_, previousText_.size(), text_.size(), selectionStart());
    previousText_ = text_;
}
