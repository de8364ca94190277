/*
 * Keeps a text document in step with a message and with the names and search text to be marked in
 * it. A setter that receives a new value stores it, calls apply() and emits changed; an equal
 * value ends there, so the document is not refilled for nothing. apply() writes the text first and
 * then formats the runs, whose positions count from the start of that text.
 */
#include "mention_text_format.h"

#include "chat_mention_widgets.h"

#include <QQuickTextDocument>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>

MentionTextFormat::MentionTextFormat(QObject* parent) : QObject(parent) {}

MentionTextFormat::~MentionTextFormat() = default;

void MentionTextFormat::setDocument(QQuickTextDocument* document)
{
    if (document_ == document)
        return;
    document_ = document;
    apply();
    emit changed();
}

void MentionTextFormat::setContent(const QString& content)
{
    if (content_ == content)
        return;
    content_ = content;
    apply();
    emit changed();
}

void MentionTextFormat::setMentionNames(const QStringList& names)
{
    if (mentionNames_ == names)
        return;
    mentionNames_ = names;
    apply();
    emit changed();
}

void MentionTextFormat::setHighlight(const QString& highlight)
{
    if (highlight_ == highlight)
        return;
    highlight_ = highlight;
    apply();
    emit changed();
}

void MentionTextFormat::setMentionColor(const QColor& color)
{
    if (mentionColor_ == color)
        return;
    mentionColor_ = color;
    apply();
    emit changed();
}

void MentionTextFormat::classBegin()
{
    creating_ = true;
}

void MentionTextFormat::componentComplete()
{
    creating_ = false;
    apply();
}

void MentionTextFormat::apply()
{
    // The document may be destroyed before this object; document_ is a QPointer and then reads as
    // null.
    if (creating_ || !document_ || !document_->textDocument())
        return;
    QTextDocument* document = document_->textDocument();
    document->setPlainText(content_);
    const QList<chat_mention_widgets::TextRun> runs =
        chat_mention_widgets::runs(content_, mentionNames_, highlight_);
    if (runs.isEmpty())
        return;
    QTextCursor cursor(document);
    cursor.beginEditBlock();
    for (const auto& run : runs) {
        if (!run.mention && !run.hit)
            continue;
        QTextCharFormat format;
        if (run.mention) {
            format.setFontWeight(QFont::Bold);
            format.setForeground(mentionColor_);
        }
        if (run.hit) {
            // Set after the mention colour, so a run that is both keeps its bold weight but takes
            // the hit's text colour.
            format.setForeground(QColor::fromRgba(chat_mention_widgets::hitText));
            format.setBackground(QColor::fromRgba(chat_mention_widgets::hitBackground));
        }
        cursor.setPosition(run.start);
        // KeepAnchor selects from start up to the new position: start 4 and length 3 cover
        // characters 4, 5 and 6.
        cursor.setPosition(run.start + run.length, QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(format);
    }
    cursor.endEditBlock();
}
