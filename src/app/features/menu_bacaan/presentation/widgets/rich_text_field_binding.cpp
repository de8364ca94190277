#include "rich_text_field_binding.h"

#include "html_text_editing_controller.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QQuickTextDocument>
#include <QSyntaxHighlighter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// Paints the controller's styles over the blocks of the document.
class ProloguePainter : public QSyntaxHighlighter
{
public:
    ProloguePainter(QTextDocument* document, HtmlTextEditingController* controller, QColor surface)
        : QSyntaxHighlighter(document), controller_(controller), surface_(surface)
    {
    }

    void setSurface(const QColor& surface) { surface_ = surface; }

    // Repaints the blocks that hold the code units from `from` up to `to`.
    void repaint(qsizetype from, qsizetype to)
    {
        QTextDocument* doc = document();
        if (!doc)
            return;
        QTextBlock block = doc->findBlock(int(from));
        while (block.isValid() && block.position() <= to) {
            rehighlightBlock(block);
            block = block.next();
        }
    }

protected:
    void highlightBlock(const QString& text) override
    {
        if (!controller_ || text.isEmpty())
            return;
        const qsizetype start = currentBlock().position();
        const auto runs = controller_->buildTextSpan(surface_, start, start + text.size());
        int offset = 0;
        for (const HtmlTextEditingController::StyledRun& run : runs) {
            const int length = int(run.text.size());
            if (run.bold || run.italic || run.underline || run.color) {
                QTextCharFormat format;
                if (run.bold)
                    format.setFontWeight(HtmlTextEditingController::kBoldWeight);
                if (run.italic)
                    format.setFontItalic(true);
                if (run.underline)
                    format.setFontUnderline(true);
                if (run.color)
                    format.setForeground(*run.color);
                setFormat(offset, length, format);
            }
            offset += length;
        }
    }

private:
    QPointer<HtmlTextEditingController> controller_;
    QColor surface_;
};

RichTextFieldBinding::RichTextFieldBinding(QObject* parent) : QObject(parent) {}

RichTextFieldBinding::~RichTextFieldBinding()
{
    detach();
}

void RichTextFieldBinding::setController(HtmlTextEditingController* controller)
{
    if (controller_ == controller)
        return;
    detach();
    controller_ = controller;
    emit controllerChanged();
    attach();
}

void RichTextFieldBinding::setDocument(QQuickTextDocument* document)
{
    if (document_ == document)
        return;
    detach();
    document_ = document;
    emit documentChanged();
    attach();
}

void RichTextFieldBinding::setEditor(QObject* editor)
{
    if (editor_ == editor)
        return;
    detach();
    editor_ = editor;
    emit editorChanged();
    attach();
}

void RichTextFieldBinding::setSurface(const QColor& surface)
{
    if (surface_ == surface)
        return;
    surface_ = surface;
    emit surfaceChanged();
    if (painter_) {
        painter_->setSurface(surface_);
        painter_->rehighlight();
    }
}

QString RichTextFieldBinding::textOf(const QTextDocument& document)
{
    QString text = document.toRawText();
    text.replace(QChar::ParagraphSeparator, u'\n');
    return text;
}

void RichTextFieldBinding::attach()
{
    if (!controller_ || !document_ || !document_->textDocument())
        return;
    QTextDocument* doc = document_->textDocument();
    attached_ = doc;
    controller_->normalizeLineBreaks();
    loading_ = true;
    if (textOf(*doc) != controller_->text())
        doc->setPlainText(controller_->text());
    // Line height 1.4; a new block takes the format of the one it splits.
    QTextCursor all(doc);
    all.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(kLineHeightPercent, QTextBlockFormat::ProportionalHeight);
    all.mergeBlockFormat(spacing);
    doc->clearUndoRedoStacks();
    loading_ = false;
    // Before the painter: the styles follow an edit before its blocks are painted.
    connections_ << connect(doc, &QTextDocument::contentsChange, this, &RichTextFieldBinding::onContentsChange);
    connections_ << connect(controller_, &HtmlTextEditingController::changed, this,
                            &RichTextFieldBinding::onControllerChanged);
    if (editor_) {
        const QMetaObject* meta = editor_->metaObject();
        const QMetaMethod follow = metaObject()->method(metaObject()->indexOfMethod("followSelection()"));
        for (const char* name : {"selectionStart", "selectionEnd", "cursorPosition"}) {
            const QMetaProperty property = meta->property(meta->indexOfProperty(name));
            if (property.hasNotifySignal())
                connections_ << connect(editor_, property.notifySignal(), this, follow);
        }
    }
    paintedRestyles_ = controller_->restyleCount();
    painter_ = new ProloguePainter(doc, controller_, surface_);
    followSelection();
}

void RichTextFieldBinding::detach()
{
    for (const QMetaObject::Connection& connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
    if (painter_) {
        painter_->setDocument(nullptr);
        delete painter_.data();
    }
    attached_ = nullptr;
}

bool RichTextFieldBinding::editorSelection(int& base, int& extent) const
{
    if (!editor_)
        return false;
    const int start = editor_->property("selectionStart").toInt();
    const int end = editor_->property("selectionEnd").toInt();
    const int cursor = editor_->property("cursorPosition").toInt();
    extent = cursor;
    base = cursor == start ? end : start;
    return true;
}

void RichTextFieldBinding::onContentsChange(int position, int removed, int added)
{
    Q_UNUSED(removed);
    if (loading_ || !controller_ || !attached_)
        return;
    const QString text = textOf(*attached_);
    if (text == controller_->text())
        return;
    int base = 0, extent = 0;
    if (!editorSelection(base, extent)) {
        base = extent = std::min(position + added, int(text.size()));
    }
    controller_->setValue(text, base, extent);
}

void RichTextFieldBinding::followSelection()
{
    int base = 0, extent = 0;
    if (!controller_ || !attached_ || !editorSelection(base, extent))
        return;
    if (textOf(*attached_) != controller_->text())
        return; // the edit itself brings the selection
    controller_->setSelection(base, extent);
}

void RichTextFieldBinding::onControllerChanged()
{
    if (!controller_ || !painter_ || controller_->restyleCount() == paintedRestyles_)
        return;
    paintedRestyles_ = controller_->restyleCount();
    const auto [from, to] = controller_->lastRestyled();
    painter_->repaint(from, to);
}
