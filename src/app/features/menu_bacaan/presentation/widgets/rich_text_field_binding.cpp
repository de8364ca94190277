#include "rich_text_field_binding.h"

#include "html_text_editing_controller.h"

#include <QMetaMethod>
#include <QMetaProperty>
#include <QQuickTextDocument>
#include <QTextLayout>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>

// Paints the controller's styles over the blocks of the document, as extra
// formats of each block's layout (the document's own text stays plain). A
// block is laid out again only when its painted formats change.
class ProloguePainter : public QObject
{
public:
    ProloguePainter(QTextDocument* document, HtmlTextEditingController* controller, QColor surface)
        : QObject(document), document_(document), controller_(controller), surface_(surface)
    {
        // The blocks an edit touched, after the edit has reached the controller.
        connect(document, &QTextDocument::contentsChange, this, [this](int position, int, int added) {
            if (!painting_)
                repaint(position, position + added);
        });
    }

    void setSurface(const QColor& surface) { surface_ = surface; }

    // Repaints the blocks that hold the code units from `from` up to `to`.
    void repaint(qsizetype from, qsizetype to)
    {
        if (!document_)
            return;
        painting_ = true;
        QTextBlock block = document_->findBlock(int(from));
        while (block.isValid() && block.position() <= to) {
            const QList<QTextLayout::FormatRange> ranges = rangesOf(block);
            if (ranges != block.layout()->formats()) {
                block.layout()->setFormats(ranges);
                document_->markContentsDirty(block.position(), block.length());
            }
            block = block.next();
        }
        painting_ = false;
    }

    void repaintAll()
    {
        if (document_)
            repaint(0, document_->characterCount());
    }

    // Paints every block without asking for its layout, for a document whose
    // whole text is being set inside an open edit: the edit's end lays the
    // document out once, with these formats.
    void paintInEdit()
    {
        if (!document_)
            return;
        for (QTextBlock block = document_->begin(); block.isValid(); block = block.next())
            block.layout()->setFormats(rangesOf(block));
    }

private:
    QList<QTextLayout::FormatRange> rangesOf(const QTextBlock& block) const
    {
        QList<QTextLayout::FormatRange> ranges;
        const int length = block.length() - 1;  // without the block separator
        if (!controller_ || length <= 0)
            return ranges;
        const qsizetype start = block.position();
        int offset = 0;
        for (const HtmlTextEditingController::StyledRun& run : controller_->buildTextSpan(surface_, start, start + length)) {
            const int runLength = int(run.text.size());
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
                ranges.append({offset, runLength, format});
            }
            offset += runLength;
        }
        return ranges;
    }

    QPointer<QTextDocument> document_;
    QPointer<HtmlTextEditingController> controller_;
    QColor surface_;
    bool painting_ = false;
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
        painter_->repaintAll();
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
    paintedRestyles_ = controller_->restyleCount();
    // Before the painter: the styles follow an edit before its blocks are painted.
    connections_ << connect(doc, &QTextDocument::contentsChange, this, &RichTextFieldBinding::onContentsChange);
    painter_ = new ProloguePainter(doc, controller_, surface_);
    // The text, its line height of 1.4 and its styles go in as one edit, so
    // the field lays the document out once. A new block takes the format of
    // the one it splits.
    loading_ = true;
    QTextCursor all(doc);
    all.beginEditBlock();
    if (textOf(*doc) != controller_->text()) {
        all.select(QTextCursor::Document);
        all.insertText(controller_->text());
    }
    all.select(QTextCursor::Document);
    QTextBlockFormat spacing;
    spacing.setLineHeight(kLineHeightPercent, QTextBlockFormat::ProportionalHeight);
    all.mergeBlockFormat(spacing);
    painter_->paintInEdit();
    all.endEditBlock();
    doc->clearUndoRedoStacks();
    loading_ = false;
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
    followSelection();
}

void RichTextFieldBinding::detach()
{
    for (const QMetaObject::Connection& connection : std::as_const(connections_))
        disconnect(connection);
    connections_.clear();
    delete painter_.data();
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
