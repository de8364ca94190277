// Turns the emoji data set (en/data.json and en/messages.json of the npm
// package emojibase-data) into the compact catalogue the emoji panel reads,
// keeping only what the bundled colour-emoji font draws as one glyph.
//
//   emoji_catalogue_generator <data.json> <messages.json> <font.ttf> <out>
//
// The output is UTF-8 text, one record per line, fields separated by tabs:
//   G <tab> key <tab> name                    a category, in display order
//   E <tab> emoji <tab> category <tab> label <tab> tags (",") <tab> skins (" ")
// Emojis follow in the data set's order; a category is its index among the
// G lines. Skins are the five skin-tone forms, light to dark, or nothing.
#include <QByteArray>
#include <QFile>
#include <QFont>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <QSaveFile>
#include <QStringList>
#include <QTextLayout>

#include <cstdio>

namespace {

QJsonDocument readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        std::exit(1);
    }
    QJsonParseError error{};
    QJsonDocument document = QJsonDocument::fromJson(file.readAll(), &error);
    if (error.error != QJsonParseError::NoError) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(path), qPrintable(error.errorString()));
        std::exit(1);
    }
    return document;
}

// True when the font shapes the whole sequence into one drawable glyph: a
// sequence the font lacks falls apart into several glyphs or a missing one.
bool drawnAsOneGlyph(const QFont& font, const QString& family, const QString& emoji)
{
    QTextLayout layout(emoji, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    int glyphs = 0;
    for (const QGlyphRun& run : layout.glyphRuns()) {
        if (run.rawFont().familyName() != family)
            return false;
        for (quint32 index : run.glyphIndexes()) {
            if (index == 0)
                return false;
            ++glyphs;
        }
    }
    return glyphs == 1;
}

QString clean(QString text)
{
    text.replace(QLatin1Char('\t'), QLatin1Char(' '));
    text.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return text;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        std::fprintf(stderr, "usage: %s <data.json> <messages.json> <font.ttf> <out>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const int fontId = QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[3]));
    const QStringList families = QFontDatabase::applicationFontFamilies(fontId);
    if (families.isEmpty()) {
        std::fprintf(stderr, "cannot load the font %s\n", argv[3]);
        return 1;
    }
    const QString family = families.first();
    QFont font(family);
    font.setPixelSize(32);
    font.setStyleStrategy(QFont::NoFontMerging);

    // Categories in display order; the "component" group (bare skin-tone
    // swatches and hair parts) is not something to pick on its own.
    const QJsonArray groups = readJson(QString::fromLocal8Bit(argv[2])).object().value(u"groups").toArray();
    QMap<int, QJsonObject> byOrder;
    for (const QJsonValue& g : groups)
        byOrder.insert(g.toObject().value(u"order").toInt(), g.toObject());
    QMap<int, int> categoryOfGroup;
    QByteArray out;
    for (auto it = byOrder.cbegin(); it != byOrder.cend(); ++it) {
        const QString key = it->value(u"key").toString();
        if (key == u"component")
            continue;
        categoryOfGroup.insert(it.key(), int(categoryOfGroup.size()));
        out += "G\t" + clean(key).toUtf8() + '\t' + clean(it->value(u"message").toString()).toUtf8() + '\n';
    }

    const QJsonArray data = readJson(QString::fromLocal8Bit(argv[1])).array();
    QList<QJsonObject> entries;
    for (const QJsonValue& v : data) {
        const QJsonObject e = v.toObject();
        if (e.contains(u"group") && e.contains(u"order") && categoryOfGroup.contains(e.value(u"group").toInt()))
            entries.append(e);
    }
    std::stable_sort(entries.begin(), entries.end(), [](const QJsonObject& a, const QJsonObject& b) {
        return a.value(u"order").toInt() < b.value(u"order").toInt();
    });

    int kept = 0;
    int dropped = 0;
    for (const QJsonObject& e : entries) {
        const QString emoji = e.value(u"emoji").toString();
        if (!drawnAsOneGlyph(font, family, emoji)) {
            ++dropped;
            continue;
        }
        QStringList tags;
        for (const QJsonValue& t : e.value(u"tags").toArray())
            tags.append(clean(t.toString()).remove(QLatin1Char(',')));
        QStringList skins;
        for (const QJsonValue& s : e.value(u"skins").toArray()) {
            const QJsonObject skin = s.toObject();
            // Only single-tone forms (the mixed-tone couples carry a list).
            if (skin.value(u"tone").isDouble())
                skins.append(skin.value(u"emoji").toString());
        }
        bool skinsDrawn = skins.size() == 5;
        for (const QString& skin : std::as_const(skins))
            skinsDrawn = skinsDrawn && drawnAsOneGlyph(font, family, skin);
        if (!skinsDrawn)
            skins.clear();
        out += "E\t" + emoji.toUtf8() + '\t'
            + QByteArray::number(categoryOfGroup.value(e.value(u"group").toInt())) + '\t'
            + clean(e.value(u"label").toString()).toUtf8() + '\t' + tags.join(QLatin1Char(',')).toUtf8() + '\t'
            + skins.join(QLatin1Char(' ')).toUtf8() + '\n';
        ++kept;
    }

    QSaveFile file(QString::fromLocal8Bit(argv[4]));
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size() || !file.commit()) {
        std::fprintf(stderr, "cannot write %s\n", argv[4]);
        return 1;
    }
    std::printf("emoji catalogue: %d emojis kept, %d not drawn by %s\n", kept, dropped, qPrintable(family));
    return 0;
}
