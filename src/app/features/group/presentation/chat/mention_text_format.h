#pragma once

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <QQuickTextDocument>

// Fills a read-only TextEdit's document with a message as plain text and
// styles its mention and search-hit runs by character formats: the message
// is never read as markup.
//
//     TextEdit { id: edit; readOnly: true; textFormat: TextEdit.PlainText }
//     MentionTextFormat { document: edit.textDocument; content: …; mentionNames: …; highlight: … }
class MentionTextFormat : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    Q_INTERFACES(QQmlParserStatus)
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY changed)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY changed)
    Q_PROPERTY(QStringList mentionNames READ mentionNames WRITE setMentionNames NOTIFY changed)
    Q_PROPERTY(QString highlight READ highlight WRITE setHighlight NOTIFY changed)
    Q_PROPERTY(QColor mentionColor READ mentionColor WRITE setMentionColor NOTIFY changed)
public:
    explicit MentionTextFormat(QObject* parent = nullptr);
    ~MentionTextFormat() override;

    QQuickTextDocument* document() const { return document_; }
    void setDocument(QQuickTextDocument* document);
    const QString& content() const { return content_; }
    void setContent(const QString& content);
    const QStringList& mentionNames() const { return mentionNames_; }
    void setMentionNames(const QStringList& names);
    const QString& highlight() const { return highlight_; }
    void setHighlight(const QString& highlight);
    const QColor& mentionColor() const { return mentionColor_; }
    void setMentionColor(const QColor& color);

    // The document is filled once the properties of its creation are all
    // set, not again for each of them.
    void classBegin() override;
    void componentComplete() override;

signals:
    void changed();

private:
    void apply();

    QPointer<QQuickTextDocument> document_;
    QString content_;
    QStringList mentionNames_;
    QString highlight_;
    QColor mentionColor_;
    bool creating_ = false;
};
