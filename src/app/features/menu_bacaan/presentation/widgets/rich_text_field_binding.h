#pragma once

#include "features/menu_bacaan/presentation/widgets/html_text_editing_controller.h"

#include <QColor>
#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QtQml/qqmlregistration.h>

class QTextDocument;
class ProloguePainter;

// Ties a plain-text TextArea to an HtmlTextEditingController.
//
// When both are given, the controller's text (its line breaks made "\n"
// first, styles kept in place) becomes the field's document, painted, in one
// edit (laid out once). From then on each edit of the document reaches
// `setValue` with the new text and the selection after the edit, before
// anything renders; the field's selection follows into the controller; and
// the controller's styles are painted as extra formats of the blocks in the
// readable colours of `surface`: the edited blocks after an edit, the
// restyled stretch after a toggle or colour, the whole text when the surface
// changes; a block whose formats stay is not laid out again.
//
// The text is read from the document with its no-break spaces intact
// (TextArea.text turns them into spaces); block separators read as "\n".
class RichTextFieldBinding : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HtmlTextEditingController* controller READ controller WRITE setController NOTIFY controllerChanged)
    Q_PROPERTY(QQuickTextDocument* document READ document WRITE setDocument NOTIFY documentChanged)
    // The TextArea itself, whose selection the controller follows.
    Q_PROPERTY(QObject* editor READ editor WRITE setEditor NOTIFY editorChanged)
    Q_PROPERTY(QColor surface READ surface WRITE setSurface NOTIFY surfaceChanged)
    Q_PROPERTY(qreal lineHeight READ lineHeight CONSTANT)
public:
    // The line height of the field, in percent of the font's.
    static constexpr qreal kLineHeightPercent = 140;

    explicit RichTextFieldBinding(QObject* parent = nullptr);
    ~RichTextFieldBinding() override;

    HtmlTextEditingController* controller() const { return controller_; }
    void setController(HtmlTextEditingController* controller);
    QQuickTextDocument* document() const { return document_; }
    void setDocument(QQuickTextDocument* document);
    QObject* editor() const { return editor_; }
    void setEditor(QObject* editor);
    QColor surface() const { return surface_; }
    qreal lineHeight() const { return kLineHeightPercent / 100; }
    void setSurface(const QColor& surface);

    // The text of a document as the controller keeps it.
    static QString textOf(const QTextDocument& document);

signals:
    void controllerChanged();
    void documentChanged();
    void editorChanged();
    void surfaceChanged();

private slots:
    void followSelection();

private:
    void attach();
    void detach();
    void onContentsChange(int position, int removed, int added);
    void onControllerChanged();
    // The editor's selection as (base, extent); none without an editor.
    bool editorSelection(int& base, int& extent) const;

    QPointer<HtmlTextEditingController> controller_;
    QPointer<QQuickTextDocument> document_;
    QPointer<QObject> editor_;
    QColor surface_ = Qt::white;
    QPointer<QTextDocument> attached_;
    QPointer<ProloguePainter> painter_;
    QList<QMetaObject::Connection> connections_;
    quint64 paintedRestyles_ = 0;
    bool loading_ = false;
};
