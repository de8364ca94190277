#pragma once

#include "features/alkitab/data/models/archive_models.h"
#include "features/alkitab/data/models/scripture_models.h"

#include <QColor>
#include <QList>
#include <QQuickPaintedItem>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <memory>

class QTextDocument;
class VerseMarkerObject;

// A run of verses laid out as text: in paragraph mode one flowing paragraph
// under an optional title, in list mode one verse (with its heading as the
// title). Raised small verse numbers, highlight fills with readable text,
// dashed underlines under selected verses and a marker before verses that
// carry cross-references. The text goes in as plain text into a
// QTextDocument of char formats; a map from character ranges to verses
// answers taps. It knows the verses, highlights and selection it is given,
// nothing of the page it stands on.
//
// With the keyboard focus one verse is the focused one, ringed: Left and
// Right move it within the run, Space and Enter toggle it as a tap does,
// Ctrl+Enter opens its cross-references. Up and Down (and Left/Right past
// the run's ends) are left to the list around the run.
class VerseRun : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QList<ScriptureVerse> verses READ verses WRITE setVerses NOTIFY contentChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY contentChanged)
    Q_PROPERTY(bool listMode READ listMode WRITE setListMode NOTIFY contentChanged)
    Q_PROPERTY(QString fontFamily READ fontFamily WRITE setFontFamily NOTIFY contentChanged)
    Q_PROPERTY(double fontSize READ fontSize WRITE setFontSize NOTIFY contentChanged)
    Q_PROPERTY(QColor textColor READ textColor WRITE setTextColor NOTIFY contentChanged)
    Q_PROPERTY(QList<UserHighlight> highlights READ highlights WRITE setHighlights NOTIFY contentChanged)
    Q_PROPERTY(int bookId READ bookId WRITE setBookId NOTIFY contentChanged)
    Q_PROPERTY(QString chapter READ chapter WRITE setChapter NOTIFY contentChanged)
    Q_PROPERTY(QStringList selectedVerses READ selectedVerses WRITE setSelectedVerses NOTIFY contentChanged)
    Q_PROPERTY(QColor markerColor READ markerColor WRITE setMarkerColor NOTIFY contentChanged)
    Q_PROPERTY(QColor markerFill READ markerFill WRITE setMarkerFill NOTIFY contentChanged)
    // For a page other than the reader: the text on a highlight in the
    // fill's own on-colour instead of the text colour made readable on it,
    // the selection's underline in one colour (invalid: the verse's text
    // colour at 70 %), and the space above a paragraph's title.
    Q_PROPERTY(bool textOnFill READ textOnFill WRITE setTextOnFill NOTIFY contentChanged)
    Q_PROPERTY(QColor selectionColor READ selectionColor WRITE setSelectionColor NOTIFY contentChanged)
    Q_PROPERTY(double titleSpaceAbove READ titleSpaceAbove WRITE setTitleSpaceAbove NOTIFY contentChanged)
    // False while the run lies outside its list's viewport (a run the list
    // keeps built ahead of scrolling): its text stays laid out, its drawing
    // waits until it comes into view. True by default.
    Q_PROPERTY(bool inView READ inView WRITE setInView NOTIFY inViewChanged)
    Q_PROPERTY(QString plainText READ plainText NOTIFY laidOut)
    Q_PROPERTY(int focusedVerse READ focusedVerse NOTIFY focusedVerseChanged)
    // What a screen reader says for the run: the focused verse's number and
    // text, else the title.
    Q_PROPERTY(QString spokenText READ spokenText NOTIFY spokenTextChanged)
public:
    // What a character range of the text is.
    enum class Part { Title, Leading, Number, Marker, Content, Gap };
    struct Range
    {
        int start = 0;
        int end = 0;  // one past the last character
        int verseIndex = -1;  // into verses(); -1 for the title
        Part part = Part::Content;
    };
    // Char-format properties that name a range's verse and part.
    enum FormatProperty { VerseProperty = 0x100100, PartProperty, SelectedProperty };
    static constexpr int markerObjectType = 0x1A1A;  // QTextFormat::UserObject + n

    static constexpr double lineHeight = 1.6;
    static constexpr double numberScale = 0.6;
    static constexpr double numberRaise = 6;
    static constexpr double numberGap = 4;
    static constexpr double markerIcon = 13;
    static constexpr double markerPadding = 3;
    static constexpr double markerGap = 6;
    static constexpr int markerFillAlpha = 31;

    explicit VerseRun(QQuickItem* parent = nullptr);
    ~VerseRun() override;

    const QList<ScriptureVerse>& verses() const { return verses_; }
    void setVerses(const QList<ScriptureVerse>& verses);
    const QString& title() const { return title_; }
    void setTitle(const QString& title);
    bool listMode() const { return listMode_; }
    void setListMode(bool listMode);
    const QString& fontFamily() const { return fontFamily_; }
    void setFontFamily(const QString& family);
    double fontSize() const { return fontSize_; }
    void setFontSize(double size);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor& color);
    const QList<UserHighlight>& highlights() const { return highlights_; }
    void setHighlights(const QList<UserHighlight>& highlights);
    int bookId() const { return bookId_; }
    void setBookId(int bookId);
    const QString& chapter() const { return chapter_; }
    void setChapter(const QString& chapter);
    const QStringList& selectedVerses() const { return selected_; }
    void setSelectedVerses(const QStringList& verses);
    QColor markerColor() const { return markerColor_; }
    void setMarkerColor(const QColor& color);
    QColor markerFill() const { return markerFill_; }
    void setMarkerFill(const QColor& color);
    bool textOnFill() const { return textOnFill_; }
    void setTextOnFill(bool onFill);
    QColor selectionColor() const { return selectionColor_; }
    void setSelectionColor(const QColor& color);
    double titleSpaceAbove() const { return titleSpaceAbove_; }
    void setTitleSpaceAbove(double space);
    bool inView() const { return inView_; }
    void setInView(bool inView);
    // True while a drawing is owed: asked for while out of view.
    bool paintPending() const { return paintPending_; }

    // The laid-out text (tests inspect its formats and ranges).
    const QTextDocument* document() const { return document_.get(); }
    const QList<Range>& ranges() const { return ranges_; }
    QString plainText() const;
    // Margins around the text: 20 beside it, 4 (paragraph) or 6 (list) above
    // and below.
    QPointF textOrigin() const;

    // The verse a tap at `point` (item coordinates) toggles, or -1: the
    // leading blank and the content of a verse; in list mode anywhere on
    // the item except the marker.
    Q_INVOKABLE int verseIndexAt(const QPointF& point) const;
    // The verse whose cross-reference marker is at `point`, or -1.
    Q_INVOKABLE int markerIndexAt(const QPointF& point) const;
    // The verse (index into verses()) the keyboard acts on, or -1.
    int focusedVerse() const { return focusedVerse_; }
    QString spokenText() const;

    void paint(QPainter* painter) override;

signals:
    void contentChanged();
    void inViewChanged();
    void laidOut();
    void focusedVerseChanged();
    void spokenTextChanged();
    void verseTapped(const QString& verse);
    void referenceTapped(const ScriptureVerse& verse);

protected:
    void componentComplete() override;
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void hoverMoveEvent(QHoverEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    template <typename T>
    void assign(T& field, const T& value);
    void rebuild();
    void relayout();
    const Range* rangeAt(const QPointF& point) const;
    void setFocusedVerse(int index);
    void paintFocusRing(QPainter* painter) const;

    QList<ScriptureVerse> verses_;
    QString title_;
    bool listMode_ = false;
    QString fontFamily_;
    double fontSize_ = 16;
    QColor textColor_ = Qt::black;
    QList<UserHighlight> highlights_;
    int bookId_ = 0;
    QString chapter_;
    QStringList selected_;
    QColor markerColor_ = Qt::darkYellow;
    QColor markerFill_ = Qt::yellow;
    bool textOnFill_ = false;
    QColor selectionColor_;
    double titleSpaceAbove_ = 16;
    bool inView_ = true;
    bool paintPending_ = false;

    std::unique_ptr<QTextDocument> document_;
    std::unique_ptr<VerseMarkerObject> marker_;
    QList<Range> ranges_;
    int pressedVerse_ = -1;
    int pressedMarker_ = -1;
    int focusedVerse_ = -1;
};
