#pragma once

#include "features/menu_bacaan/presentation/widgets/prologue_html.h"

#include <QColor>
#include <QHash>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

#include <algorithm>
#include <optional>

// The editing model behind a rich-text field of the reading-menu pages: the
// plain text and selection of the field, one CharStyle per UTF-16 code unit,
// bold / italic / underline / colour on the selection, and the styled runs the
// field shows. Reads and writes the prologue HTML.
//
// Every change of text or selection is one change notification: the styles
// are first brought in step with the new text, then `changed()` is emitted,
// so anything that renders on `changed()` sees matching styles.
class HtmlTextEditingController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the page that edits the text")
    // The formatter toolbar's tooltips: "bold", "italic", "underline", "color".
    Q_PROPERTY(QVariantMap toolbarTexts READ toolbarTexts CONSTANT)
public:
    // One run of equally styled characters, as the field shows it.
    struct StyledRun
    {
        QString text;
        bool bold = false; // shown at weight kBoldWeight
        bool italic = false;
        bool underline = false;
        std::optional<QColor> color; // the readable display colour; none: the field's own
        friend bool operator==(const StyledRun&, const StyledRun&) = default;
    };
    static constexpr int kBoldWeight = 700;

    explicit HtmlTextEditingController(const QString& html = {}, QObject* parent = nullptr);

    static StyledText parseHtml(const QString& html);
    static QVariantMap toolbarTexts();
    QString toHtml() const;

    const QString& text() const { return text_; }
    int selectionBase() const { return selectionBase_; }
    int selectionExtent() const { return selectionExtent_; }
    int selectionStart() const { return std::min(selectionBase_, selectionExtent_); }
    int selectionEnd() const { return std::max(selectionBase_, selectionExtent_); }
    const QList<CharStyle>& styles() const { return styles_; }
    const QString& previousText() const { return previousText_; }

    // One edit of the field: the new text with the selection after it (for
    // typing, a collapsed selection at the caret).
    void setValue(const QString& text, int selectionBase, int selectionExtent);
    // Sets the text and clears the selection (-1), as a page does from code.
    void setText(const QString& text);
    void setSelection(int base, int extent);

    // On the selection only; a collapsed or absent selection changes nothing
    // and notifies nobody.
    Q_INVOKABLE void toggleBold();
    Q_INVOKABLE void toggleItalic();
    Q_INVOKABLE void toggleUnderline();
    void changeColor(std::optional<QColor> color);

    // Makes the text fit a text field: "\r\n", "\r" and U+2029 become "\n",
    // each keeping the style of its first character, so no style moves.
    // Notifies only when something changed.
    void normalizeLineBreaks();

    // Counts every change of styles that is not an edit of the text (toggles,
    // colours, line-break normalising); `lastRestyled` is the range of the
    // latest one, for a view that repaints only that stretch.
    quint64 restyleCount() const { return restyleCount_; }
    std::pair<qsizetype, qsizetype> lastRestyled() const { return lastRestyled_; }

    // The runs of the field on a surface of the current theme: coloured runs
    // get `readable_html_styles::readableTextColor(color, surface)`; the stored
    // colour is unchanged. An empty text gives one empty plain run.
    QList<StyledRun> buildTextSpan(const QColor& surface) const;
    // The runs of the code units from `from` up to `to` only (clamped to the
    // text); a run is cut at both ends of the range. Empty for an empty range.
    QList<StyledRun> buildTextSpan(const QColor& surface, qsizetype from, qsizetype to) const;

signals:
    void changed();

private:
    bool selectionRange(qsizetype& start, qsizetype& end) const;
    void toggle(bool CharStyle::*flag);
    void notifyListeners();
    void onTextChanged();
    void restyled(qsizetype start, qsizetype end);
    QColor displayColor(QRgb stored, const QColor& surface) const;

    QString text_;
    int selectionBase_ = -1;
    int selectionExtent_ = -1;
    QList<CharStyle> styles_;
    QString previousText_;
    quint64 restyleCount_ = 0;
    std::pair<qsizetype, qsizetype> lastRestyled_{0, 0};
    // The readable display colour of each stored colour on `cacheSurface_`.
    mutable QHash<QRgb, QColor> displayColors_;
    mutable QRgb cacheSurface_ = 0;
};
