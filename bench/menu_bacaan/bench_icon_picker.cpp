// The icon sheet's first frame (state, recommended row, emoji panel on its
// 28 recent emojis) beside a bare GridView of as many Text cells, and one
// search keystroke of its panel to the next frame beside a bare
// QString::contains loop over the catalogue's labels and tags, in one run
// (medians, and their ratio).
//
//   bench_icon_picker [rounds]     (QT_QPA_PLATFORM=offscreen by default)
#include "core/platform/preference_store.h"
#include "core/widgets/emoji/emoji_catalogue.h"
#include "core/widgets/emoji/emoji_panel_state.h"
#include "core/widgets/icon_picker_sheet.h"
#include "features/menu_bacaan/data/menu_reading.h"

#include "../support/frame_timer.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QHash>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

using frame_timer::median;
using frame_timer::msSince;
using frame_timer::nextFrame;
using frame_timer::View;

namespace {

// Keeps preferences in memory only, so a run neither reads nor changes the user's stored ones and
// starts with no recent emojis.
class Preferences final : public PreferenceStore
{
public:
    // The fallback is returned only for a missing key; a stored empty value comes back as it is.
    QVariant value(const QString& key, const QVariant& fallback = {}) const override { return values.value(key, fallback); }
    bool contains(const QString& key) const override { return values.contains(key); }
    void setValue(const QString& key, const QVariant& value) override { values.insert(key, value); }
    void remove(const QString& key) override { values.remove(key); }
    QHash<QString, QVariant> values;
};

// The model is not set here but handed in as an initial property, so the same source serves the
// one-cell warm-up and the full list. At 480 pixels wide, ten 44-pixel columns fit in a row.
const QByteArray bareGrid = "import QtQuick\n"
                            "GridView {\n"
                            "    anchors.fill: parent\n"
                            "    cellWidth: 44; cellHeight: 44\n"
                            "    delegate: Text {\n"
                            "        required property string modelData\n"
                            "        width: 44; height: 44\n"
                            "        horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter\n"
                            "        text: modelData\n"
                            "        font.family: \"Noto Color Emoji\"; font.pixelSize: 28\n"
                            "    }\n"
                            "}\n";

// The sheet is a required property: creation fails unless the initial properties carry an entry
// named "sheet".
const QByteArray sheetHost = "import QtQuick\n"
                             "import Tavelin\n"
                             "Item {\n"
                             "    id: root\n"
                             "    required property IconPickerSheetState sheet\n"
                             "    anchors.fill: parent\n"
                             "    IconPickerSheet { sheet: root.sheet }\n"
                             "}\n";

// Both sides get a window of the same size, so they lay out and paint the same area.
void place(QQmlEngine& engine, const QByteArray& qml, const QVariantMap& initial, View& view)
{
    frame_timer::place(engine, qml, initial, view, QSize(480, 800));
}

void row(const char* what, double sheet, double bare)
{
    frame_timer::printRow("%-44s %9.3f ms %9.3f ms %8.2fx\n", what, sheet, bare);
}

} // namespace

int main(int argc, char** argv)
{
    // The platform plugin is chosen while QGuiApplication is constructed, so the variable has to
    // be set before it. A value from the caller's environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // The style must be chosen before any QML that imports Qt Quick Controls is loaded; later
    // calls have no effect.
    QQuickStyle::setStyle(QStringLiteral("Material"));
    // Text that is not a number reads as 0 and becomes one round, so the sample lists below are
    // never empty.
    const int rounds = std::max(1, argc > 1 ? QByteArray(argv[1]).toInt() : 5);

    QQmlEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
    const QStringList recommended = menu_reading::recommendedIcons();
    const EmojiCatalogue& catalogue = EmojiCatalogue::bundled();

    // Recent emojis as after a while of use: 28 of the catalogue.
    Preferences preferences;
    {
        // This state goes away with its scope; what it picked reaches the later sheets only
        // through the shared preferences.
        EmojiPanelState seeding(&preferences);
        seeding.selectCategory(1);
        for (int i = 0; i < 28; ++i)
            seeding.pick(i);
    }
    QStringList cells = recommended;
    // The baseline shows the recommended icons followed by the recents just seeded, to match the
    // cell count of the sheet.
    cells << emoji_panel::recents(preferences);
    {
        View warm;  // the engine, the style and the emoji font, for both sides
        place(engine, bareGrid, {{QStringLiteral("model"), QStringList{recommended.first()}}}, warm);
        nextFrame(warm.window);
    }

    std::vector<double> sheetOpen;
    std::vector<double> bareOpen;
    for (int r = 0; r < rounds; ++r) {
        QElapsedTimer timer;
        timer.start();
        View bare;
        place(engine, bareGrid, {{QStringLiteral("model"), cells}}, bare);
        nextFrame(bare.window);
        bareOpen.push_back(msSince(timer));

        timer.restart();
        // Built after the timer restarts, because creating the state is part of opening the sheet.
        // It is declared before the view, so the view is destroyed first and its QML does not
        // outlive the state it is bound to.
        auto sheet = std::make_unique<IconPickerSheetState>(&preferences, recommended);
        View view;
        // The variant carries a bare pointer; the unique_ptr remains the owner.
        place(engine, sheetHost, {{QStringLiteral("sheet"), QVariant::fromValue<QObject*>(sheet.get())}}, view);
        // Index 3 needs at least four recommended icons, as at() does not accept an index past the
        // end.
        auto showing = icon_picker_sheet::showIconPickerSheet(*sheet, recommended.at(3), recommended.at(3), true);
        nextFrame(view.window);
        sheetOpen.push_back(msSince(timer));
        // The sample is already taken, so closing is not timed. Running the pending events here
        // keeps the work of closing out of the next round's first measurement.
        sheet->host()->dismiss();
        QCoreApplication::processEvents();
    }

    // One keystroke of a search: the query grows by one letter, to the next
    // frame of the open sheet, beside a contains loop over the same texts.
    auto sheet = std::make_unique<IconPickerSheetState>(&preferences, recommended);
    View view;
    place(engine, sheetHost, {{QStringLiteral("sheet"), QVariant::fromValue<QObject*>(sheet.get())}}, view);
    auto showing = icon_picker_sheet::showIconPickerSheet(*sheet, recommended.first(), recommended.first(), false);
    nextFrame(view.window);
    // Refers into the sheet's state, so it is valid only as long as that sheet lives.
    EmojiPanelState& panel = *sheet->panel();
    // Opening the search and painting it happen before any timing, so the first keystroke does not
    // pay for them.
    panel.openSearch();
    nextFrame(view.window);
    QStringList haystacks;
    // Lowercased once, outside the timed loop; the search words are lowercase too, so a plain
    // contains ignores the case of the catalogue. The newline between label and tags stops a query
    // from matching across two of them.
    for (const EmojiEntry& entry : catalogue.entries())
        haystacks << (entry.label + u'\n' + entry.tags.join(u'\n')).toLower();
    const QStringList words{QStringLiteral("face"), QStringLiteral("hand"), QStringLiteral("cat"), QStringLiteral("book")};
    std::vector<double> sheetKey;
    std::vector<double> bareKey;
    qsizetype matches = 0;
    for (int r = 0; r < rounds; ++r) {
        for (const QString& word : words) {
            // Each prefix is one keystroke: "face" gives f, fa, fac and face. The four words make
            // 4 + 4 + 3 + 4 = 15 samples a round, or 75 in the default five rounds.
            for (int n = 1; n <= word.size(); ++n) {
                const QString query = word.left(n);
                QElapsedTimer timer;
                timer.start();
                panel.setQuery(query);
                nextFrame(view.window);
                sheetKey.push_back(msSince(timer));

                timer.restart();
                qsizetype found = 0;
                for (const QString& haystack : std::as_const(haystacks))
                    found += haystack.contains(query) ? 1 : 0;
                bareKey.push_back(msSince(timer));
                // Added up outside the timed part; printing the sum also gives the loop a result
                // that is used.
                matches += found;
            }
            // Clears the query and paints that untimed, so the next word grows from an empty
            // search and not from the end of the last word.
            panel.setQuery({});
            nextFrame(view.window);
        }
    }

    // The matches are an average over all the timed keystrokes, cut to a whole number by the
    // integer division.
    std::printf("icon sheet (%lld recommended + %lld recent cells; %lld catalogue entries; %lld matches per keystroke)\n",
                static_cast<long long>(recommended.size()), static_cast<long long>(cells.size() - recommended.size()),
                static_cast<long long>(catalogue.entries().size()),
                static_cast<long long>(matches / qsizetype(bareKey.size())));
    std::printf("%-44s %12s %12s %9s\n", "", "sheet", "baseline", "ratio");
    row("first frame (median) vs bare GridView", median(sheetOpen), median(bareOpen));
    row("search keystroke to frame vs contains loop", median(sheetKey), median(bareKey));
    return 0;
}
