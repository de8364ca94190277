/*
 * Reads the emoji catalogue from tab-separated text and answers lookups by category, by search
 * words and by emoji text. Results are positions in the entry list, which callers use to fetch the
 * entry itself. Category lookups scan the entries directly, while searching and finding share an
 * index built once on first need.
 */
#include "emoji_catalogue.h"

#include <QFile>

const EmojiCatalogue& EmojiCatalogue::bundled()
{
    static const EmojiCatalogue catalogue = [] {
        // A resource that can't be opened gives an empty catalogue, in which lookups find nothing.
        QFile file(QStringLiteral(":/emoji/catalogue.tsv"));
        return file.open(QIODevice::ReadOnly) ? parse(file.readAll()) : EmojiCatalogue{};
    }();
    return catalogue;
}

EmojiCatalogue EmojiCatalogue::parse(const QByteArray& text)
{
    EmojiCatalogue catalogue;
    for (const QByteArray& line : text.split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        // A "G" line adds a category, whose index is its place among the "G" lines. Entries refer
        // to that index, so a category's line has to come before its entries.
        if (fields.size() == 3 && fields[0] == "G") {
            catalogue.categories_.append({QString::fromUtf8(fields[1]), QString::fromUtf8(fields[2])});
            continue;
        }
        if (fields.size() != 6 || fields[0] != "E" || fields[1].isEmpty())
            continue;
        bool ok = false;
        const int category = fields[2].toInt(&ok);
        // Checked against the categories read so far, so a stored category is a valid index into
        // the category list.
        if (!ok || category < 0 || category >= catalogue.categories_.size())
            continue;
        EmojiEntry entry{QString::fromUtf8(fields[1]), QString::fromUtf8(fields[3]), category,
                         QString::fromUtf8(fields[4]).split(QLatin1Char(','), Qt::SkipEmptyParts),
                         QString::fromUtf8(fields[5]).split(QLatin1Char(' '), Qt::SkipEmptyParts)};
        // Skin tones are all five or none. The panel indexes this list by tone after checking just
        // that it isn't empty, so a partial list could be read past its end.
        if (entry.skins.size() != 5)
            entry.skins.clear();
        catalogue.entries_.append(std::move(entry));
    }
    return catalogue;
}

const EmojiCatalogue::Index& EmojiCatalogue::index() const
{
    // Runs once even when several threads ask at the same time. The index sits behind a shared
    // pointer, which lets this const method fill it.
    std::call_once(index_->built, [this] {
        Index& index = *index_;
        index.haystacks.reserve(entries_.size());
        for (qsizetype position = 0; position < entries_.size(); ++position) {
            const EmojiEntry& entry = entries_.at(position);
            // Found with or without the emoji variation selector, which
            // texts from elsewhere may lack.
            for (const QString& form : QStringList{entry.emoji} + entry.skins) {
                // Base and skin-tone forms all lead to the same entry. If two entries share a
                // form, the later one replaces the earlier.
                index.byEmoji.insert(form, int(position));
                index.byEmoji.insert(QString(form).remove(QChar(0xFE0F)), int(position));
            }
            // Appended once per entry, so a haystack's position is also its entry's position. The
            // line break keeps a search word from matching across the end of one tag and the start
            // of the next.
            index.haystacks.append((QStringList{entry.label} + entry.tags).join(QLatin1Char('\n')).toLower());
        }
    });
    return *index_;
}

QList<int> EmojiCatalogue::inCategory(int category) const
{
    QList<int> found;
    for (qsizetype i = 0; i < entries_.size(); ++i) {
        if (entries_.at(i).category == category)
            found.append(int(i));
    }
    return found;
}

namespace {

// True when `word` stands at the start of the label, of a tag or of a word
// within them.
bool beginsAWord(const QString& haystack, const QString& word)
{
    // A hit inside a word doesn't end the search. For "cat" in "bobcat\ncat" the hit at 3 follows
    // a letter, but the one at 7 follows the line break and counts.
    for (qsizetype at = haystack.indexOf(word); at >= 0; at = haystack.indexOf(word, at + 1)) {
        if (at == 0 || !haystack.at(at - 1).isLetterOrNumber())
            return true;
    }
    return false;
}

} // namespace

QList<int> EmojiCatalogue::search(const QString& query) const
{
    // Lower-cased like the haystacks, since the comparisons below are case-sensitive.
    const QStringList words = query.toLower().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    QList<int> first;
    QList<int> then;
    if (words.isEmpty())
        return first;
    const QList<QString>& haystacks = index().haystacks;
    for (qsizetype i = 0; i < haystacks.size(); ++i) {
        const QString& haystack = haystacks.at(i);
        bool all = true;
        bool atStart = true;
        for (const QString& word : words) {
            if (!haystack.contains(word)) {
                all = false;
                break;
            }
            // One word found merely inside another is enough to move the entry to the second
            // group, even if the other words begin one.
            atStart = atStart && beginsAWord(haystack, word);
        }
        if (all)
            (atStart ? first : then).append(int(i));
    }
    return first + then;
}

int EmojiCatalogue::find(const QString& emoji) const
{
    return index().byEmoji.value(emoji, -1);
}
