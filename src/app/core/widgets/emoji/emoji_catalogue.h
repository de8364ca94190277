#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

// One emoji of the catalogue: the text to insert, its English name, its
// category (an index into EmojiCatalogue::categories()), search tags and,
// when it has them, its five skin-tone forms (light to dark).
struct EmojiEntry
{
    QString emoji;
    QString label;
    int category = 0;
    QStringList tags;
    QStringList skins;
};

struct EmojiCategory
{
    QString key;  // "smileys-emotion"
    QString name; // "smileys & emotion"
};

// The emojis the panel offers, generated at build time from the emoji data
// set and limited to what the bundled colour-emoji font draws
// (qrc:/emoji/catalogue.tsv; the format is described by its generator in
// tools/emoji_catalogue).
class EmojiCatalogue
{
public:
    // The catalogue built into the app, read once.
    static const EmojiCatalogue& bundled();
    // A catalogue from the generator's text; malformed lines are skipped.
    static EmojiCatalogue parse(const QByteArray& text);

    const QList<EmojiCategory>& categories() const { return categories_; }
    const QList<EmojiEntry>& entries() const { return entries_; }

    // Positions of the category's entries, in catalogue order.
    QList<int> inCategory(int category) const;
    // Positions of the entries whose label or a tag holds every word of the
    // query (case-insensitive); those where a word begins the label or a tag
    // come first, each part in catalogue order. A blank query finds nothing.
    QList<int> search(const QString& query) const;
    // The entry drawn by this text (its base form or a skin-tone form, with
    // or without the variation selector U+FE0F), or -1.
    int find(const QString& emoji) const;

private:
    // What search() and find() look in, built on the first of them: the
    // panel's first open shows a category and needs neither. Copies of a
    // catalogue share it, as they share the entries it is built from.
    struct Index
    {
        std::once_flag built;
        QList<QString> haystacks; // lower-cased label and tags, "\n"-separated, per entry
        QHash<QString, int> byEmoji;
    };
    const Index& index() const;

    QList<EmojiCategory> categories_;
    QList<EmojiEntry> entries_;
    std::shared_ptr<Index> index_ = std::make_shared<Index>();
};
