// Fuzzes the prologue HTML reader and writer, and the style tracking of edits.
//
// The input is read three ways:
// - as HTML: the reader never fails, gives one style per text unit, and
//   writing what it read and reading that again gives the same model;
// - as a styled model (text units with style bytes): reading back what the
//   writer wrote gives the model, with colours made opaque;
// - as an edit script on that model: styles stay one per unit, the untouched
//   prefix and suffix keep their styles, inserted units copy their neighbour.
#include "features/menu_bacaan/presentation/widgets/prologue_html.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

void readThenWrite(const QString& html)
{
    const StyledText read = prologue_html::parse(html);
    check(read.styles.size() == read.text.size());
    const QString written = prologue_html::write(read.text, read.styles);
    check(prologue_html::parse(written) == read);
    check(prologue_html::write(read.text, read.styles) == written);
}

struct Bytes
{
    const uint8_t* data;
    size_t size;
    size_t at = 0;
    bool more() const { return at < size; }
    uint8_t next() { return at < size ? data[at++] : 0; }
};

// A small alphabet that reaches every escape and tag character.
const char16_t kUnits[] = u"ab <>&;ltmp/\n\"=#\xD83D\xDD25";

StyledText modelFrom(Bytes& in)
{
    static const QRgb colors[] = {0xFFFF0000, 0x801A2B4C, 0xFF000000};
    StyledText model;
    const int length = in.next() % 24;
    for (int i = 0; i < length && in.more(); ++i) {
        const uint8_t unit = in.next();
        const uint8_t style = in.next();
        model.text += QChar(kUnits[unit % (std::size(kUnits) - 1)]);
        CharStyle s{bool(style & 1), bool(style & 2), bool(style & 4), std::nullopt};
        if (style & 8)
            s.color = colors[(style >> 4) % 3];
        model.styles.append(s);
    }
    return model;
}

void writeThenRead(const StyledText& model)
{
    const QString html = prologue_html::write(model.text, model.styles);
    StyledText expected = model;
    for (CharStyle& s : expected.styles)
        if (s.color)
            *s.color |= 0xFF000000u;
    check(prologue_html::parse(html) == expected);
}

void edit(StyledText model, Bytes& in)
{
    while (in.more()) {
        const qsizetype size = model.text.size();
        const qsizetype a = size ? in.next() % (size + 1) : 0;
        const qsizetype b = a + (size - a ? in.next() % (size - a + 1) : 0);
        const int inserted = in.next() % 6;
        const QString insertion(inserted, QChar(u'x'));
        const QList<CharStyle> before = model.styles;
        model.text.replace(a, b - a, insertion);
        prologue_html::followEdit(model.styles, size, model.text.size(), a + inserted);
        check(model.styles.size() == model.text.size());
        for (qsizetype i = 0; i < a; ++i)
            check(model.styles[i] == before[i]);
        const qsizetype suffix = size - b;
        for (qsizetype i = 0; i < suffix; ++i)
            check(model.styles[model.text.size() - 1 - i] == before[size - 1 - i]);
        const qsizetype grown = inserted - (b - a);
        if (grown > 0) {
            const CharStyle copied = a + inserted - grown > 0 ? model.styles[a + inserted - grown - 1] : CharStyle{};
            for (qsizetype i = a + inserted - grown; i < a + inserted; ++i)
                check(model.styles[i] == copied);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    readThenWrite(QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size)));
    // The same bytes as UTF-16 code units, lone surrogates included.
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, size_t(units.size()) * 2);
    readThenWrite(units);

    Bytes in{data, size};
    const StyledText model = modelFrom(in);
    writeThenRead(model);
    edit(model, in);
    return 0;
}
