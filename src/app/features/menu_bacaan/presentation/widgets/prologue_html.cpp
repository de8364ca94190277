/*
 * Converts between prologue HTML and plain text with one style per code unit, and keeps such a
 * style list aligned with text edits. parse walks the input once, feeding tags to a Formatting
 * whose current state is copied onto each character it emits. write goes the other way, closing
 * and reopening the tags wherever the style changes. followEdit sees only lengths and the
 * selection start, not the text itself.
 */
#include "features/menu_bacaan/presentation/widgets/prologue_html.h"

#include <QRegularExpression>

#include <algorithm>

namespace prologue_html {

namespace {

bool startsAt(QStringView s, qsizetype i, QLatin1String what)
{
    return s.mid(i).startsWith(what);
}

// Reads a tag's trimmed content into the current formatting.
struct Formatting
{
    bool bold = false;
    bool italic = false;
    bool underline = false;
    // A stack, because spans can nest and each closing tag must bring back the outer colour. Bold,
    // italic and underline are plain flags, so one closing tag ends them however often they were
    // opened.
    QList<std::optional<QRgb>> colors;

    std::optional<QRgb> color() const { return colors.isEmpty() ? std::nullopt : colors.last(); }
    CharStyle style() const { return CharStyle{bold, italic, underline, color()}; }

    void apply(QStringView content)
    {
        if (content.startsWith(u'/')) {
            const QString name = content.mid(1).toString().toLower();
            if (name == u"b" || name == u"strong")
                bold = false;
            else if (name == u"i" || name == u"em")
                italic = false;
            else if (name == u"u")
                underline = false;
            else if (name == u"span" && !colors.isEmpty())
                colors.removeLast();
            return;
        }
        const qsizetype space = content.indexOf(u' ');
        const QString name = (space < 0 ? content : content.left(space)).toString().toLower();
        if (name == u"b" || name == u"strong") {
            bold = true;
        } else if (name == u"i" || name == u"em") {
            italic = true;
        } else if (name == u"u") {
            underline = true;
        } else if (name == u"span") {
            static const QRegularExpression declaration(QStringLiteral(R"(color\s*:\s*#?([0-9a-fA-F]{6}))"));
            const QRegularExpressionMatch m = declaration.match(content);
            // A span without a readable colour pushes the current one again, so that its closing
            // tag removes its own entry and not the outer span's. Six hex digits carry no alpha,
            // hence the opaque FF.
            colors.append(m.hasMatch() ? std::optional<QRgb>(0xFF000000u | m.capturedView(1).toUInt(nullptr, 16))
                                       : color());
        }
    }
};

QString hex6(QRgb color)
{
    // Masks off the alpha and pads with zeros to six digits: 0xFF00AB0C gives "00AB0C".
    return QStringLiteral("%1").arg(color & 0xFFFFFFu, 6, 16, QLatin1Char('0')).toUpper();
}

// Closes in the reverse order of open, so the tags nest properly. A change of order in one needs
// the same change in the other.
void close(QString& out, const CharStyle& open)
{
    if (open.color)
        out += QLatin1String("</span>");
    if (open.underline)
        out += QLatin1String("</u>");
    if (open.italic)
        out += QLatin1String("</i>");
    if (open.bold)
        out += QLatin1String("</b>");
}

void open(QString& out, const CharStyle& style)
{
    if (style.bold)
        out += QLatin1String("<b>");
    if (style.italic)
        out += QLatin1String("<i>");
    if (style.underline)
        out += QLatin1String("<u>");
    if (style.color)
        out += QLatin1String("<span style=\"color:#") + hex6(*style.color) + QLatin1String("\">");
}

} // namespace

StyledText parse(QStringView html)
{
    StyledText result;
    Formatting formatting;
    const qsizetype n = html.size();
    const qsizetype lastGreater = html.lastIndexOf(u'>');
    qsizetype i = 0;
    while (i < n) {
        const QChar c = html[i];
        // A "<" counts as a tag only if some ">" follows, which also guarantees that the search
        // below finds an end. In "a < b" it stays text.
        if (c == u'<' && i < lastGreater) {
            const qsizetype end = html.indexOf(u'>', i + 1);
            formatting.apply(html.mid(i + 1, end - i - 1).trimmed());
            i = end + 1;
            continue;
        }
        QChar out = c;
        qsizetype width = 1;
        // Each entity yields one character and is stepped over whole, so its result is not decoded
        // again: "&amp;lt;" reads as "&lt;", not as "<".
        if (c == u'&' && startsAt(html, i + 1, QLatin1String("lt;"))) {
            out = u'<';
            width = 4;
        } else if (c == u'&' && startsAt(html, i + 1, QLatin1String("amp;"))) {
            width = 5;
        }
        result.text += out;
        result.styles.append(formatting.style());
        i += width;
    }
    return result;
}

QString write(QStringView text, const QList<CharStyle>& styles)
{
    QString out;
    if (text.isEmpty())
        return out;
    out.reserve(text.size() + 16);
    CharStyle openStyle;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const CharStyle style = i < styles.size() ? styles[i] : CharStyle{};
        // Starting from a plain style, the first styled character only opens tags. A bold "a"
        // followed by a bold italic "b" gives "<b>a</b><b><i>b</i></b>".
        if (style != openStyle) {
            close(out, openStyle);
            open(out, style);
            openStyle = style;
        }
        const QChar c = text[i];
        if (c == u'<')
            out += QLatin1String("&lt;");
        else if (c == u'&' && (startsAt(text, i + 1, QLatin1String("lt;"))
                               || startsAt(text, i + 1, QLatin1String("amp;"))))
            out += QLatin1String("&amp;");
        else
            out += c;
    }
    close(out, openStyle);
    return out;
}

void followEdit(QList<CharStyle>& styles, qsizetype oldLength, qsizetype newLength, qsizetype selectionStart)
{
    if (newLength > oldLength) {
        const qsizetype k = newLength - oldLength;
        // The caret stands after the inserted units, so they began k earlier. Typing "c" after
        // "ab" gives k 1, caret 3 and position 2, with the style copied from "b".
        const qsizetype at = std::max<qsizetype>(0, selectionStart - k);
        const CharStyle base = at > 0 && at - 1 < styles.size() ? styles[at - 1].clone() : CharStyle{};
        if (at >= styles.size())
            styles.append(QList<CharStyle>(k, base));
        else
            styles.insert(at, k, base);
    } else if (newLength < oldLength) {
        const qsizetype k = oldLength - newLength;
        // After a deletion the caret stands where the removed units began: "abc" cut to "ab" with
        // the caret at 2 drops entry 2.
        const qsizetype s = std::max<qsizetype>(0, selectionStart);
        if (s < styles.size())
            styles.remove(s, std::min(k, styles.size() - s));
    }
    // Restores one style per unit even when the selection did not fit the edit, for instance when
    // it lay past the list and nothing was removed above.
    if (styles.size() < newLength)
        styles.append(QList<CharStyle>(newLength - styles.size(), CharStyle{}));
    else if (styles.size() > newLength)
        styles.resize(newLength);
}

} // namespace prologue_html
